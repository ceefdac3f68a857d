/*
 * Prepares host-side state before an App run. It writes a preferences file naming the server under
 * $XDG_DATA_HOME. It deletes keyring entries by driving the real SecureStorePlugin through a
 * private messenger pair, the same way App would.
 */
#include "host_session.h"

#include "secure_store_plugin.h"

#include "engine/binary_messenger.h"
#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QTest>

namespace testsupport {

bool storeServerUrl(const QString& url)
{
    const QString folder = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Dravik/Draviks"));
    QDir().mkpath(folder);
    // WriteOnly truncates, so any earlier preferences are replaced by this single entry.
    QFile file(QDir(folder).filePath(QStringLiteral("preferences.json")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"({"server_url": "%1"})").arg(url).toUtf8());
    return true;
}

bool forgetStoredSession() { return forgetStoredEntry(QStringLiteral("auth_token")); }

bool forgetStoredEntry(const QString& key)
{
    engine::MessengerPair pair;
    host::SecureStorePlugin plugin;
    plugin.attach(pair.host());
    bool answered = false;
    QCborMap args;
    args.insert(QStringLiteral("key"), key);
    engine::MethodChannel(pair.app(), QString::fromLatin1(engine::channels::kSecureStore))
        .invokeMethod(QStringLiteral("delete"), args, [&](engine::MethodResponse) { answered = true; });
    // Spins the event loop for up to 10 seconds. Any answer, an error included, counts as
    // answered.
    return QTest::qWaitFor([&] { return answered; }, 10000);
}

} // namespace testsupport
