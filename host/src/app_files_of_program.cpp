/*
 * Chooses where App's library and data are loaded from, preferring the bundle beside the
 * executable.
 */
#include "app_files_of_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

engine::AppFiles appFilesOfProgram()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    // Both layouts are resolved against the executable's directory; the installed layout's
    // relative places come from build-time macros.
    engine::AppFiles installed{QDir::cleanPath(programDir.filePath(QStringLiteral(DRAVIKS_INSTALLED_LIBRARY))),
                               QDir::cleanPath(programDir.filePath(QStringLiteral(DRAVIKS_INSTALLED_DATA)))};
    engine::AppFiles bundle = engine::AppFiles::inBundle(programDir.path());
    // With neither, the failure to load names the bundle's library.
    if (!QFileInfo::exists(bundle.library) && QFileInfo::exists(installed.library))
        return installed;
    return bundle;
}
