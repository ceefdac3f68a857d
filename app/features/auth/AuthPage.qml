import QtQuick
import Draviks.Material

// The frame of the sign-in and registration forms: one scrollable column, centred on the
// page, with the header (symbol icon, title, subtitle), the error box when there is an
// error, then the form's own items, all as wide as the column.
Rectangle {
    id: page

    property string title: ""
    property string subtitle: ""
    property string errorMessage: ""
    property bool networkError: false
    default property alias form: formColumn.data
    // Items placed over the page's top end (for example a settings button).
    property alias overlay: overlayHolder.data

    color: Theme.surface

    Flickable {
        id: scroller
        ScrollBar.vertical: ScrollBar {}
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 48, 420)
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - implicitHeight) / 2)

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                radius: 48
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                Icon {
                    anchors.centerIn: parent
                    name: "home_iot_device"
                    size: 56
                    color: Theme.primary
                }
            }
            Item { width: 1; height: 28 }
            StyledText {
                objectName: "authTitle"
                width: parent.width
                text: page.title
                textStyle: Theme.displaySmall
                weight: 700
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
            Item { width: 1; height: 8 }
            StyledText {
                width: parent.width
                text: page.subtitle
                textStyle: Theme.bodyLarge
                color: Theme.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
            Item { width: 1; height: 40 }
            AuthErrorBox {
                id: errorBox
                objectName: "errorBox"
                visible: page.errorMessage !== ""
                width: parent.width
                message: page.errorMessage
                network: page.networkError
            }
            Item { visible: errorBox.visible; width: 1; height: 20 }
            Column {
                id: formColumn
                width: parent.width
                spacing: 16
            }
        }
    }

    Item {
        id: overlayHolder
        anchors.fill: parent
    }
}
