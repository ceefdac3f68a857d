#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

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
};

} // namespace core
