/*
 * Reads one HTTP answer: header() finds a header by name, and the body methods decode the body
 * with the character set that header("Content-Type") names. bodyEncoding() ties them together:
 * charsetOf() pulls the charset parameter out of the content type, and Qt maps that name to an
 * encoding, with UTF-8 as the fallback. bodyText() always decodes, while bodyUtf8() hands back the
 * raw bytes when no conversion is needed.
 */
#include "core/services/http_response.h"

#include <QStringDecoder>

namespace core {

namespace {

// The "charset" parameter of a content type such as "application/json; charset=utf-8".
QByteArray charsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    // Part 0 is the media type, so parameters start at 1; for "text/html; Charset=\"ISO-8859-1\""
    // the name lowers to "charset" and the quotes are stripped, giving ISO-8859-1.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals > 0 && parameter.left(equals).trimmed().toLower() == "charset") {
            QByteArray value = parameter.mid(equals + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

} // namespace

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QStringConverter::Encoding HttpResponse::bodyEncoding() const
{
    const QByteArray charset = charsetOf(header("Content-Type"));
    // Qt gives no encoding for a name it does not know, so an unknown charset also falls back to
    // UTF-8.
    const auto encoding = charset.isEmpty() ? std::nullopt : QStringConverter::encodingForName(charset.constData());
    return encoding.value_or(QStringConverter::Utf8);
}

QString HttpResponse::bodyText() const
{
    QStringDecoder decoder(bodyEncoding());
    return decoder(body);
}

QByteArray HttpResponse::bodyUtf8() const
{
    // Anything else, ill-formed bytes included, reads as the decoder reads it.
    if (bodyEncoding() != QStringConverter::Utf8 || !body.isValidUtf8())
        return bodyText().toUtf8();
    static constexpr char bom[] = "\xEF\xBB\xBF";
    // The array holds the three byte order mark bytes plus its terminating zero, and startsWith
    // matches only those three.
    return body.startsWith(bom) ? body.mid(3) : body;
}

} // namespace core
