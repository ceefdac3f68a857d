import QtQuick
import Draviks.Material

NavigatorHost {
    anchors.fill: parent
}
