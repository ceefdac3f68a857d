import QtQuick
import Draviks.Material

// A plain page for the navigation tests.
Rectangle {
    property string title: ""
    color: Theme.surface
}
