/*
 * Starts the program: its identity, its quit policy, then the window with its engine; exits with 1
 * when App fails to load, else runs the event loop.
 */
#include "app_delegate.h"
#include "application_identity.h"
#include "main_window.h"
#include "reader_bridge.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    keepReaderBridgeOn();
    QGuiApplication application(argc, argv);
    describeApplication();
    AppDelegate delegate(application);

    MainWindow window;
    window.awakeFromNib();
    if (!window.viewController()->loaded())
        return 1;
    window.show();
    return application.exec();
}
