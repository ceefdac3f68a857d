import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Reminders

// The Actions tab: the app bar with its sub-tabs and buttons, then the loading view, the
// error view or the two lists.
Item {
    id: screen
    objectName: "remindersScreen"

    RemindersScreenState { id: actionsState }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "reminders.appBar"
        z: 1
        width: parent.width
        title: "Actions"

        Item {
            width: 48
            height: 48
            IconButton {
                objectName: "reminders.filter"
                anchors.centerIn: parent
                iconName: "tune"
                toolTip: "Filter and Sort"
                onClicked: actionsState.showFilterSortForCurrentTab()
            }
            Rectangle {
                objectName: "reminders.filterDot"
                visible: actionsState.filterDotVisible
                x: 32
                y: 10
                width: 8
                height: 8
                radius: 4
                color: Theme.primary
            }
        }
        IconButton {
            objectName: "reminders.add"
            iconName: "add"
            toolTip: actionsState.addToolTip
            onClicked: actionsState.addForCurrentTab()
        }
    }

    TabBar {
        id: tabs
        objectName: "reminders.tabs"
        anchors.top: bar.bottom
        width: parent.width
        tabs: [{ label: "Reminders", icon: "alarm" }, { label: "Automations", icon: "automation" }]
        currentIndex: actionsState.currentTab
        onActivated: (index) => { actionsState.currentTab = index }
    }

    Loader {
        anchors.top: tabs.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: actionsState.loading ? loadingView : actionsState.hasError ? errorView : listsView
    }

    Component {
        id: loadingView
        NetworkAwareLoadingWidget {
            objectName: "reminders.loading"
            message: "Loading actions..."
        }
    }

    Component {
        id: errorView
        Item {
            NetworkErrorWidget {
                objectName: "reminders.error"
                anchors.fill: parent
                anchors.margins: 24
                title: actionsState.errorTitle
                errorMessage: actionsState.errorMessage
                onRetry: () => actionsState.loadData()
                screenState: actionsState
            }
        }
    }

    Component {
        id: listsView
        Item {
            // A sub-tab's page is made when it is first shown and kept: both lists made at
            // once doubled the work of showing the tab.
            Loader {
                anchors.fill: parent
                visible: actionsState.currentTab === 0
                active: false
                onVisibleChanged: if (visible) active = true
                Component.onCompleted: active = visible
                sourceComponent: actionsState.reminderView === "empty" ? remindersEmpty
                               : actionsState.reminderView === "noMatch" ? remindersNoMatch : reminderList
            }
            Loader {
                anchors.fill: parent
                visible: actionsState.currentTab === 1
                active: false
                onVisibleChanged: if (visible) active = true
                Component.onCompleted: active = visible
                sourceComponent: actionsState.automationView === "empty" ? automationsEmpty
                               : actionsState.automationView === "noMatch" ? automationsNoMatch : automationList
            }
        }
    }

    Component {
        id: remindersEmpty
        EmptyStateWidget {
            objectName: "reminders.empty"
            iconName: "alarm_off"
            title: "No reminders yet"
            message: "Create one-time or recurring actions"
            actionLabel: "Create Action"
            onAction: () => actionsState.showAddReminderDialog()
        }
    }

    Component {
        id: remindersNoMatch
        NoMatchView {
            objectName: "reminders.noMatch"
            title: "No actions match filters"
            onClearClicked: actionsState.clearReminderFilters()
        }
    }

    Component {
        id: reminderList
        Item {
            ModelList {
                id: reminderListView
                objectName: "reminders.list"
                ScrollBar.vertical: ScrollBar {}
                anchors.fill: parent
                topMargin: 8
                bottomMargin: 16
                model: actionsState.reminderCards
                // Cards scrolled away are kept and given the rows that come into view.
                reuseItems: true
                delegate: ReminderCard {
                    required property var model
                    required property int index
                    objectName: "reminders.card." + index
                    x: (ListView.view.width - width) / 2
                    width: Math.min(ListView.view.width, 760)
                    reminder: model
                    onDeleteClicked: actionsState.deleteReminder(model.id)
                }
            }
            PullToRefresh {
                target: reminderListView
                onRefresh: actionsState.loadData()
            }
        }
    }

    Component {
        id: automationsEmpty
        EmptyStateWidget {
            objectName: "automations.empty"
            iconName: "automation"
            title: "No automations yet"
            message: "Create smart automations based on\nsensors, time, or conditions"
            actionLabel: "Create Automation"
            onAction: () => actionsState.showAddAutomationDialog()
        }
    }

    Component {
        id: automationsNoMatch
        NoMatchView {
            objectName: "automations.noMatch"
            title: "No automations match filters"
            onClearClicked: actionsState.clearFilters()
        }
    }

    Component {
        id: automationList
        Item {
            ModelList {
                id: automationListView
                objectName: "automations.list"
                ScrollBar.vertical: ScrollBar {}
                anchors.fill: parent
                topMargin: 8
                bottomMargin: 16
                model: actionsState.automationCards
                // Cards scrolled away are kept and given the rows that come into view.
                reuseItems: true
                delegate: AutomationCard {
                    required property var model
                    required property int index
                    objectName: "automations.card." + index
                    x: (ListView.view.width - width) / 2
                    width: Math.min(ListView.view.width, 760)
                    automation: model
                    onToggleClicked: actionsState.toggleAutomation(model.id)
                    onDeleteClicked: actionsState.deleteAutomation(model.id)
                }
            }
            PullToRefresh {
                target: automationListView
                onRefresh: actionsState.loadData()
            }
        }
    }
}
