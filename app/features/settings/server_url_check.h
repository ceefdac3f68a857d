#pragma once

#include <QString>

namespace settings {

// The server-setup field's check: the message to show, or an empty text when the URL is
// accepted. A URL is accepted when the trimmed text, or it with "https://" or "http://" in
// front, is a valid URL with a host.
QString checkServerUrl(const QString& text);

} // namespace settings
