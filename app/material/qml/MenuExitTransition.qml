import QtQuick

// How a menu closes: it fades out.
Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }
