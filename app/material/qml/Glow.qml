import QtQuick

// A blurred rectangle of `color` around its item, reaching `glowRadius` beyond the item's
// edges, with corners rounded by `cornerRadius`. Drawn by one precompiled shader.
Item {
    id: glow
    property real glowRadius: 0
    property real cornerRadius: 0
    property color color: "black"

    ShaderEffect {
        readonly property real corner: Math.max(0, Math.min(glow.cornerRadius, Math.min(glow.width, glow.height) / 2 + glow.glowRadius))
        readonly property real reach: glow.glowRadius + corner
        property color color: glow.color
        property size fade: Qt.size((glow.glowRadius + 2 * corner) / width, (glow.glowRadius + 2 * corner) / height)

        x: -reach
        y: -reach
        width: glow.width + 2 * reach
        height: glow.height + 2 * reach
        fragmentShader: "qrc:/Draviks/Material/shaders/glow.frag.qsb"
    }
}
