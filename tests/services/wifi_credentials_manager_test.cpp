/*
 * Tests WiFiCredentialsManager, which keeps credentials in the secure store as two entries. One is
 * a base64 AES key; the other is a JSON record with the base64 cipher text, nonce and GCM tag of
 * the credentials' JSON text. The fixture reads and writes these entries directly, so tests can
 * open records, reseal any plaintext or damage entries. Every damaged, missing or unreadable case
 * must read as nullopt or false.
 */
#include "await_task.h"
#include "fake_platform/fake_platform.h"

#include "core/services/aes_gcm.h"
#include "core/services/wifi_credentials_manager.h"
#include "core/utils/json_parse.h"

#include <gtest/gtest.h>

using namespace core;
using testsupport::awaitTask;

namespace {

// Entry names the manager uses, reached here directly.
const QString kKeyEntry = QStringLiteral("wifi_encryption_key");
const QString kRecordEntry = QStringLiteral("wifi_credentials");

// The non-ASCII SSID and the milliseconds in savedAt make the equality checks cover how both
// survive the round trip.
WiFiCredentials homeNetwork()
{
    WiFiCredentials credentials;
    credentials.ssid = QStringLiteral("Heimnetz Süd");
    credentials.password = QStringLiteral("correct horse battery staple");
    credentials.nickname = QStringLiteral("home");
    credentials.savedAt = QDateTime::fromString(QStringLiteral("2024-05-01T10:20:30.123Z"), Qt::ISODateWithMs);
    credentials.is24GHz = true;
    return credentials;
}

// Takes std::string so that JSON string values convert to it directly.
QByteArray fromBase64(const std::string& text) { return QByteArray::fromBase64(QByteArray::fromStdString(text)); }

class WiFiCredentialsStore : public ::testing::Test {
protected:
    nlohmann::ordered_json storedRecord() const
    {
        return parseJson(platform.secureStore.value(kRecordEntry).value_or(QString()).toStdString());
    }
    // Dereferences the key entry, so it is used only after a save created it.
    QByteArray storedKey() const { return fromBase64(platform.secureStore.value(kKeyEntry)->toStdString()); }

    // The stored record opened with the stored key, as the JSON text that was encrypted.
    std::optional<QByteArray> openStored() const
    {
        const auto record = storedRecord();
        return aes_gcm::open(storedKey(), fromBase64(record["nonce"]),
                             {fromBase64(record["cipherText"]), fromBase64(record["mac"])});
    }

    // Encrypts any plaintext as a record under the stored key, as another writer would.
    void storeRecordOf(const QByteArray& plainText)
    {
        // A fresh random nonce of the manager's size. Fields are written in the order the manager
        // writes them.
        const QByteArray nonce = aes_gcm::randomBytes(aes_gcm::kNonceBytes);
        const aes_gcm::Sealed sealed = aes_gcm::seal(storedKey(), nonce, plainText);
        nlohmann::ordered_json record;
        record["cipherText"] = sealed.cipherText.toBase64().toStdString();
        record["nonce"] = nonce.toBase64().toStdString();
        record["mac"] = sealed.tag.toBase64().toStdString();
        platform.secureStore.setValue(kRecordEntry, QString::fromStdString(record.dump()));
    }

    // platform is declared first, so it is built before the manager and destroyed after it.
    testsupport::FakePlatform platform;
    WiFiCredentialsManager manager;
};

TEST_F(WiFiCredentialsStore, SavesAnEncryptedRecordThatReadsBack)
{
    const WiFiCredentials credentials = homeNetwork();
    ASSERT_TRUE(awaitTask(manager.saveCredentials(credentials)));

    const QString keyText = *platform.secureStore.value(kKeyEntry);
    // 32 bytes in base64 take 44 characters: ten 3-byte groups give 40, and the last 2 bytes give
    // 4 more, including one pad sign.
    EXPECT_EQ(keyText.size(), 44);
    EXPECT_TRUE(keyText.endsWith(QLatin1Char('=')));
    EXPECT_EQ(storedKey().size(), 32);

    const auto record = storedRecord();
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items())
        keys.push_back(key);
    // ordered_json keeps stored order, so the manager must write cipherText, nonce and mac in that
    // sequence.
    EXPECT_EQ(keys, (std::vector<std::string>{"cipherText", "nonce", "mac"}));
    EXPECT_EQ(fromBase64(record["nonce"]).size(), 12);
    EXPECT_EQ(fromBase64(record["mac"]).size(), 16);
    EXPECT_FALSE(platform.secureStore.value(kRecordEntry)->contains(QStringLiteral("horse")));

    // The plaintext is the record's JSON text, byte for byte.
    const std::optional<QByteArray> plainText = openStored();
    ASSERT_TRUE(plainText);
    EXPECT_EQ(*plainText, QByteArray::fromStdString(credentials.toJson().dump()));
    // GCM adds no padding, so the cipher text is exactly as long as the plaintext.
    EXPECT_EQ(fromBase64(record["cipherText"]).size(), plainText->size());

    EXPECT_EQ(awaitTask(manager.getCredentials()), credentials);
    EXPECT_TRUE(awaitTask(manager.hasStoredCredentials()));
    // Another instance shares the entries.
    EXPECT_EQ(awaitTask(WiFiCredentialsManager().getCredentials()), credentials);
}

