import QtQuick
import Draviks.Material

Rectangle {
    color: Theme.surface
    Grid {
        x: 24; y: 24; columns: 2; columnSpacing: 32; rowSpacing: 20
        TextField { width: 380; label: "Email"; leadingIcon: "mail" }
        TextField { width: 380; label: "Email"; leadingIcon: "mail"; text: "ana@example.com" }
        TextField { width: 380; label: "Password"; leadingIcon: "lock"; obscured: true; text: "secret12"; trailingIcon: "visibility" }
        TextField { width: 380; label: "Full Name"; leadingIcon: "person"; cornerRadius: 12; errorText: "Please enter your name" }
        TextField { id: focused; width: 380; label: "Room Name"; hint: "e.g., Master Bedroom"; Component.onCompleted: forceActiveFocus() }
        TextField { width: 380; label: "Temperature"; suffix: "°C"; text: "24" }
        TextField { width: 380; label: "Filled variant"; variant: TextField.Filled; text: "Living room" }
        TextField { width: 380; label: "Disabled"; enabled: false; text: "Locked" }
        DropdownField {
            width: 380; label: "Room Type"; currentValue: "bedroom"
            model: [{ value: "bedroom", label: "BEDROOM" }, { value: "kitchen", label: "KITCHEN" }]
        }
        DropdownField {
            width: 380; label: "Room"; leadingIcon: "meeting_room"; hint: "Select a room"
            model: [{ value: "a", label: "All Devices" }]
        }
    }
}
