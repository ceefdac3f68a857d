#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringConverter>

namespace core {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One complete HTTP answer.
struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    // The first header of that name (names compare without regard to case), or empty.
    QByteArray header(const QByteArray& name) const;
    // The body decoded by the character set that the content type names; UTF-8 when it
    // names none or one that is not known.
    QString bodyText() const;
    // The same text as UTF-8: the bytes as they came when they are valid UTF-8 already (a
    // leading byte order mark dropped), so that a large answer is not decoded and encoded
    // again on its way to the JSON reader.
    QByteArray bodyUtf8() const;

private:
    QStringConverter::Encoding bodyEncoding() const;
};

} // namespace core
