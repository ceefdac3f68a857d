#include "app_delegate.h"
#include "main_window.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Draviks"));
    QGuiApplication::setOrganizationName(QStringLiteral("Dravik"));
    AppDelegate delegate(application);

    MainWindow window;
    window.awakeFromNib();
    if (!window.viewController()->loaded())
        return 1;
    window.show();
    return application.exec();
}
