.pragma library

// The colours of the cards' status tones; "primary" follows the theme.
function toneColor(tone, primary) {
    switch (tone) {
    case "green": return "#4CAF50"
    case "grey": return "#9E9E9E"
    case "red": return "#F44336"
    case "orange": return "#FF9800"
    default: return primary
    }
}
