/*
 * Formats protocol bytes and errors as console lines and writes them to standard output.
 */
#include "provisioning/console.h"

#include <QStringList>

#include <cstdio>

namespace provisioning {

void printLine(const QString& line)
{
    const QByteArray text = line.toUtf8();
    // Writes the UTF-8 bytes by length rather than as a C string, so a line with an embedded NUL
    // is still written whole.
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

QString hexText(const QByteArray& bytes, QChar separator)
{
    QStringList parts;
    parts.reserve(bytes.size());
    for (const char byte : bytes)
        parts.append(QStringLiteral("%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0')));
    return parts.join(separator);
}

void dumpBytes(const QString& prefix, const QString& label, const QByteArray& bytes)
{
    QStringList decimal;
    QString printable;
    for (const char byte : bytes) {
        const auto value = static_cast<uchar>(byte);
        decimal.append(QString::number(value));
        // Only printable ASCII, 0x20 up to 0x7e, shows as itself; every other byte shows as a dot.
        printable.append(value >= 0x20 && value < 0x7f ? QChar(value) : QLatin1Char('.'));
    }
    printLine(QStringLiteral("%1 %2 (%3 bytes)").arg(prefix, label).arg(bytes.size()));
    printLine(QStringLiteral("%1   hex: %2").arg(prefix, hexText(bytes)));
    printLine(QStringLiteral("%1   dec: %2").arg(prefix, decimal.join(QLatin1Char(' '))));
    printLine(QStringLiteral("%1   text: %2").arg(prefix, printable));
}

} // namespace provisioning
