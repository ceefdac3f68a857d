import QtQuick
import Draviks.Material

// A small tinted chip with a leading icon and an optional trailing icon.
Rectangle {
    id: chip

    property string iconName: ""
    property int iconCodePoint: 0
    property bool iconFilled: true
    property string text: ""
    property string trailingIconName: ""
    property color tint: Theme.primary

    implicitWidth: (chip.trailingIconName !== "" ? trailing.x + trailing.width : label.x + label.implicitWidth) + 10
    implicitHeight: 28
    radius: 14
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.3)

    // Placed by the chip itself rather than by a row: every device card holds one.
    Icon {
        id: leading
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        name: chip.iconName
        codePoint: chip.iconCodePoint
        filled: chip.iconFilled
        size: 16
        color: chip.tint
    }
    StyledText {
        id: label
        objectName: chip.objectName !== "" ? chip.objectName + ".text" : ""
        x: leading.x + leading.width + 4
        anchors.verticalCenter: parent.verticalCenter
        text: chip.text
        textStyle: Theme.labelMedium
        color: chip.tint
    }
    Icon {
        id: trailing
        x: label.x + label.implicitWidth + 4
        anchors.verticalCenter: parent.verticalCenter
        visible: chip.trailingIconName !== ""
        name: chip.trailingIconName
        size: 14
        color: chip.tint
    }
}
