import QtQuick
import Draviks.Material
import Draviks.Settings

// Server setup: the backend's URL, checked and stored.
Item {
    id: page
    objectName: "settingsPage"

    SettingsPageState { id: setup }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        width: parent.width
        objectName: "settings.bar"
        title: "Server Setup"
    }

    Flickable {
        ScrollBar.vertical: ScrollBar {}
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: form.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: form
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(page.width, 600) - 32
            topPadding: 16
            bottomPadding: 16
            spacing: 20

            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Welcome! Before you can use the app, please enter your server URL:"
                textStyle: Theme.bodyLarge
                font.pixelSize: 16
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                color: Theme.onSurface
            }
            TextField {
                objectName: "settings.url"
                width: parent.width
                label: "Server URL"
                hint: setup.defaultUrl
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                text: setup.url
                errorText: setup.urlError
                onEdited: setup.url = text
                onAccepted: setup.save()
            }
            FilledButton {
                objectName: "settings.continue"
                width: parent.width
                text: "Continue"
                onClicked: setup.save()
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Note: You can change this URL later in the Settings."
                font.pixelSize: 12
                lineHeight: 18
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                color: "grey"
            }
        }
    }
}
