import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// An exposed drop-down menu: looks like an outlined TextField with a drop-down arrow;
// choosing an entry of `model` (a list of {value, label}) reports activated(value). The
// owner keeps `currentValue`. Entries for tests: "<objectName>.<index>"; the field that
// takes the focus: "<objectName>.field.input"; the shown choice "<objectName>.field.shown".
FocusScope {
    id: dropdown

    property var model: []
    property var currentValue
    property string label: ""
    property string hint: ""
    property string leadingIcon: ""
    property string errorText: ""
    property real cornerRadius: 20
    readonly property int currentIndex: {
        for (let i = 0; i < model.length; ++i)
            if (model[i].value === currentValue)
                return i
        return -1
    }
    signal activated(var value)

    implicitWidth: 280
    implicitHeight: field.implicitHeight

    TextField {
        id: field
        objectName: dropdown.objectName !== "" ? dropdown.objectName + ".field" : ""
        anchors.left: parent.left
        anchors.right: parent.right
        readOnly: true
        label: dropdown.label
        hint: dropdown.hint
        leadingIcon: dropdown.leadingIcon
        trailingIcon: menu.visible ? "arrow_drop_up" : "arrow_drop_down"
        errorText: dropdown.errorText
        cornerRadius: dropdown.cornerRadius
        enabled: dropdown.enabled
        text: dropdown.currentIndex >= 0 ? dropdown.model[dropdown.currentIndex].label : ""
        trailingFocusable: false
        // Orca reads no value of a read-only field, so the choice is said after the label.
        accessibleDescription: [text, errorText].filter(part => part !== "").join(", ")
        onTrailingClicked: dropdown.open()
        onPickRequested: dropdown.open()
    }
    MouseArea {
        anchors.fill: field
        anchors.bottomMargin: field.height - 56
        enabled: dropdown.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: dropdown.open()
    }

    PopupMenu {
        id: menu
        y: 58
        width: dropdown.width
        // The arrows start from the chosen entry; closing gives the field its focus back.
        onAboutToShow: currentIndex = Math.max(0, dropdown.currentIndex)
        onClosed: field.input.forceActiveFocus(Qt.TabFocusReason)
        Instantiator {
            model: dropdown.model
            delegate: MenuItem {
                objectName: dropdown.objectName !== "" ? dropdown.objectName + "." + index : ""
                text: modelData.label
                iconName: modelData.icon !== undefined ? modelData.icon : ""
                highlighted: index === dropdown.currentIndex
                onTriggered: dropdown.activated(modelData.value)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }

    function open() { menu.open() }
}
