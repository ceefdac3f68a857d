import QtQuick
import Draviks.Material

// One chip per highlight, in order, wrapping onto more lines; the selected one is marked.
// Chips for tests: "tutorial.highlight.<step>.<index>".
Flow {
    id: picker

    property int stepIndex: 0
    property var highlights: []
    property int selected: 0
    signal chosen(int index)

    spacing: 8

    Repeater {
        model: picker.highlights
        delegate: Pressable {
            id: chip
            required property var modelData
            required property int index
            readonly property bool isSelected: index === picker.selected
            objectName: "tutorial.highlight." + picker.stepIndex + "." + index
            grouped: true
            tabStop: isSelected
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData.title
            Accessible.checkable: true
            Accessible.checked: isSelected
            onTapped: picker.chosen(chip.index)
            width: label.implicitWidth + 32
            height: 36
            radius: 18
            color: isSelected ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.06)
            borderWidth: 1
            borderColor: isSelected ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(1, 1, 1, 0.18)
            Behavior on color { ColorAnimation { duration: 150 } }

            StyledText {
                id: label
                anchors.centerIn: parent
                text: chip.modelData.title
                Accessible.ignored: true
                textStyle: Theme.labelMedium
                weight: chip.isSelected ? 700 : 500
                color: chip.isSelected ? "white" : Qt.rgba(1, 1, 1, 0.7)
            }
        }
    }
}
