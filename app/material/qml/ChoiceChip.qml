import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// A choice chip: one of a set. The owner keeps the choice (bind `checked`); a press reports
// `clicked`. A radio button to a reader, which speaks whether it is selected (Orca speaks no
// checked state of a button, and Qt resets a control's role).
// One chip of a choice laid out apart (as `Pressable.grouped`): only the `tabStop` one is in
// the Tab order, and one that `choosesOnArrow` is chosen as the arrows reach it.
T.RadioButton {
    id: control

    property string iconName: ""
    property bool showCheckmark: false
    property color selectedColor: Theme.secondaryContainer
    property color selectedContentColor: Theme.onSecondaryContainer
    property bool grouped: false
    property bool tabStop: true
    property bool choosesOnArrow: false

    checkable: false
    autoExclusive: false
    implicitWidth: implicitBackgroundWidth
    implicitHeight: 48
    topInset: 8
    bottomInset: 8
    hoverEnabled: true
    // Also a stop while focused, so that Tab goes on from it (see Pressable).
    focusPolicy: grouped && !tabStop && !activeFocus ? Qt.ClickFocus : Qt.StrongFocus
    Keys.onReturnPressed: choose()
    Keys.onEnterPressed: choose()
    // The arrows move along the row of chips; a group keeps them at its ends too (a list
    // around it would move its own current row).
    Keys.onLeftPressed: (event) => event.accepted = FocusChain.arrowTo(control, -1) || grouped
    Keys.onRightPressed: (event) => event.accepted = FocusChain.arrowTo(control, 1) || grouped
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: choose()
    function choose() {
        if (control.enabled)
            control.clicked()
    }

    background: ChipFrame {
        chip: control
        iconName: control.iconName
        showCheckmark: control.showCheckmark
        selectedColor: control.selectedColor
        selectedContentColor: control.selectedContentColor
    }
}
