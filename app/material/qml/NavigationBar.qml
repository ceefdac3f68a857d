import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The bottom navigation bar: 80 high on surface-container, each destination an icon (24,
// filled when selected) in a 64 by 32 secondary-container pill and a label in label small
// (weight 600). `destinations` is a list of {label, icon, selectedIcon, filledWhenSelected};
// the owner keeps `currentIndex` and hears `activated(index)`.
// Destinations for tests: "<objectName>.<index>".
Rectangle {
    id: bar

    property var destinations: []
    property int currentIndex: 0
    // The selected destination's item (null before the bar has made it).
    readonly property Item selectedDestination: repeater.count > currentIndex ? repeater.itemAt(currentIndex) : null
    signal activated(int index)

    implicitHeight: 80
    Accessible.role: Accessible.PageTabList
    implicitWidth: 360
    color: Theme.surfaceContainer

    Row {
        anchors.fill: parent
        Repeater {
            id: repeater
            model: bar.destinations
            // A tab button for its accessible role; the owner keeps the selection.
            T.TabButton {
                id: destination
                objectName: bar.objectName !== "" ? bar.objectName + "." + index : ""
                readonly property bool selected: index === bar.currentIndex
                width: bar.width / Math.max(1, repeater.count)
                height: bar.height
                hoverEnabled: true
                // One Tab stop, the selected destination (and the focused one, so that Tab
                // goes on from it: see Pressable); the arrows move between them.
                readonly property bool grouped: true
                focusPolicy: selected || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
                checkable: false
                text: modelData.label
                Keys.onReturnPressed: destination.clicked()
                Keys.onEnterPressed: destination.clicked()
                Keys.onLeftPressed: FocusChain.moveInGroup(destination, -1)
                Keys.onRightPressed: FocusChain.moveInGroup(destination, 1)
                Accessible.name: text
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: if (enabled) destination.clicked()

                contentItem: Item {
                    Rectangle {
                        id: pill
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 12
                        width: destination.selected ? 64 : 32
                        height: 32
                        radius: 16
                        color: Theme.secondaryContainer
                        opacity: destination.selected ? 1 : 0
                        Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                        Behavior on opacity { NumberAnimation { duration: 150 } }
                    }
                    Rectangle {
                        id: stateLayer
                        anchors.centerIn: pill
                        width: 64
                        height: 32
                        radius: 16
                        color: Theme.onSurface
                        opacity: destination.pressed ? 0.10 : destination.hovered || destination.visualFocus ? 0.08 : 0
                    }
                    // Beside the layer, not in it: the layer's opacity would fade the ring too.
                    FocusRing {
                        anchors.fill: stateLayer
                        shown: destination.visualFocus
                        shapeRadius: 16
                    }
                    Icon {
                        anchors.centerIn: pill
                        name: destination.selected && modelData.selectedIcon ? modelData.selectedIcon : modelData.icon
                        codePoint: modelData.codePoint !== undefined ? modelData.codePoint : 0
                        filled: destination.selected && modelData.filledWhenSelected !== false
                        size: 24
                        color: destination.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                    }
                    StyledText {
                        Accessible.ignored: true
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 48
                        text: destination.text
                        textStyle: Theme.labelSmall
                        weight: 600
                        color: destination.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                    }
                }
                onClicked: bar.activated(index)
            }
        }
    }
}
