#pragma once

#include <QString>
#include <QUrl>

namespace core {

// An id as one segment of a request path: ids come from the backend and from devices, and a
// "/", "?" or "#" in one must not send the request somewhere else.
inline QString pathSegment(const QString& id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }

} // namespace core
