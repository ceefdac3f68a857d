/*
 * Applies the delegate's policy: the application quits when its last window closes.
 */
#include "app_delegate.h"

AppDelegate::AppDelegate(QGuiApplication& application)
{
    application.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}
