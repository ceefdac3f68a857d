import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// A single-line text field. Outlined (the theme's: filled with surface-container-highest,
// corner radius 20, a 1-px outline-variant border, 2-px primary when focused, error borders
// when `errorText` is set) or Filled (top corners rounded, an underline indicator). The
// label floats onto the border when the field is focused or holds text; the hint shows
// only then. Optional leading icon, trailing icon button, prefix and suffix texts, hidden
// text, and an inline validation message below.
// Parts for tests: "<objectName>.input", "<objectName>.label" and "<objectName>.trailing".
FocusScope {
    id: field

    enum Variant { Outlined, Filled }
    property int variant: TextField.Outlined
    property alias text: input.text
    property string label: ""
    property string hint: ""
    property string leadingIcon: ""
    property color leadingIconColor: Theme.onSurfaceVariant
    property string trailingIcon: ""
    property string trailingToolTip: ""
    // What a reader calls the trailing button when it has no tooltip.
    property string trailingName: trailingToolTip
    // Whether Tab stops at the trailing button (the password's eye); not where the field
    // itself does what the button does.
    property bool trailingFocusable: true
    // What a reader says after the field's name and role.
    property string accessibleDescription: errorText
    property string prefix: ""
    property string suffix: ""
    property bool obscured: false
    property string errorText: ""
    property alias readOnly: input.readOnly
    property alias inputMethodHints: input.inputMethodHints
    property alias maximumLength: input.maximumLength
    property alias validator: input.validator
    property alias echoMode: input.echoMode
    property real cornerRadius: variant === TextField.Outlined ? 20 : 4
    property color fillColor: Theme.surfaceContainerHighest
    readonly property bool hasError: errorText !== ""
    readonly property bool focused: input.activeFocus
    readonly property bool floating: focused || input.text !== "" || label === ""
    readonly property alias input: input

    signal accepted()
    signal trailingClicked()
    signal edited()
    // A read-only field that stands for a picker asks for it with Space, Enter, Alt+Down
    // or Down, as a desktop combo box opens.
    signal pickRequested()

    implicitWidth: 280
    implicitHeight: container.height + (hasError ? message.implicitHeight + 4 : 0)
    activeFocusOnTab: true

    readonly property color accentColor: hasError ? Theme.error : focused ? Theme.primary : Theme.onSurfaceVariant

    Item {
        id: container
        width: parent.width
        height: 56

        Rectangle {
            id: fill
            anchors.fill: parent
            color: field.enabled ? field.fillColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.04)
            radius: field.cornerRadius
            // The filled variant has square bottom corners.
            Rectangle {
                visible: field.variant === TextField.Filled
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: field.cornerRadius
                color: parent.color
            }
        }

        OutlinePath {
            visible: field.variant === TextField.Outlined && field.enabled
            radius: field.cornerRadius
            strokeWidth: field.hasError ? (field.focused ? 2 : 1.5) : (field.focused ? 2 : 1)
            strokeColor: field.hasError ? Theme.error : field.focused ? Theme.primary : Theme.outlineVariant
            gapStart: floatingLabel.x - 4
            gapWidth: field.label !== "" && field.floating ? floatingLabel.width * floatingLabel.scale + 8 : 0
        }

        Rectangle {
            visible: field.variant === TextField.Filled
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: field.focused || field.hasError ? 2 : 1
            color: field.hasError ? Theme.error : field.focused ? Theme.primary : Theme.onSurfaceVariant
        }

        Icon {
            id: leading
            visible: field.leadingIcon !== ""
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: field.leadingIcon
            color: field.leadingIconColor
        }

        Row {
            id: inputRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: field.leadingIcon !== "" ? 52 : 16
            anchors.rightMargin: field.trailingIcon !== "" ? 52 : 16
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: field.variant === TextField.Filled && field.label !== "" ? 8 : 0
            spacing: 4

            StyledText {
                id: prefixText
                visible: field.prefix !== "" && field.floating
                text: field.prefix
                textStyle: Theme.bodyLarge
                color: Theme.onSurfaceVariant
            }
            T.TextField {
                id: input
                objectName: field.objectName !== "" ? field.objectName + ".input" : ""
                width: inputRow.width - (prefixWidth() + suffixWidth())
                height: Math.max(contentHeight, Theme.bodyLarge.lineHeight)
                function prefixWidth() { return field.prefix !== "" && field.floating ? prefixText.implicitWidth + 4 : 0 }
                function suffixWidth() { return field.suffix !== "" && field.floating ? suffixText.implicitWidth + 4 : 0 }
                focus: true
                padding: 0
                readonly property color textColor: field.enabled ? Theme.onSurface
                                                                 : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                readonly property bool showsElided: readOnly && !field.obscured
                color: showsElided ? "transparent" : textColor
                selectionColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.4)
                selectedTextColor: Theme.onSurface
                font.family: Theme.bodyLarge.family
                font.pixelSize: Theme.bodyLarge.size
                font.letterSpacing: Theme.bodyLarge.letterSpacing
                verticalAlignment: TextInput.AlignVCenter
                echoMode: field.obscured ? TextInput.Password : TextInput.Normal
                passwordCharacter: "\u2022"
                selectByMouse: true
                enabled: field.enabled
                onAccepted: field.accepted()
                onTextEdited: field.edited()
                Keys.onPressed: (event) => {
                    if (!readOnly)
                        return
                    const key = event.key
                    if (key === Qt.Key_Space || key === Qt.Key_Return || key === Qt.Key_Enter
                            || key === Qt.Key_Down || key === Qt.Key_Up) {
                        event.accepted = true
                        field.pickRequested()
                    }
                }
                Accessible.name: field.label !== "" ? field.label : field.hint
                Accessible.passwordEdit: field.obscured
                Accessible.description: field.accessibleDescription
                // Qt tells a reader no name for a password field, and its description is the
                // placeholder (which this field does not draw): there it says which field it is.
                placeholderText: field.obscured ? (field.label !== "" ? field.label : field.hint) : ""
                Accessible.editable: !readOnly

                // A read-only value is shown from its start and elided at its end, not
                // scrolled to the cursor at its end.
                StyledText {
                    objectName: field.objectName !== "" ? field.objectName + ".shown" : ""
                    Accessible.ignored: true
                    anchors.fill: parent
                    visible: input.showsElided
                    text: input.text
                    textStyle: Theme.bodyLarge
                    color: input.textColor
                }
                StyledText {
                    Accessible.ignored: true
                    anchors.fill: parent
                    visible: input.text === "" && field.hint !== "" && field.floating
                    text: field.hint
                    textStyle: Theme.bodyLarge
                    color: Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.6)
                }
            }
            StyledText {
                id: suffixText
                visible: field.suffix !== "" && field.floating
                text: field.suffix
                textStyle: Theme.bodyLarge
                color: Theme.onSurfaceVariant
            }
        }

        StyledText {
            id: floatingLabel
            objectName: field.objectName !== "" ? field.objectName + ".label" : ""
            Accessible.ignored: true // the field's name, or for a password field its description
            visible: field.label !== ""
            text: field.label
            textStyle: Theme.bodyLarge
            color: field.enabled ? (field.floating || field.hasError ? field.accentColor : Theme.onSurfaceVariant)
                                 : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
            transformOrigin: Item.Left
            scale: field.floating ? 0.75 : 1
            x: field.floating ? (field.variant === TextField.Outlined ? 16 : inputRow.x) : inputRow.x
            y: field.floating ? (field.variant === TextField.Outlined ? -height / 2 : 8 - (height - height * scale) / 2)
                              : (container.height - height) / 2
            Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            Behavior on y { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }

        IconButton {
            id: trailing
            objectName: field.objectName !== "" ? field.objectName + ".trailing" : ""
            visible: field.trailingIcon !== ""
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: field.trailingIcon
            iconColor: field.hasError && !field.focused ? Theme.error : Theme.onSurfaceVariant
            toolTip: field.trailingToolTip
            Accessible.name: field.trailingName
            // One that Tab passes by does what the field does: a reader finds it in the field.
            Accessible.ignored: !field.trailingFocusable
            focusPolicy: field.trailingFocusable ? Qt.StrongFocus : Qt.NoFocus
            onClicked: field.trailingClicked()
            // The field, not its button, is where the focus enters it the next time.
            onActiveFocusChanged: if (!activeFocus) input.focus = true
        }

        MouseArea {
            anchors.fill: inputRow
            enabled: !input.activeFocus
            cursorShape: Qt.IBeamCursor
            onPressed: (mouse) => { input.forceActiveFocus(); mouse.accepted = false }
        }
    }

    StyledText {
        id: message
        Accessible.ignored: true // the field's description
        visible: field.hasError
        anchors.top: container.bottom
        anchors.topMargin: 4
        x: 16
        width: parent.width - 32
        text: field.errorText
        textStyle: Theme.bodySmall
        color: Theme.error
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
}
