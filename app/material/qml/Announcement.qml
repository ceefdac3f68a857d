import QtQuick

// What a reader says as it changes, as a live region would: Orca speaks a notification when
// it shows and nothing else that changes out of the focus, so each new text shows the item
// anew. It shows once the screen has settled: a page that appears sends a reader a flood of
// events, and Orca drops every notification that arrives in a flood. Draws nothing; an empty
// text says nothing.
Item {
    id: announcement

    property string text: ""

    width: 1
    height: 1
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: visible ? text : ""

    function say() {
        visible = false
        settling.restart()
    }
    onTextChanged: say()
    Component.onCompleted: say()

    Timer {
        id: settling
        interval: 600
        onTriggered: announcement.visible = announcement.text !== ""
    }
}
