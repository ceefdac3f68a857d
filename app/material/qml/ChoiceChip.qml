import QtQuick
import Draviks.Material

// A choice chip: one of a set; selecting is the owner's business (bind `checked`).
Chip {
    checkable: false
}
