import QtQuick
import Draviks.Material
import Draviks.Tutorial

// The owner walkthrough: header with "Skip", progress, one swipeable slide per step and
// the footer with the step's call to action.
Rectangle {
    id: flow

    readonly property alias state: tourState

    color: Qt.rgba(0, 0, 0, 0.78)

    OwnerTutorialFlowState {
        id: tourState
        onAnimateToPage: (index) => slides.animateTo(index)
        // A step chosen other than by swiping: the pages follow.
        onCurrentStepChanged: {
            if (!pageAnimation.running && !slides.moving)
                slides.contentX = currentStep * slides.width
        }
    }

    Item {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 720)
        height: parent.height

        // Header
        Item {
            id: header
            x: 24
            y: 16
            width: parent.width - 48
            height: 48

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "verified"
                    color: Theme.secondary
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Owner walkthrough"
                    textStyle: Theme.titleMedium
                    weight: 600
                    color: "white"
                }
            }
            TextButton {
                objectName: "tutorial.skip"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Skip"
                contentColor: "white"
                onClicked: tourState.skip()
            }
        }

        LinearProgressIndicator {
            id: progress
            objectName: "tutorial.progress"
            anchors.top: header.bottom
            anchors.topMargin: 12
            x: 24
            width: parent.width - 48
            thickness: 6
            cornerRadius: 3
            value: tourState.progress
            color: Theme.primary
            trackColor: Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.2)
            Behavior on value { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        }

        // The pages, one per step; a drag past a fifth of the width turns the page.
        Flickable {
            id: slides
            objectName: "tutorial.slides"
            anchors.top: progress.bottom
            anchors.topMargin: 20
            anchors.bottom: footer.top
            anchors.bottomMargin: 12
            width: parent.width
            contentWidth: pages.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            clip: true
            interactive: !pageAnimation.running

            property real dragStartX: 0

            function pageAt(x) { return Math.max(0, Math.min(tourState.stepCount - 1, Math.round(x / width))) }
            function animateTo(index) {
                pageAnimation.page = index
                pageAnimation.from = contentX
                pageAnimation.to = index * width
                pageAnimation.restart()
            }

            onDraggingChanged: {
                if (dragging) {
                    dragStartX = contentX
                    return
                }
                const moved = contentX - dragStartX
                let page = tourState.currentStep
                if (moved > width / 5)
                    page += 1
                else if (moved < -width / 5)
                    page -= 1
                cancelFlick()
                animateTo(Math.max(0, Math.min(tourState.stepCount - 1, page)))
            }
            onWidthChanged: contentX = tourState.currentStep * width

            // Each step at its own place: a row would close up round the hidden ones.
            Item {
                id: pages
                width: tourState.stepCount * slides.width
                height: slides.height
                Repeater {
                    model: tourState.steps
                    delegate: Item {
                        required property var modelData
                        required property int index
                        x: index * slides.width
                        width: slides.width
                        height: slides.height
                        // The pages beside the shown one take no focus: Tab would scroll them in.
                        enabled: index === tourState.currentStep
                        // Only the steps in view show, so that a reader reads the shown step
                        // alone; while the row moves, the one it brings in. Each step shown and
                        // hidden again is a flood of reader events, which Orca falls behind on.
                        visible: slides.width > 0 ? Math.abs(index * slides.width - slides.contentX) < slides.width
                                                  : index === tourState.currentStep

                        OwnerTutorialSlide {
                            anchors.fill: parent
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 4
                            anchors.bottomMargin: 16
                            step: modelData
                            stepIndex: index
                            current: index === tourState.currentStep
                            selectedHighlight: current ? tourState.selectedHighlight : 0
                            onHighlightChosen: (chosen) => {
                                if (current)
                                    tourState.selectHighlight(chosen)
                            }
                        }
                    }
                }
            }

            NumberAnimation {
                id: pageAnimation
                property int page: 0
                target: slides
                property: "contentX"
                duration: 450
                easing.type: Easing.OutCubic
                onFinished: tourState.showPage(page)
            }
        }

        OwnerTutorialFooter {
            id: footer
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            x: 24
            width: parent.width - 48
            callToActionLabel: tourState.callToActionLabel
            nextLabel: tourState.nextLabel
            onCallToAction: tourState.callToAction()
            onNext: tourState.next()
        }
    }
}
