import QtQuick
import Draviks.Material
import Draviks.Dashboard

// The chip in the dashboard's title bar that shows the selected unit (or a warning without
// one) and calls `onTap` when tapped.
Pressable {
    id: chip

    // {name, type}, or null.
    property var unit: null
    property var onTap: null
    property real maximumWidth: 280
    readonly property bool hasUnit: unit !== null && unit !== undefined

    implicitWidth: Math.min(maximumWidth, row.implicitWidth + 24)
    implicitHeight: 40
    width: implicitWidth
    height: implicitHeight
    Accessible.name: label.text
    radius: 24
    color: chip.hasUnit ? Theme.surfaceContainerHighest
                        : Qt.rgba(Theme.errorContainer.r, Theme.errorContainer.g, Theme.errorContainer.b, 0.3)
    borderWidth: 1
    borderColor: chip.hasUnit ? Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.2)
                              : Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.3)
    onTapped: tap()

    function tap() {
        if (typeof chip.onTap === "function")
            chip.onTap()
    }

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Rectangle {
            visible: chip.hasUnit
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            radius: 8
            color: Theme.primaryContainer
            Icon {
                objectName: "unitSwitcher.icon"
                anchors.centerIn: parent
                codePoint: chip.hasUnit ? UnitSymbols.switcherGlyph(chip.unit.type) : 0
                size: 18
                color: Theme.onPrimaryContainer
            }
        }
        Icon {
            visible: !chip.hasUnit
            anchors.verticalCenter: parent.verticalCenter
            name: "warning"
            size: 18
            color: Theme.error
        }
        StyledText {
            id: label
            objectName: "unitSwitcher.label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, chip.maximumWidth - 24 - (chip.hasUnit ? 26 + 8 + 20 + 8 : 18 + 8))
            text: chip.hasUnit ? chip.unit.name : "No Unit Selected"
            Accessible.ignored: true
            textStyle: Theme.labelLarge
            weight: 600
            color: chip.hasUnit ? Theme.onSurface : Theme.error
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Icon {
            visible: chip.hasUnit
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_drop_down"
            size: 20
            color: Theme.onSurfaceVariant
        }
    }
}
