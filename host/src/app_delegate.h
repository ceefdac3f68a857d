#pragma once

#include <QGuiApplication>

// The application object's answers to the desktop: the process ends with its last window.
// (Secure restorable state has no counterpart on Linux: there is no window restoration.)
class AppDelegate {
public:
    explicit AppDelegate(QGuiApplication& application);
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
};
