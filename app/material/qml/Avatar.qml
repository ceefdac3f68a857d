import QtQuick
import Draviks.Material

// A circular avatar holding an icon or initials.
Rectangle {
    id: avatar
    property real avatarRadius: 20
    property string iconName: "person"
    property string initials: ""
    property color contentColor: Theme.onPrimaryContainer

    implicitWidth: avatarRadius * 2
    implicitHeight: avatarRadius * 2
    radius: avatarRadius
    color: Theme.primaryContainer

    Icon {
        anchors.centerIn: parent
        visible: avatar.initials === ""
        name: avatar.iconName
        size: avatar.avatarRadius
        color: avatar.contentColor
    }
    StyledText {
        Accessible.ignored: true
        anchors.centerIn: parent
        visible: avatar.initials !== ""
        text: avatar.initials
        textStyle: Theme.titleMedium
        color: avatar.contentColor
    }
}
