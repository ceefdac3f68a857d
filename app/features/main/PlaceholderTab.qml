import QtQuick
import Draviks.Material

// A tab whose screen comes with a later feature: its title over an empty page.
Item {
    property string tabTitle: ""

    TopAppBar {
        objectName: "placeholderTab.title"
        width: parent.width
        title: parent.tabTitle
        automaticallyImplyLeading: false
    }
}
