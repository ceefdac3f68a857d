import QtQuick
import Draviks.Material

// Shows the Messenger's dialogs and modal bottom sheets over the pages, each on its own
// scrim (black at 54 %); a tap on the scrim dismisses the top one when allowed (the
// NavigatorHost sends Escape). The newest one takes the keyboard focus and gives it back
// to what held it when it closes.
FocusScope {
    id: host
    anchors.fill: parent

    // The last open modal has gone.
    signal allClosed()

    // How much of the window's height the top modal, when it is an open sheet, covers from
    // the bottom (0 otherwise): snack bars stand above it where they fit.
    readonly property Item topEntry: modalRepeater.count > 0 ? modalRepeater.itemAt(modalRepeater.count - 1) : null
    readonly property real topSheetHeight: topEntry && topEntry.isSheet && topEntry.shown
                                           ? Math.max(0, height - topEntry.sheetTop) : 0

    Repeater {
        id: modalRepeater
        model: Messenger.modals
        delegate: FocusScope {
            id: entry
            required property var modal
            property Item returnFocus: null
            readonly property bool isSheet: modal.kind === Modal.BottomSheet
            readonly property bool shown: !modal.closing && ready
            property bool ready: false
            property Item content: null
            readonly property real sheetTop: sheet.y
            width: host.width
            height: host.height

            Rectangle {
                anchors.fill: parent
                color: "black"
                opacity: entry.shown ? 0.54 : 0
                Behavior on opacity { NumberAnimation { duration: entry.isSheet ? 250 : 150 } }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: entry.modal.dismiss()
                }
            }

            // A dialog: centred, fading and growing in.
            Item {
                id: dialogSlot
                visible: !entry.isSheet
                anchors.centerIn: parent
                width: entry.content ? Math.min(entry.content.implicitWidth, host.width - 48) : 0
                height: entry.content ? Math.min(entry.content.implicitHeight, host.height - 48) : 0
                opacity: entry.shown ? 1 : 0
                scale: entry.shown ? 1 : 0.92
                Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                MouseArea { anchors.fill: parent } // presses on the dialog do not reach the scrim
            }

            // A bottom sheet: rising from the bottom edge.
            BottomSheetFrame {
                id: sheet
                visible: entry.isSheet
                modal: entry.modal
                fullHeight: entry.modal.fullHeight
                maximumHeight: entry.modal.fullHeight ? host.height : host.height * entry.modal.maxHeightFraction
                anchors.horizontalCenter: parent.horizontalCenter
                y: host.height - (entry.shown ? height : 0) + dragOffset
                Behavior on y { enabled: sheet.dragOffset === 0; NumberAnimation { duration: entry.modal.closing ? 200 : 250; easing.type: Easing.OutCubic } }
                MouseArea { anchors.fill: parent; z: -1 }
            }

            // A closing dialog or sheet takes no more presses: a second click of a double
            // click that closed it lands here, not on what slides away under the pointer.
            MouseArea {
                anchors.fill: parent
                z: 1
                enabled: entry.modal.closing
                acceptedButtons: Qt.AllButtons
                hoverEnabled: enabled
                onWheel: (wheel) => { wheel.accepted = true }
            }

            Component.onCompleted: {
                const source = modal.component
                const component = (source && source.createObject !== undefined) ? source : Qt.createComponent(source)
                if (component.status === Component.Error) {
                    console.warn(component.errorString())
                    return
                }
                const created = component.createObject(isSheet ? sheet : dialogSlot, modal.properties)
                if (!created)
                    return
                if (created.modal !== undefined)
                    created.modal = modal
                if (isSheet) {
                    sheet.content = created
                } else {
                    created.anchors.fill = dialogSlot
                }
                content = created
                ready = true
                returnFocus = host.Window.activeFocusItem
                entry.forceActiveFocus()
                // Tab goes round the controls of the top one; nothing behind it takes the focus.
                FocusChain.trap(entry)
                // Its first field or control takes the focus, unless the content chose one.
                if (entry.Window.activeFocusItem === entry)
                    FocusChain.moveWithin(entry, true)
            }
            Component.onDestruction: FocusChain.release(entry)
            Connections {
                target: entry.modal
                function onClosingChanged() {
                    if (entry.modal.closing)
                        FocusChain.release(entry)
                    if (!entry.modal.closing || !entry.activeFocus)
                        return
                    if (entry.returnFocus && entry.returnFocus.visible)
                        entry.returnFocus.forceActiveFocus(Qt.TabFocusReason)
                    else if (Messenger.modalCount <= 1)
                        host.allClosed()
                }
            }
        }
    }
}
