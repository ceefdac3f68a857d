#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace engine {

// Replaces the file at `path` with `bytes`, whole or not at all: the old file stays byte for
// byte unless every byte of the new one reached the disk. Buffered writes through QSaveFile
// report a full disk only at commit, where Qt 6.4 renames the short file over the old one all
// the same; so the bytes go out unbuffered and are flushed to disk before the rename.
// The result is why the file could not be written, if it could not.
std::optional<QString> replaceWholeFile(const QString& path, const QByteArray& bytes,
                                        QFileDevice::Permissions permissions);

} // namespace engine
