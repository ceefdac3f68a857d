/*
 * Sets the application's names, its desktop file name and its window icon.
 */
#include "application_identity.h"

#include <QGuiApplication>
#include <QIcon>

void describeApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Draviks"));
    QGuiApplication::setOrganizationName(QStringLiteral("Dravik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.dravik.draviks"));
    QIcon icon;
    // One PNG is added per size from the Qt resources, so the shell can pick the closest; size 48,
    // for example, gives the 48x48 file.
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/com.dravik.draviks.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
}
