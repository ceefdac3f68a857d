#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

namespace provisioning {

// Where the protocol's console lines go. The client and the transport print to standard output;
// tests of the readers collect the lines instead.
using LineSink = std::function<void(const QString& line)>;

// Writes one line to standard output and flushes it, so that lines keep their order with
// everything else the process prints.
void printLine(const QString& line);

// The exception's message as text for a console line.
QString errorText(const std::exception& error);

// The bytes as two lower-case hex digits each, joined by the separator.
QString hexText(const QByteArray& bytes, QChar separator = QLatin1Char(' '));

// Diagnostic dump of a request or reply: its length, and its bytes as hex, decimal and
// printable text. Never call it with bytes that carry a secret.
void dumpBytes(const QString& prefix, const QString& label, const QByteArray& bytes);

} // namespace provisioning
