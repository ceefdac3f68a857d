#pragma once

#include <QDir>
#include <QString>

namespace engine {

// Where App's library and its data folder (fonts, other assets) are.
struct AppFiles {
    QString library;
    QString dataDir;

    // The bundle's layout: dir/lib/libapp.so and dir/data.
    static AppFiles inBundle(const QString& dir)
    {
        const QDir bundle(dir);
        return {bundle.filePath(QStringLiteral("lib/libapp.so")), bundle.filePath(QStringLiteral("data"))};
    }
};

} // namespace engine
