import QtQuick
import Draviks.Material
import Draviks.Splash

// The product name typed letter by letter with a blinking cursor, then up to two dots.
Rectangle {
    id: screen
    objectName: "splashScreen"
    color: Theme.surface

    readonly property alias screenState: splashState

    SplashScreenState {
        id: splashState
    }

    Row {
        anchors.centerIn: parent
        spacing: 4

        Text {
            id: word
            objectName: "splashWord"
            anchors.verticalCenter: parent.verticalCenter
            text: splashState.shownText
            color: Theme.onSurface
            font.family: "Prata"
            font.pixelSize: 48
            font.weight: 400
            font.letterSpacing: 2
        }

        Rectangle {
            objectName: "splashCursor"
            anchors.verticalCenter: parent.verticalCenter
            visible: !splashState.typingComplete
            width: 3
            height: 50
            color: Theme.onSurface
            opacity: splashState.cursorVisible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
        }

        Text {
            objectName: "splashDots"
            anchors.verticalCenter: parent.verticalCenter
            visible: splashState.typingComplete
            text: splashState.dots
            color: word.color
            font: word.font
        }
    }
}
