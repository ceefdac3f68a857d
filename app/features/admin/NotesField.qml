import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// An outlined multi-line text field that grows from one to `maxLines` lines, then scrolls;
// Enter starts a new line. The label floats onto the border when focused or filled.
// Part for tests: "<objectName>.input".
FocusScope {
    id: field

    property alias text: input.text
    property string label: ""
    property int maxLines: 3
    readonly property bool focused: input.activeFocus
    readonly property bool floating: focused || input.text !== ""
    readonly property real lineHeight: Math.ceil(metrics.height)
    readonly property int shownLines: Math.max(1, Math.min(maxLines, input.lineCount))

    implicitWidth: 280
    implicitHeight: box.height
    activeFocusOnTab: true

    FontMetrics {
        id: metrics
        font: input.font
    }

    Rectangle {
        id: box
        width: parent.width
        height: field.shownLines * field.lineHeight + 32
        radius: 20
        color: Theme.surfaceContainerHighest

        OutlinePath {
            radius: 20
            strokeWidth: field.focused ? 2 : 1
            strokeColor: field.focused ? Theme.primary : Theme.outlineVariant
            gapStart: floatingLabel.x - 4
            gapWidth: field.floating ? floatingLabel.width * floatingLabel.scale + 8 : 0
        }

        Flickable {
            id: scroller
            x: 16
            y: 16
            width: parent.width - 32
            height: field.shownLines * field.lineHeight
            contentHeight: input.height
            clip: true
            interactive: input.lineCount > field.maxLines
            boundsBehavior: Flickable.StopAtBounds

            T.TextArea {
                id: input
                objectName: field.objectName !== "" ? field.objectName + ".input" : ""
                width: scroller.width
                height: Math.max(implicitHeight, contentHeight)
                focus: true
                padding: 0
                wrapMode: TextEdit.Wrap
                color: Theme.onSurface
                selectionColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.4)
                selectedTextColor: Theme.onSurface
                font.family: Theme.bodyLarge.family
                font.pixelSize: Theme.bodyLarge.size
                font.letterSpacing: Theme.bodyLarge.letterSpacing
                selectByMouse: true
                // Keeps the caret's line in view while typing past the last shown line.
                onCursorRectangleChanged: {
                    if (cursorRectangle.y < scroller.contentY)
                        scroller.contentY = cursorRectangle.y
                    else if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                        scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height
                }
            }
        }

        StyledText {
            id: floatingLabel
            text: field.label
            textStyle: Theme.bodyLarge
            color: field.floating && field.focused ? Theme.primary : Theme.onSurfaceVariant
            transformOrigin: Item.Left
            scale: field.floating ? 0.75 : 1
            x: 16
            y: field.floating ? -height / 2 : 16 + (field.lineHeight - height) / 2
            Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            Behavior on y { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }

        MouseArea {
            anchors.fill: parent
            enabled: !input.activeFocus
            cursorShape: Qt.IBeamCursor
            onPressed: (mouse) => { input.forceActiveFocus(); mouse.accepted = false }
        }
    }
}
