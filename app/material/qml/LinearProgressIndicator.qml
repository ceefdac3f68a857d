import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// A 4-unit linear progress bar: primary on a surface-container-highest track; moving
// bars while `indeterminate`.
T.ProgressBar {
    id: control
    property color color: Theme.primary
    property color trackColor: Theme.surfaceContainerHighest
    property real thickness: 4
    property real cornerRadius: 0

    implicitWidth: 200
    implicitHeight: thickness
    Accessible.role: Accessible.ProgressBar

    background: Rectangle {
        radius: control.cornerRadius
        color: control.trackColor
    }
    contentItem: Item {
        clip: true
        Rectangle {
            visible: !control.indeterminate
            width: control.visualPosition * parent.width
            height: parent.height
            radius: control.cornerRadius
            color: control.color
        }
        Rectangle {
            id: bar1
            visible: control.indeterminate
            height: parent.height
            color: control.color
            property real head: 0
            property real tail: 0
            x: tail * parent.width
            width: (head - tail) * parent.width
        }
        Rectangle {
            id: bar2
            visible: control.indeterminate
            height: parent.height
            color: control.color
            property real head: 0
            property real tail: 0
            x: tail * parent.width
            width: (head - tail) * parent.width
        }
        SequentialAnimation {
            running: control.indeterminate && control.visible
            loops: Animation.Infinite
            ParallelAnimation {
                NumberAnimation { target: bar1; property: "head"; from: 0; to: 1.2; duration: 1100; easing.type: Easing.InOutCubic }
                NumberAnimation { target: bar1; property: "tail"; from: 0; to: 1.2; duration: 1100; easing.type: Easing.InCubic }
                SequentialAnimation {
                    PauseAnimation { duration: 600 }
                    ParallelAnimation {
                        NumberAnimation { target: bar2; property: "head"; from: 0; to: 1.1; duration: 900; easing.type: Easing.OutCubic }
                        NumberAnimation { target: bar2; property: "tail"; from: 0; to: 1.1; duration: 900; easing.type: Easing.InOutCubic }
                    }
                }
            }
        }
    }
}
