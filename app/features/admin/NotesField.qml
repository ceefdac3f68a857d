import QtQuick
import Draviks.Material

// The assignment notes: the kit's multi-line field, one to three lines.
TextArea {
    maxLines: 3
}
