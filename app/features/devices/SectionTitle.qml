import QtQuick
import Draviks.Material

// The heading of one section of a form.
StyledText {
    topPadding: 8
    textStyle: Theme.titleMedium
    color: Theme.primary
}
