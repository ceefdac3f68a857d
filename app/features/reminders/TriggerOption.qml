import QtQuick
import QtQuick.Layouts
import Draviks.Material

// One trigger choice of the automation page; the chosen one is outlined and tinted in the
// primary colour and carries a check.
Pressable {
    id: option
    property string label: ""
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: chosen
    property string iconName: ""
    property bool chosen: false
    grouped: true
    tabStop: chosen
    choosesOnArrow: true

    implicitHeight: 56
    radius: 12
    color: chosen ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08) : "transparent"
    borderWidth: chosen ? 2 : 1
    borderColor: chosen ? Theme.primary : Theme.outlineVariant

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        Icon {
            name: option.iconName
            color: option.chosen ? Theme.primary : Theme.onSurfaceVariant
        }
        StyledText {
            Layout.fillWidth: true
            text: option.label
            Accessible.ignored: true
            textStyle: Theme.bodyLarge
            weight: option.chosen ? 700 : 400
            color: option.chosen ? Theme.primary : Theme.onSurface
        }
        Icon {
            objectName: option.objectName + ".check"
            visible: option.chosen
            name: "check_circle"
            color: Theme.primary
        }
    }
}
