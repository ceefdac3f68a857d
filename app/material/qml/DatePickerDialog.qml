import QtQuick
import QtQuick.Layouts
import Draviks.Material

// The Material 3 date picker dialog (English, United States): a header with the chosen
// date ("Mon, Aug 17"), a month page with Sunday-first weeks, a year list behind the
// month title, "Cancel" and "OK". Dates are ISO texts (yyyy-MM-dd); OK closes with the
// chosen date, Cancel with nothing. Parts for tests: "datePicker.day.<d>",
// "datePicker.previous", "datePicker.next", "datePicker.ok", "datePicker.cancel".
Item {
    id: picker
    Accessible.role: Accessible.Dialog
    Accessible.name: "Select date"

    property var modal: null
    property string initialDate: ""
    property string firstDate: ""
    property string lastDate: ""

    readonly property var first: parse(firstDate, new Date(1900, 0, 1))
    readonly property var last: parse(lastDate, new Date(2100, 11, 31))
    property var selected: clamp(parse(initialDate, new Date()))
    property int shownYear: selected.getFullYear()
    property int shownMonth: selected.getMonth()
    property bool choosingYear: false

    readonly property var monthNames: ["January", "February", "March", "April", "May", "June", "July",
                                       "August", "September", "October", "November", "December"]
    readonly property var shortMonths: ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
    readonly property var shortDays: ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]

    implicitWidth: 360
    implicitHeight: 568

    function parse(text, fallback) {
        const parts = text.split("-")
        if (parts.length !== 3)
            return new Date(fallback.getFullYear(), fallback.getMonth(), fallback.getDate())
        return new Date(Number(parts[0]), Number(parts[1]) - 1, Number(parts[2]))
    }
    function iso(date) {
        const pad = (n) => (n < 10 ? "0" : "") + n
        return date.getFullYear() + "-" + pad(date.getMonth() + 1) + "-" + pad(date.getDate())
    }
    function clamp(date) {
        return date < first ? first : date > last ? last : date
    }
    function selectable(year, month, day) {
        const date = new Date(year, month, day)
        return date >= first && date <= last
    }
    function sameDay(a, b) {
        return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()
    }
    function canShow(year, month) {
        const end = new Date(year, month + 1, 0)
        const start = new Date(year, month, 1)
        return end >= first && start <= last
    }
    function moveMonth(step) {
        let month = shownMonth + step
        let year = shownYear
        if (month < 0) { month = 11; year -= 1 }
        if (month > 11) { month = 0; year += 1 }
        if (canShow(year, month)) {
            shownYear = year
            shownMonth = month
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StyledText {
            Layout.leftMargin: 24
            Layout.topMargin: 16
            text: "Select date"
            textStyle: Theme.labelLarge
            weight: 500
            color: Theme.onSurfaceVariant
        }
        StyledText {
            objectName: "datePicker.headline"
            Layout.leftMargin: 24
            Layout.topMargin: 28
            Layout.bottomMargin: 12
            text: picker.shortDays[picker.selected.getDay()] + ", " + picker.shortMonths[picker.selected.getMonth()]
                  + " " + picker.selected.getDate()
            textStyle: Theme.headlineLarge
            weight: 400
            color: Theme.onSurface
        }
        Divider { Layout.fillWidth: true }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 4
            TextButton {
                objectName: "datePicker.year"
                text: picker.monthNames[picker.shownMonth] + " " + picker.shownYear
                contentColor: Theme.onSurfaceVariant
                iconName: ""
                onClicked: picker.choosingYear = !picker.choosingYear
            }
            Icon {
                name: picker.choosingYear ? "arrow_drop_up" : "arrow_drop_down"
                color: Theme.onSurfaceVariant
                Layout.leftMargin: -12
            }
            Item { Layout.fillWidth: true }
            IconButton {
                objectName: "datePicker.previous"
                Accessible.name: "Previous month"
                visible: !picker.choosingYear
                iconName: "chevron_left"
                iconColor: Theme.onSurfaceVariant
                enabled: picker.canShow(picker.shownMonth === 0 ? picker.shownYear - 1 : picker.shownYear,
                                        picker.shownMonth === 0 ? 11 : picker.shownMonth - 1)
                onClicked: picker.moveMonth(-1)
            }
            IconButton {
                objectName: "datePicker.next"
                Accessible.name: "Next month"
                visible: !picker.choosingYear
                iconName: "chevron_right"
                iconColor: Theme.onSurfaceVariant
                enabled: picker.canShow(picker.shownMonth === 11 ? picker.shownYear + 1 : picker.shownYear,
                                        picker.shownMonth === 11 ? 0 : picker.shownMonth + 1)
                onClicked: picker.moveMonth(1)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12

            Column {
                visible: !picker.choosingYear
                anchors.horizontalCenter: parent.horizontalCenter
                Row {
                    Repeater {
                        model: ["S", "M", "T", "W", "T", "F", "S"]
                        StyledText {
                            width: 48
                            height: 40
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            textStyle: Theme.bodyLarge
                            color: Theme.onSurface
                        }
                    }
                }
                Grid {
                    columns: 7
                    Repeater {
                        model: 42
                        Item {
                            id: cell
                            readonly property int offset: new Date(picker.shownYear, picker.shownMonth, 1).getDay()
                            readonly property int day: index - offset + 1
                            readonly property bool inMonth: day >= 1 && day <= new Date(picker.shownYear, picker.shownMonth + 1, 0).getDate()
                            readonly property bool enabledDay: inMonth && picker.selectable(picker.shownYear, picker.shownMonth, day)
                            readonly property var date: new Date(picker.shownYear, picker.shownMonth, day)
                            readonly property bool isSelected: inMonth && picker.sameDay(date, picker.selected)
                            readonly property bool isToday: inMonth && picker.sameDay(date, new Date())
                            width: 48
                            height: 44
                            objectName: inMonth ? "datePicker.day." + day : ""
                            Accessible.role: Accessible.Button
                            Accessible.ignored: !inMonth
                            Accessible.name: inMonth ? day + " " + picker.monthNames[picker.shownMonth] + " " + picker.shownYear : ""
                            Accessible.checkable: true
                            Accessible.checked: isSelected
                            Accessible.onPressAction: click()

                            Rectangle {
                                visible: cell.inMonth
                                anchors.centerIn: parent
                                width: 40
                                height: 40
                                radius: 20
                                color: cell.isSelected ? Theme.primary : "transparent"
                                border.width: cell.isToday && !cell.isSelected ? 1 : 0
                                border.color: Theme.primary
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 20
                                    color: cell.isSelected ? Theme.onPrimary : Theme.onSurface
                                    opacity: dayArea.pressed ? 0.10 : dayArea.containsMouse && cell.enabledDay ? 0.08 : 0
                                }
                                StyledText {
                                    anchors.centerIn: parent
                                    text: cell.day
                                    Accessible.ignored: true
                                    textStyle: Theme.bodyLarge
                                    color: cell.isSelected ? Theme.onPrimary
                                           : !cell.enabledDay ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                           : cell.isToday ? Theme.primary : Theme.onSurface
                                }
                            }
                            MouseArea {
                                id: dayArea
                                anchors.fill: parent
                                enabled: cell.enabledDay
                                hoverEnabled: true
                                onClicked: picker.selected = cell.date
                            }
                            function click() { if (enabledDay) picker.selected = date }
                        }
                    }
                }
            }

            GridView {
                id: years
                visible: picker.choosingYear
                anchors.fill: parent
                clip: true
                cellWidth: width / 3
                cellHeight: 52
                model: picker.last.getFullYear() - picker.first.getFullYear() + 1
                Component.onCompleted: positionViewAtIndex(picker.shownYear - picker.first.getFullYear(), GridView.Center)
                delegate: Item {
                    readonly property int year: picker.first.getFullYear() + index
                    readonly property bool current: year === picker.shownYear
                    Accessible.role: Accessible.Button
                    Accessible.name: year
                    Accessible.checkable: true
                    Accessible.checked: current
                    Accessible.onPressAction: choose()
                    function choose() {
                        picker.shownYear = year
                        let month = picker.shownMonth
                        while (!picker.canShow(year, month) && month < 11) month++
                        while (!picker.canShow(year, month) && month > 0) month--
                        picker.shownMonth = month
                        picker.choosingYear = false
                    }
                    width: years.cellWidth
                    height: years.cellHeight
                    Rectangle {
                        anchors.centerIn: parent
                        width: 72
                        height: 36
                        radius: 18
                        color: parent.current ? Theme.primary : "transparent"
                        StyledText {
                            anchors.centerIn: parent
                            text: year
                            Accessible.ignored: true
                            textStyle: Theme.bodyLarge
                            color: parent.parent.current ? Theme.onPrimary : Theme.onSurfaceVariant
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: parent.choose()
                    }
                }
            }
        }

        Row {
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
            spacing: 8
            TextButton {
                objectName: "datePicker.cancel"
                text: "Cancel"
                onClicked: if (picker.modal) picker.modal.close(undefined)
            }
            TextButton {
                objectName: "datePicker.ok"
                text: "OK"
                onClicked: if (picker.modal) picker.modal.close(picker.iso(picker.selected))
            }
        }
    }
}
