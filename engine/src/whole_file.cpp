/*
 * Replaces a file's contents through QSaveFile, which writes to a temporary file and renames it
 * over the target only on commit, so any failure leaves the old file in place. Returns nullopt on
 * success, or an error text naming the path.
 */
#include "engine/whole_file.h"

#include <QSaveFile>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<QString> replaceWholeFile(const QString& path, const QByteArray& bytes,
                                        QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    const auto failure = [&](const QString& reason) {
        file.cancelWriting();
        return std::optional<QString>(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    };
    // Unbuffered makes write hand the bytes straight to the descriptor, so the fsync below covers
    // all of them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    if (!file.setPermissions(permissions))
        return failure(file.errorString());
    if (file.write(bytes) != bytes.size())
        return failure(file.errorString());
    // Space that a file system reserves lazily runs out at the flush, not at the write.
    if (::fsync(file.handle()) != 0)
        return failure(QString::fromLocal8Bit(std::strerror(errno)));
    // Commit failure goes around the failure lambda because cancelWriting only applies before a
    // commit.
    if (!file.commit())
        return std::optional<QString>(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return std::nullopt;
}

} // namespace engine
