import QtQuick
import Draviks.Dashboard

// A unit switcher on its own, counting its taps.
Item {
    id: preview
    property var unit: null
    property int taps: 0

    UnitSwitcher {
        objectName: "preview.switcher"
        x: 24
        y: 24
        maximumWidth: 220
        unit: preview.unit
        onTap: () => { preview.taps += 1 }
    }
}