TEST_F(WiFiCredentialsStore, ASecondSaveReplacesTheRecordAndKeepsTheKey)
{
    ASSERT_TRUE(awaitTask(manager.saveCredentials(homeNetwork())));
    const QString firstKey = *platform.secureStore.value(kKeyEntry);
    const std::string firstNonce = storedRecord()["nonce"];

    WiFiCredentials office = homeNetwork();
    office.ssid = QStringLiteral("Office");
    office.nickname.reset();
    office.is24GHz = false;
    ASSERT_TRUE(awaitTask(manager.saveCredentials(office)));

    EXPECT_EQ(*platform.secureStore.value(kKeyEntry), firstKey);
    // The key is made once and reused across saves.
    EXPECT_NE(storedRecord()["nonce"], firstNonce) << "every save draws a fresh nonce";
    EXPECT_EQ(awaitTask(manager.getCredentials()), office);
}

TEST_F(WiFiCredentialsStore, AChangedTagReadsAsNothing)
{
    ASSERT_TRUE(awaitTask(manager.saveCredentials(homeNetwork())));
    auto record = storedRecord();
    QByteArray tag = fromBase64(record["mac"]);
    // Flipping one tag bit must stop the record opening; the damaged entry stays in place.
    tag[0] = char(tag[0] ^ 0x01);
    record["mac"] = tag.toBase64().toStdString();
    platform.secureStore.setValue(kRecordEntry, QString::fromStdString(record.dump()));

    EXPECT_EQ(awaitTask(manager.getCredentials()), std::nullopt);
    EXPECT_FALSE(awaitTask(manager.hasStoredCredentials()));
    EXPECT_TRUE(platform.secureStore.value(kRecordEntry)) << "a damaged record is left in place";
}

TEST_F(WiFiCredentialsStore, WithoutTheKeyTheRecordReadsAsNothing)
{
    ASSERT_TRUE(awaitTask(manager.saveCredentials(homeNetwork())));
    platform.secureStore.remove(kKeyEntry);
    EXPECT_EQ(awaitTask(manager.getCredentials()), std::nullopt);
    EXPECT_FALSE(awaitTask(manager.hasStoredCredentials()));
}

TEST_F(WiFiCredentialsStore, ReadsRecordsByTheFieldRules)
{
    ASSERT_TRUE(awaitTask(manager.saveCredentials(homeNetwork())));

    // A null nickname and a missing is24GHz are accepted, and is24GHz then reads false. A record
    // lacking nickname and savedAt reads as nothing, as do non-JSON text and bytes that are not
    // JSON text.
    storeRecordOf(R"({"ssid":"Cafe","password":"pw","nickname":null,"savedAt":"2024-05-01T10:20:30.123Z"})");
    const auto withoutBand = awaitTask(manager.getCredentials());
    ASSERT_TRUE(withoutBand);
    EXPECT_FALSE(withoutBand->is24GHz);
    EXPECT_EQ(withoutBand->ssid, QStringLiteral("Cafe"));

    storeRecordOf(R"({"ssid":"Cafe","password":"pw"})");
    EXPECT_EQ(awaitTask(manager.getCredentials()), std::nullopt);
    storeRecordOf("not json");
    EXPECT_EQ(awaitTask(manager.getCredentials()), std::nullopt);
    storeRecordOf("\xff\xfe");
    EXPECT_EQ(awaitTask(manager.getCredentials()), std::nullopt);
}

TEST_F(WiFiCredentialsStore, MalformedEntriesReadAsNothing)
{
    ASSERT_TRUE(awaitTask(manager.saveCredentials(homeNetwork())));
    const QString goodRecord = *platform.secureStore.value(kRecordEntry);
    // Truncated JSON, an array, a non-string field and cipher text outside the base64 alphabet
    // each read as nothing.
    for (const QString& record :
         {QStringLiteral("{"), QStringLiteral("[]"), QStringLiteral(R"({"cipherText":1,"nonce":"","mac":""})"),
          QStringLiteral(R"({"cipherText":"@@","nonce":"AAAA","mac":"AAAA"})")}) {
        platform.secureStore.setValue(kRecordEntry, record);
        EXPECT_EQ(awaitTask(manager.getCredentials()), std::nullopt) << record.toStdString();
    }
    platform.secureStore.setValue(kRecordEntry, goodRecord);
    platform.secureStore.setValue(kKeyEntry, QStringLiteral("c2hvcnQ="));
    EXPECT_EQ(awaitTask(manager.getCredentials()), std::nullopt) << "a key of the wrong length";
    // While that key is stored, saving also returns false.
    EXPECT_FALSE(awaitTask(manager.saveCredentials(homeNetwork())));
}

TEST_F(WiFiCredentialsStore, AFailingStoreGivesFalseAndNothing)
{
    // With the store failing, saving gives false and reads give nothing, yet both permission calls
    // still report true.
    platform.secureStore.failWith(testsupport::FakeFailure{QStringLiteral("locked"), QStringLiteral("keyring locked")});
    EXPECT_FALSE(awaitTask(manager.saveCredentials(homeNetwork())));
    EXPECT_EQ(awaitTask(manager.getCredentials()), std::nullopt);
    EXPECT_FALSE(awaitTask(manager.hasStoredCredentials()));
    EXPECT_TRUE(manager.hasPermission());
    EXPECT_TRUE(manager.requestPermission());
}

TEST_F(WiFiCredentialsStore, NothingStoredReadsAsNothing)
{
    EXPECT_EQ(awaitTask(manager.getCredentials()), std::nullopt);
    EXPECT_FALSE(awaitTask(manager.hasStoredCredentials()));
}

} // namespace
