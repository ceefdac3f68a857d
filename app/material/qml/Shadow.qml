import QtQuick
import Draviks.Material

// The shadow of a surface at one of the elevation levels in dp (0, 1, 3, 6, 8, 12).
// Placed behind the surface, filling it.
Item {
    id: shadow
    property real elevation: 0
    property real radius: 0

    visible: elevation > 0
    Behavior on elevation { NumberAnimation { duration: 150 } }

    // Made only while raised: most surfaces rest flat, and two shader items each are many
    // in a long list.
    Loader {
        anchors.fill: parent
        active: shadow.elevation > 0
        sourceComponent: Item {
            // Key light: a tighter shadow below.
            Glow {
                anchors.fill: parent
                anchors.topMargin: shadow.elevation * 0.6
                anchors.bottomMargin: -shadow.elevation * 0.6
                glowRadius: Math.max(1, shadow.elevation * 0.9)
                cornerRadius: shadow.radius + glowRadius
                color: Qt.rgba(0, 0, 0, Theme.dark ? 0.45 : 0.22)
            }
            // Ambient light: a soft halo.
            Glow {
                anchors.fill: parent
                anchors.topMargin: shadow.elevation * 0.25
                glowRadius: Math.max(1, shadow.elevation * 1.8)
                cornerRadius: shadow.radius + glowRadius
                color: Qt.rgba(0, 0, 0, Theme.dark ? 0.25 : 0.10)
            }
        }
    }
}
