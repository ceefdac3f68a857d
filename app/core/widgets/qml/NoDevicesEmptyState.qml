import QtQuick
import Draviks.Material

// What a screen without devices shows.
EmptyStateWidget {
    property var onAddDevice: null

    icon: 0xE326
    title: "No Devices Yet"
    message: "Add your first device to get started with smart home control. Connect lights, fans, and other smart devices to begin."
    actionLabel: "Add Device"
    onAction: onAddDevice
    color: Theme.primary
}
