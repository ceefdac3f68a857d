import QtQuick
import Draviks.Material

// One cell of a switch's gang grid: a gang, or the fan with its speed. Dimmed and deaf
// while its device is offline.
Pressable {
    id: gangCell

    property var cell: ({})

    implicitHeight: content.implicitHeight + 24
    radius: 16
    opacity: enabled ? 1 : 0.5
    color: cell.on ? Theme.primaryContainer : Theme.surfaceContainerHighest
    borderWidth: cell.on ? 1.5 : 1
    borderColor: cell.on ? Theme.primary : Theme.outlineVariant
    // A gang is switched, so a reader says whether it is on; the fan's cell opens its sheet.
    Accessible.role: cell.kind === "fan" ? Accessible.Button : Accessible.CheckBox
    Accessible.name: cell.title !== undefined ? cell.title : ""
    // Orca speaks no checked state of a button: the fan's says it in its description.
    Accessible.description: cell.kind === "fan" ? [cell.on ? "On" : "Off", cell.label].filter(text => !!text).join(", ")
                                                : (cell.label !== undefined ? cell.label : "")
    Accessible.checkable: true
    Accessible.checked: cell.on === true

    Column {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6

        Item {
            width: parent.width
            height: 28
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: gangCell.cell.glyph
                color: gangCell.cell.on ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
            }
            Rectangle {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: badge.implicitWidth + 16
                height: 22
                radius: 11
                color: gangCell.cell.on ? Theme.primary : Theme.surfaceContainerLow
                StyledText {
                    id: badge
                    objectName: gangCell.objectName + ".badge"
                    anchors.centerIn: parent
                    text: gangCell.cell.on ? "On" : "Off"
                    Accessible.ignored: true
                    textStyle: Theme.labelSmall
                    color: gangCell.cell.on ? Theme.onPrimary : Theme.onSurfaceVariant
                }
            }
        }
        StyledText {
            objectName: gangCell.objectName + ".title"
            width: parent.width
            text: gangCell.cell.title
            Accessible.ignored: true
            textStyle: Theme.titleSmall
            color: gangCell.cell.on ? Theme.onPrimaryContainer : Theme.onSurface
            elide: Text.ElideRight
        }
        StyledText {
            objectName: gangCell.objectName + ".label"
            width: parent.width
            text: gangCell.cell.label
            Accessible.ignored: true
            textStyle: Theme.bodySmall
            color: gangCell.cell.on ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
            elide: Text.ElideRight
        }
    }
}
