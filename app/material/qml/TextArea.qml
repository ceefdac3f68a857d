import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// An outlined multi-line text field that grows from one to `maxLines` lines, then scrolls;
// Enter starts a new line, Tab and Shift+Tab move on. The label floats onto the border when
// focused or filled; the hint shows only then. Optional leading icon.
// Part for tests: "<objectName>.input".
FocusScope {
    id: field

    property alias text: input.text
    property string label: ""
    property string hint: ""
    property string leadingIcon: ""
    property color leadingIconColor: Theme.onSurfaceVariant
    property real cornerRadius: 20
    property int maxLines: 3
    readonly property bool focused: input.activeFocus
    readonly property bool floating: focused || input.text !== "" || label === ""
    readonly property real lineHeight: Math.ceil(metrics.height)
    readonly property int shownLines: Math.max(1, Math.min(maxLines, input.lineCount))
    readonly property alias input: input

    signal edited()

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
        height: Math.max(56, field.shownLines * field.lineHeight + 32)
        radius: field.cornerRadius
        color: Theme.surfaceContainerHighest

        OutlinePath {
            radius: field.cornerRadius
            strokeWidth: field.focused ? 2 : 1
            strokeColor: field.focused ? Theme.primary : Theme.outlineVariant
            gapStart: floatingLabel.x - 4
            gapWidth: field.label !== "" && field.floating ? floatingLabel.width * floatingLabel.scale + 8 : 0
        }

        Icon {
            id: leading
            visible: field.leadingIcon !== ""
            x: 12
            y: 16 + (field.lineHeight - height) / 2
            name: field.leadingIcon
            color: field.leadingIconColor
        }

        Flickable {
            id: scroller
            x: field.leadingIcon !== "" ? 52 : 16
            y: 16
            width: parent.width - x - 16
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
                onTextChanged: if (activeFocus) field.edited()
                Accessible.name: field.label !== "" ? field.label : field.hint
                Accessible.multiLine: true
                Keys.onTabPressed: (event) => { field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
                Keys.onBacktabPressed: (event) => { field.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason) }
                // Keeps the caret's line in view while typing past the last shown line.
                onCursorRectangleChanged: {
                    if (cursorRectangle.y < scroller.contentY)
                        scroller.contentY = cursorRectangle.y
                    else if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                        scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height
                }

                StyledText {
                    Accessible.ignored: true
                    width: parent.width
                    visible: input.text === "" && field.hint !== "" && field.floating
                    text: field.hint
                    textStyle: Theme.bodyLarge
                    color: Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.6)
                }
            }
        }

        StyledText {
            id: floatingLabel
            Accessible.ignored: true
            visible: field.label !== ""
            text: field.label
            textStyle: Theme.bodyLarge
            color: field.floating && field.focused ? Theme.primary : Theme.onSurfaceVariant
            transformOrigin: Item.Left
            scale: field.floating ? 0.75 : 1
            x: field.floating ? 16 : scroller.x
            y: field.floating ? -height / 2 : 16 + (field.lineHeight - height) / 2
            Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            Behavior on y { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }

        MouseArea {
            anchors.fill: parent
            enabled: !input.activeFocus
            cursorShape: Qt.IBeamCursor
            onPressed: (mouse) => { input.forceActiveFocus(); mouse.accepted = false }
        }
    }
}
