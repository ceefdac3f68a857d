import QtQuick
import Draviks.Material

// One step of the tour: a card in the step's gradient holding the hero badge, the texts,
// the highlight chips with the chosen highlight's description and the step's showcase.
Item {
    id: slide

    property var step: ({})
    property int stepIndex: 0
    property bool current: false
    property int selectedHighlight: 0
    signal highlightChosen(int index)

    readonly property var highlights: step.highlights || []

    Shadow {
        anchors.fill: parent
        radius: 32
        elevation: 8
    }
    // The card in the step's gradient, from the top left to the bottom right corner.
    GradientCard {
        id: card
        objectName: "tutorial.slide." + slide.stepIndex + ".card"
        anchors.fill: parent
        radius: 32
        startColor: slide.step.gradientStart || "#1F2343"
        endColor: slide.step.gradientEnd || "#0F172A"
    }
    Rectangle {
        anchors.fill: parent
        radius: 32
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    Flickable {
        id: scroller
        ScrollBar.vertical: ScrollBar {}
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: content
            width: scroller.width
            spacing: 0

            HeroBadge {
                iconName: slide.step.icon || ""
            }
            Item { width: 1; height: 20 }
            StyledText {
                width: parent.width
                text: slide.step.title || ""
                textStyle: Theme.headlineSmall
                weight: 700
                color: "white"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
            Item { width: 1; height: 6 }
            StyledText {
                width: parent.width
                text: slide.step.subtitle || ""
                textStyle: Theme.titleSmall
                color: Qt.rgba(1, 1, 1, 0.7)
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
            Item { width: 1; height: 16 }
            StyledText {
                width: parent.width
                text: slide.step.description || ""
                textStyle: Theme.bodyLarge
                lineHeight: Math.round(Theme.bodyLarge.size * 1.5)
                color: Qt.rgba(1, 1, 1, 0.9)
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
            Item { width: 1; height: 20 }
            HighlightPicker {
                width: parent.width
                stepIndex: slide.stepIndex
                highlights: slide.highlights
                selected: slide.selectedHighlight
                onChosen: (index) => slide.highlightChosen(index)
            }
            Item { width: 1; height: 12 }
            HighlightDetail {
                width: parent.width
                text: slide.highlights.length > slide.selectedHighlight
                      ? slide.highlights[slide.selectedHighlight].description : ""
            }
            Item { width: 1; height: 24 }
            Loader {
                width: parent.width
                sourceComponent: {
                    switch (slide.step.slideType) {
                    case "units": return unitsShowcase
                    case "devices": return pairingShowcase
                    case "control": return roomControlShowcase
                    case "automation": return automationTimeline
                    }
                    return null
                }
            }
            Item { width: 1; height: 8 }
        }
    }

    Component { id: unitsShowcase; UnitsShowcase {} }
    Component { id: pairingShowcase; PairingShowcase {} }
    Component { id: roomControlShowcase; RoomControlShowcase {} }
    Component { id: automationTimeline; AutomationTimeline {} }
}
