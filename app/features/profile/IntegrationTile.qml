import QtQuick
import Draviks.Material

// An integration row: its logo, its name, a status chip (highlighted when connected) and
// an information mark for one that is coming soon, else a chevron.
Pressable {
    id: tile

    Accessible.name: name
    Accessible.description: status
    property string logo: ""
    property string name: ""
    property string status: ""
    property bool isConnected: false
    property bool isComingSoon: false

    readonly property bool highlighted: isConnected && !isComingSoon
    readonly property color iconColor: Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.7)

    implicitWidth: 360
    implicitHeight: 76
    radius: 12

    IntegrationLogo {
        id: logoBox
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        radius: 12
        source: tile.logo
    }
    Column {
        anchors.left: logoBox.right
        anchors.leftMargin: 16
        anchors.right: end.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        StyledText {
            width: parent.width
            text: tile.name
            Accessible.ignored: true
            textStyle: Theme.bodyLarge
            color: Theme.onSurface
        }
        Rectangle {
            objectName: "integrationTile.status"
            width: statusText.implicitWidth + 16
            height: 22
            radius: 8
            color: tile.highlighted ? Qt.rgba(Theme.primaryContainer.r, Theme.primaryContainer.g, Theme.primaryContainer.b, 0.3)
                                    : Theme.surfaceContainerHighest
            StyledText {
                id: statusText
                anchors.centerIn: parent
                text: tile.status
                Accessible.ignored: true
                textStyle: Theme.labelSmall
                weight: 600
                lineHeight: 16
                color: tile.highlighted ? Theme.primary : Theme.onSurfaceVariant
            }
        }
    }
    Icon {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: tile.isComingSoon ? "info" : "chevron_right"
        color: tile.iconColor
    }
}
