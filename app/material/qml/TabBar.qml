import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// Primary tabs: 48 high (64 with icons), the selected tab's label and icon in primary with
// a 3-unit rounded indicator under its content, a 1-px divider under the bar. `tabs` is a
// list of {label, icon}; the owner keeps `currentIndex` and hears `activated(index)`.
// Tabs for tests: "<objectName>.<index>".
Item {
    id: bar

    property var tabs: []
    property int currentIndex: 0
    readonly property bool withIcons: tabs.length > 0 && tabs[0].icon !== undefined
    signal activated(int index)

    implicitHeight: withIcons ? 64 : 48
    Accessible.role: Accessible.PageTabList
    implicitWidth: 360

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.surfaceContainerHighest
    }

    Row {
        anchors.fill: parent
        Repeater {
            id: repeater
            model: bar.tabs
            // A tab button for its accessible role; the owner keeps the selection.
            T.TabButton {
                id: tab
                objectName: bar.objectName !== "" ? bar.objectName + "." + index : ""
                readonly property bool selected: index === bar.currentIndex
                readonly property color contentColor: selected ? Theme.primary : Theme.onSurfaceVariant
                width: bar.width / Math.max(1, repeater.count)
                height: bar.height
                hoverEnabled: true
                // One Tab stop, the selected tab (and the focused one, so that Tab goes on
                // from it: see Pressable); the arrows move between them.
                readonly property bool grouped: true
                focusPolicy: selected || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
                checkable: false
                text: modelData.label
                Keys.onReturnPressed: tab.clicked()
                Keys.onEnterPressed: tab.clicked()
                Keys.onLeftPressed: FocusChain.moveInGroup(tab, -1)
                Keys.onRightPressed: FocusChain.moveInGroup(tab, 1)
                Accessible.name: text
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: if (enabled) tab.clicked()

                contentItem: Item {
                    Column {
                        id: tabContent
                        anchors.centerIn: parent
                        spacing: 2
                        Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: modelData.icon !== undefined
                            name: modelData.icon !== undefined ? modelData.icon : ""
                            color: tab.contentColor
                        }
                        StyledText {
                            Accessible.ignored: true
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.text
                            textStyle: Theme.titleSmall
                            color: tab.contentColor
                        }
                    }
                    Rectangle {
                        visible: tab.selected
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.max(24, tabContent.width)
                        height: 3
                        radius: 1.5
                        color: Theme.primary
                    }
                }
                background: Rectangle {
                    color: tab.selected ? Theme.primary : Theme.onSurface
                    opacity: tab.pressed ? 0.10 : tab.hovered || tab.visualFocus ? 0.08 : 0
                }
                FocusRing {
                    shown: tab.visualFocus
                    shapeRadius: 8
                    inset: 3
                }
                onClicked: bar.activated(index)
            }
        }
    }
}
