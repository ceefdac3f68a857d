import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// A filter chip: one of filters that each toggle on their own, on press, with a check mark
// while selected. A check box to a reader, checked or not.
T.AbstractButton {
    id: control

    property string iconName: ""

    checkable: true
    implicitWidth: implicitBackgroundWidth
    implicitHeight: 48
    topInset: 8
    bottomInset: 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: toggleByKey()
    Keys.onEnterPressed: toggleByKey()
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (enabled) toggleByKey()
    Accessible.onToggleAction: if (enabled) toggleByKey()
    function toggleByKey() {
        control.toggle()
        control.toggled()
        control.clicked()
    }

    background: ChipFrame {
        chip: control
        iconName: control.iconName
        showCheckmark: true
    }
}
