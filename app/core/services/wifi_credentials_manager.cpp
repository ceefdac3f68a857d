/*
 * Keeps one Wi-Fi credentials record in the secure store, sealed with AES-GCM under a random key
 * that lives base64-encoded in a second entry. save creates the key on first use, turns the
 * credentials into JSON, seals them with a fresh nonce, and writes a JSON record of base64
 * cipherText, nonce and mac. read reverses those steps, and any failure becomes nothing. hasStored
 * checks that both entries exist and then does a full read. remove deletes only the record,
 * leaving the key for later saves. The manager's methods just forward to these free functions.
 */
#include "core/services/wifi_credentials_manager.h"

#include "core/services/aes_gcm.h"
#include "core/utils/json_parse.h"
#include "core/utils/json_reader.h"
#include "platform/secure_store.h"

#include <QStringDecoder>

namespace core {

namespace {

const QString kKeyEntry = QStringLiteral("wifi_encryption_key");
const QString kRecordEntry = QStringLiteral("wifi_credentials");

using Json = nlohmann::ordered_json;

QByteArray decodeBase64(const QString& text)
{
    // Any character outside the base64 alphabet aborts the decode; a non-Latin-1 character becomes
    // '?' and is rejected the same way.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::runtime_error("Invalid base64 text");
    return *decoded;
}

QString encodeBase64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

QString recordText(const aes_gcm::Sealed& sealed, const QByteArray& nonce)
{
    Json record = Json::object();
    record["cipherText"] = encodeBase64(sealed.cipherText).toStdString();
    record["nonce"] = encodeBase64(nonce).toStdString();
    record["mac"] = encodeBase64(sealed.tag).toStdString();
    return QString::fromStdString(record.dump());
}

QByteArray sealedRecord(const QByteArray& key, const WiFiCredentials& credentials)
{
    const QByteArray plainText = QByteArray::fromStdString(credentials.toJson().dump());
    // Each save draws a new nonce, since GCM must never reuse a nonce under one key.
    const QByteArray nonce = aes_gcm::randomBytes(aes_gcm::kNonceBytes);
    return recordText(aes_gcm::seal(key, nonce, plainText), nonce).toUtf8();
}

// Raises on anything that does not read back as a record.
WiFiCredentials openRecord(const QByteArray& key, const QString& record)
{
    const Json parsed = parseJson(record.toStdString());
    const Json& object = json::requireObject(parsed);
    const aes_gcm::Sealed sealed{decodeBase64(json::requireText(object, "cipherText")),
                                 decodeBase64(json::requireText(object, "mac"))};
    const auto plainText = aes_gcm::open(key, decodeBase64(json::requireText(object, "nonce")), sealed);
    // An empty result means the tag did not verify: a different key, or a record that was changed.
    if (!plainText)
        throw std::runtime_error("The Wi-Fi record does not authenticate");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(*plainText);
    // The decoder flags bad bytes rather than letting replacement characters reach the JSON
    // parser.
    if (utf8.hasError())
        throw std::runtime_error("The Wi-Fi record is not UTF-8");
    const Json credentials = parseJson(text.toStdString());
    return WiFiCredentials::fromJson(json::requireObject(credentials));
}

QCoro::Task<bool> save(WiFiCredentials credentials)
{
    try {
        const platform::SecureStore store;
        std::optional<QString> keyText = co_await store.read(kKeyEntry);
        if (!keyText) {
            keyText = encodeBase64(aes_gcm::randomBytes(aes_gcm::kKeyBytes));
            // The key is written before any record is sealed with it; if this write throws, save
            // returns false and no record is written.
            co_await store.write(kKeyEntry, *keyText);
        }
        const QByteArray record = sealedRecord(decodeBase64(*keyText), credentials);
        co_await store.write(kRecordEntry, QString::fromUtf8(record));
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<std::optional<WiFiCredentials>> read()
{
    try {
        const platform::SecureStore store;
        const std::optional<QString> keyText = co_await store.read(kKeyEntry);
        // Without the key no record can be opened, so a record left alone reads as nothing.
        if (!keyText)
            co_return std::nullopt;
        const std::optional<QString> record = co_await store.read(kRecordEntry);
        if (!record)
            co_return std::nullopt;
        co_return openRecord(decodeBase64(*keyText), *record);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> hasStored()
{
    try {
        const platform::SecureStore store;
        const std::optional<QString> record = co_await store.read(kRecordEntry);
        if (!record)
            co_return false;
        const std::optional<QString> key = co_await store.read(kKeyEntry);
        if (!key)
            co_return false;
    } catch (const std::exception&) {
        co_return false;
    }
    // Both entries exist, but only a full read shows that the record opens, so a damaged record
    // gives false; read() catches its own failures.
    const std::optional<WiFiCredentials> credentials = co_await read();
    co_return credentials.has_value();
}

QCoro::Task<bool> remove()
{
    try {
        const platform::SecureStore store;
        // The key entry stays, so the next save seals under the same key.
        co_await store.remove(kRecordEntry);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

} // namespace

// The operations use no member, so an instance may go away while one of them waits. The
// store needs no permission here, so none is asked for.
QCoro::Task<bool> WiFiCredentialsManager::saveCredentials(WiFiCredentials credentials) const
{
    // Each free function gets everything by value and never touches this, which is what lets the
    // instance go away meanwhile.
    return save(std::move(credentials));
}

QCoro::Task<std::optional<WiFiCredentials>> WiFiCredentialsManager::getCredentials() const { return read(); }

QCoro::Task<bool> WiFiCredentialsManager::hasStoredCredentials() const { return hasStored(); }

QCoro::Task<bool> WiFiCredentialsManager::deleteCredentials() const { return remove(); }

} // namespace core
