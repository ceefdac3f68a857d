import QtQuick

// The empty state with its six parameters passed through unchanged.
ExpressiveEmptyState {
}
