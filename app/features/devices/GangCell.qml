import QtQuick
import Draviks.Material

// One cell of a switch's gang grid: a gang, or the fan with its speed. Dimmed and deaf
// while its device is offline.
Pressable {
    id: gangCell

    property var cell: ({})

    implicitHeight: label.y + label.height + 12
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

    // Placed by hand rather than by a column and a row: a device card holds a cell a gang.
    Icon {
        x: 12
        y: 12 + (28 - height) / 2
        codePoint: gangCell.cell.glyph
        color: gangCell.cell.on ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
    }
    Rectangle {
        x: gangCell.width - 12 - width
        y: 12 + (28 - height) / 2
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
    StyledText {
        id: title
        objectName: gangCell.objectName + ".title"
        x: 12
        y: 12 + 28 + 6
        width: gangCell.width - 24
        text: gangCell.cell.title
        Accessible.ignored: true
        textStyle: Theme.titleSmall
        color: gangCell.cell.on ? Theme.onPrimaryContainer : Theme.onSurface
        elide: Text.ElideRight
    }
    StyledText {
        id: label
        objectName: gangCell.objectName + ".label"
        x: 12
        y: title.y + title.height + 6
        width: gangCell.width - 24
        text: gangCell.cell.label
        Accessible.ignored: true
        textStyle: Theme.bodySmall
        color: gangCell.cell.on ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
        elide: Text.ElideRight
    }
}
