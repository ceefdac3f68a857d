import QtQuick
import Draviks.Material

// A filter chip: toggles on press, with a check mark while selected.
Chip {
    showCheckmark: true
}
