import QtQuick
import QtQuick.Layouts
import Draviks.Material
import Draviks.Reminders

// The filter and sort sheet of one sub-tab, drawn from its FilterSortSheet: opens at 90 %
// of the window height and can be dragged between 50 % and 95 %; dragged further down it
// closes. Every tap is reported at once, so closing sends nothing more.
Item {
    id: root
    // The sheet's name for a reader.
    readonly property string title: "Filter & Sort"
    objectName: "filterSheet"

    property var modal: null
    property FilterSortSheet sheet: null
    property real heightFraction: 0.9
    readonly property real availableHeight: Window.height > 0 ? Window.height : 800

    implicitHeight: availableHeight * heightFraction

    function close() {
        if (modal)
            modal.close()
    }

    Connections {
        target: root.sheet
        function onCloseRequested() { root.close() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The drag handle.
        Item {
            Layout.fillWidth: true
            implicitHeight: 24
            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.4)
            }
        }

        // The header row resizes the sheet when dragged; the strip above it belongs to the
        // sheet's frame, which closes the sheet when it is dragged down.
        RowLayout {
            objectName: "filterSheet.header"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 12
            spacing: 12
            DragHandler {
                id: resize
                target: null
                xAxis.enabled: false
                property real startFraction: 0.9
                onActiveChanged: {
                    if (active) {
                        startFraction = root.heightFraction
                    } else if (root.heightFraction < 0.5) {
                        if (root.modal)
                            root.modal.dismiss()
                        root.heightFraction = 0.5
                    }
                }
                onTranslationChanged: {
                    root.heightFraction = Math.min(0.95, Math.max(0.3, startFraction - translation.y / root.availableHeight))
                }
            }
            Icon {
                name: "tune"
                color: Theme.primary
            }
            StyledText {
                Layout.fillWidth: true
                text: root.title
                textStyle: Theme.titleLarge
                weight: 700
                color: Theme.onSurface
            }
            TextButton {
                objectName: "filterSheet.clear"
                visible: root.sheet && root.sheet.hasActiveFilters
                iconName: "clear_all"
                text: "Clear"
                onClicked: root.sheet.clearFilters()
            }
            IconButton {
                objectName: "filterSheet.close"
                Accessible.name: "Close"
                iconName: "close"
                iconColor: Theme.onSurfaceVariant
                onClicked: root.close()
            }
        }

        Flickable {
            id: body
            objectName: "filterSheet.body"
            ScrollBar.vertical: ScrollBar {}
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: content.implicitHeight + 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                x: 24
                width: body.width - 48
                spacing: 4

                StyledText {
                    topPadding: 12
                    bottomPadding: 4
                    text: "Sort By"
                    textStyle: Theme.titleMedium
                    weight: 700
                    color: Theme.primary
                }
                Repeater {
                    model: root.sheet ? root.sheet.sortRows : []
                    delegate: Item {
                        id: sortRow
                        required property var modelData
                        required property int index
                        objectName: "filterSheet.sort." + modelData.value
                        width: content.width
                        height: 48
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.sheet.chooseSort(sortRow.modelData.value)
                        }
                        RowLayout {
                            anchors.fill: parent
                            spacing: 8
                            RadioButton {
                                objectName: sortRow.objectName + ".radio"
                                grouped: true
                                tabStop: checked
                                checked: sortRow.modelData.selected
                                Accessible.name: sortRow.modelData.label
                                onClicked: {
                                    root.sheet.chooseSort(sortRow.modelData.value)
                                    checked = Qt.binding(() => sortRow.modelData.selected)
                                }
                            }
                            Icon {
                                name: sortRow.modelData.icon
                                size: 20
                                color: sortRow.modelData.selected ? Theme.primary : Theme.onSurfaceVariant
                            }
                            StyledText {
                                Layout.fillWidth: true
                                text: sortRow.modelData.label
                                textStyle: Theme.bodyLarge
                                color: Theme.onSurface
                            }
                            IconButton {
                                objectName: "filterSheet.direction"
                                visible: sortRow.modelData.selected
                                iconName: root.sheet && root.sheet.sortAscending ? "arrow_upward" : "arrow_downward"
                                toolTip: root.sheet && root.sheet.sortAscending ? "Ascending" : "Descending"
                                iconColor: Theme.primary
                                onClicked: root.sheet.flipSortDirection()
                            }
                        }
                    }
                }

                StyledText {
                    topPadding: 20
                    bottomPadding: 4
                    text: "Filters"
                    textStyle: Theme.titleMedium
                    weight: 700
                    color: Theme.primary
                }
                Repeater {
                    model: root.sheet ? root.sheet.groups : []
                    delegate: Column {
                        id: group
                        required property var modelData
                        objectName: "filterSheet.group." + modelData.key
                        width: content.width
                        spacing: 4
                        topPadding: 8
                        StyledText {
                            text: group.modelData.title
                            textStyle: Theme.titleSmall
                            weight: 600
                            color: Theme.onSurface
                        }
                        Flow {
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: group.modelData.chips
                                delegate: ChoiceChip {
                                    required property var modelData
                                    required property int index
                                    objectName: "filterSheet.chip." + group.modelData.key + "." + (modelData.isAll ? "all" : modelData.value)
                                    grouped: true
                                    // The chosen chip, the first while none is.
                                    tabStop: checked || (index === 0 && !group.modelData.chips.some(chip => chip.selected))
                                    choosesOnArrow: true
                                    checked: modelData.selected
                                    text: modelData.label
                                    iconName: modelData.icon
                                    selectedColor: root.sheet && root.sheet.selectedIconOnPrimary ? Theme.primary : Theme.secondaryContainer
                                    selectedContentColor: root.sheet && root.sheet.selectedIconOnPrimary ? Theme.onPrimary : Theme.onSecondaryContainer
                                    onClicked: root.sheet.tapChip(group.modelData.key, modelData.value, modelData.isAll)
                                }
                            }
                        }
                    }
                }
            }
        }

        FilledButton {
            objectName: "filterSheet.done"
            Layout.fillWidth: true
            Layout.margins: 16
            text: "Done"
            onClicked: root.close()
        }
    }
}
