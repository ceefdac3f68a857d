import QtQuick
import Draviks.Material
import Draviks.Units

// The guest scenes of a rental property.
Item {
    id: screen
    objectName: "scenesPage"

    property var unit: undefined

    AirbnbScenesPageState {
        id: scenesState
        unit: screen.unit
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "scenes.bar"
        z: 1
        width: parent.width
        title: scenesState.title
        scrolledUnder: list.contentY > 0

        IconButton {
            objectName: "scenes.create"
            iconName: "add"
            toolTip: "Create Scene"
            onClicked: scenesState.showCreateSceneDialog()
        }
    }

    Flickable {
        id: list
        ScrollBar.vertical: ScrollBar {}
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(list.width, 760) - 32
            topPadding: 16
            bottomPadding: 24
            spacing: 12

            Rectangle {
                objectName: "scenes.info"
                width: parent.width
                height: infoRow.implicitHeight + 32
                radius: 16
                color: Qt.rgba(Theme.primaryContainer.r, Theme.primaryContainer.g, Theme.primaryContainer.b, 0.3)
                border.width: 1
                border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.3)
                Row {
                    id: infoRow
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 32
                    spacing: 16
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: 0xE65F
                        size: 32
                        color: Theme.primary
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 48
                        spacing: 4
                        StyledText {
                            width: parent.width
                            text: "Smart Scenes"
                            textStyle: Theme.titleMedium
                            weight: 600
                            color: Theme.onSurface
                        }
                        StyledText {
                            width: parent.width
                            text: "Automate your property with one-tap scenes"
                            textStyle: Theme.bodyMedium
                            color: Theme.onSurfaceVariant
                            wrapMode: Text.Wrap
                            elide: Text.ElideNone
                        }
                    }
                }
            }

            Repeater {
                model: scenesState.scenes
                delegate: SceneCard {
                    required property var modelData
                    required property int index
                    objectName: "scene." + index
                    width: column.width
                    scene: modelData
                    onActivated: scenesState.executeScene(modelData.id)
                }
            }
        }
    }
}
