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
        trailingIcon: choices.visible ? "arrow_drop_up" : "arrow_drop_down"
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

    // The entries are a list view's delegates, made only while the menu shows and only as
    // they scroll into it: a long list (a thousand rooms) costs nothing until it is opened.
    T.Popup {
        id: choices
        y: 58
        width: dropdown.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        topPadding: 8
        bottomPadding: 8
        margins: 8
        focus: true
        // Whether the entries are made: from the menu's opening until it has closed.
        property bool shown: false
        // The arrows start from the chosen entry; closing gives the field its focus back.
        onAboutToShow: {
            shown = true
            entries.forceLayout()
            entries.moveTo(Math.max(0, dropdown.currentIndex), Qt.OtherFocusReason)
        }
        onOpened: entries.moveTo(entries.currentIndex, Qt.OtherFocusReason)
        onClosed: {
            shown = false
            field.input.forceActiveFocus(Qt.TabFocusReason)
        }

        contentItem: ListView {
            id: entries
            implicitHeight: contentHeight
            model: choices.shown ? dropdown.model : []
            interactive: Window.window ? contentHeight + choices.topPadding + choices.bottomPadding > Window.window.height : false
            clip: true
            focus: true
            Accessible.role: Accessible.PopupMenu
            Keys.onUpPressed: moveTo(currentIndex - 1, Qt.TabFocusReason)
            Keys.onDownPressed: moveTo(currentIndex + 1, Qt.TabFocusReason)

            function moveTo(index, reason) {
                if (count === 0)
                    return
                currentIndex = Math.max(0, Math.min(count - 1, index))
                positionViewAtIndex(currentIndex, ListView.Contain)
                if (currentItem)
                    currentItem.forceActiveFocus(reason)
            }

            delegate: MenuItem {
                required property var modelData
                required property int index
                objectName: dropdown.objectName !== "" ? dropdown.objectName + "." + index : ""
                width: ListView.view.width
                text: modelData.label
                iconName: modelData.icon !== undefined ? modelData.icon : ""
                highlighted: index === dropdown.currentIndex
                onTriggered: {
                    choices.close()
                    dropdown.activated(modelData.value)
                }
            }
        }

        background: MenuSurface {}
        enter: MenuEnterTransition {}
        exit: MenuExitTransition {}
    }

    function open() { choices.open() }
}
