import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The Material 3 segmented button, single selection: a 40-high pill outlined in the
// outline colour, segments split by 1-px lines, the selected one in secondary-container with
// a check mark in front of its label. `segments` is a list of {value, label, icon}; the
// owner keeps the selection: `selected` is shown, `activated(value)` reports a choice. A
// segment with a `tooltip` shows it while hovered.
// Segments for tests: "<objectName>.<index>".
Item {
    id: group

    property var segments: []
    property var selected
    property bool showSelectedIcon: true
    readonly property bool anySelected: segments.some(segment => segment.value === selected)
    signal activated(var value)

    implicitWidth: Math.max(row.implicitWidth, 48 * segments.length)
    implicitHeight: 48

    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.outline
        clip: true

        Row {
            id: row
            anchors.fill: parent
            Repeater {
                id: repeater
                model: group.segments
                // One choice of several: a radio button to a reader, which speaks whether it
                // is selected (Orca speaks no checked state of a button). The group keeps the
                // selection.
                T.RadioButton {
                    id: segment
                    checkable: false
                    autoExclusive: false
                    checked: isSelected
                    objectName: group.objectName !== "" ? group.objectName + "." + index : ""
                    readonly property bool isSelected: modelData.value === group.selected
                    readonly property bool first: index === 0
                    readonly property bool last: index === repeater.count - 1
                    width: frame.width / Math.max(1, repeater.count)
                    height: frame.height
                    hoverEnabled: true
                    // One Tab stop, the selected segment (the first without one; and the
                    // focused one, so that Tab goes on from it: see Pressable); the arrows
                    // move between them.
                    readonly property bool grouped: true
                    focusPolicy: isSelected || (first && !group.anySelected) || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
                    enabled: group.enabled && modelData.enabled !== false
                    Keys.onReturnPressed: segment.clicked()
                    Keys.onEnterPressed: segment.clicked()
                    Keys.onLeftPressed: FocusChain.moveInGroup(segment, -1)
                    Keys.onRightPressed: FocusChain.moveInGroup(segment, 1)
                    Accessible.name: text !== "" ? text : (modelData.tooltip !== undefined ? modelData.tooltip : "")
                    Accessible.description: text !== "" && modelData.tooltip !== undefined ? modelData.tooltip : ""
                    Accessible.checkable: true
                    Accessible.checked: isSelected
                    Accessible.onPressAction: if (enabled) segment.clicked()
                    text: modelData.label !== undefined ? modelData.label : ""

                    contentItem: Item {
                        Row {
                            spacing: 8
                            anchors.centerIn: parent
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                readonly property bool check: segment.isSelected && group.showSelectedIcon
                                visible: check || (modelData.icon !== undefined && modelData.icon !== "")
                                name: check ? "check" : (modelData.icon !== undefined ? modelData.icon : "")
                                size: 18
                                color: segment.isSelected ? Theme.onSecondaryContainer : Theme.onSurface
                            }
                            StyledText {
                                Accessible.ignored: true
                                anchors.verticalCenter: parent.verticalCenter
                                text: segment.text
                                textStyle: Theme.labelLarge
                                weight: 500
                                color: !segment.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                       : segment.isSelected ? Theme.onSecondaryContainer : Theme.onSurface
                            }
                        }
                    }

                    background: Item {
                        // Fill clipped to the pill by rounding the outer segments.
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 1
                            radius: segment.first || segment.last ? height / 2 : 0
                            color: segment.isSelected ? Theme.secondaryContainer : "transparent"
                            Rectangle {
                                visible: segment.first && !segment.last
                                anchors.right: parent.right
                                width: parent.width / 2
                                height: parent.height
                                color: parent.color
                            }
                            Rectangle {
                                visible: segment.last && !segment.first
                                anchors.left: parent.left
                                width: parent.width / 2
                                height: parent.height
                                color: parent.color
                            }
                        }
                        Item {
                            anchors.fill: parent
                            anchors.margins: 1
                            opacity: segment.pressed ? 0.10 : segment.hovered || segment.visualFocus ? 0.08 : 0
                            readonly property color layerColor: segment.isSelected ? Theme.onSecondaryContainer : Theme.onSurface
                            Rectangle {
                                anchors.fill: parent
                                radius: segment.first || segment.last ? height / 2 : 0
                                color: parent.layerColor
                            }
                            Rectangle {
                                visible: segment.first && !segment.last
                                anchors.right: parent.right
                                width: parent.width / 2
                                height: parent.height
                                color: parent.layerColor
                            }
                            Rectangle {
                                visible: segment.last && !segment.first
                                anchors.left: parent.left
                                width: parent.width / 2
                                height: parent.height
                                color: parent.layerColor
                            }
                        }
                        FocusRing {
                            shown: segment.visualFocus
                            shapeRadius: segment.first || segment.last ? height / 2 : 4
                            inset: 3
                        }
                        Rectangle {
                            visible: !segment.last
                            anchors.right: parent.right
                            width: 1
                            height: parent.height
                            color: Theme.outline
                        }
                    }

                    onClicked: {
                        if (!segment.isSelected)
                            group.activated(modelData.value)
                    }

                    ToolTip {
                        objectName: segment.objectName !== "" ? segment.objectName + ".toolTip" : ""
                        visible: segment.hovered && text !== ""
                        text: modelData.tooltip !== undefined ? modelData.tooltip : ""
                    }
                }
            }
        }
    }
}
