#include "secret_reads.h"

#include <QHash>

#include <vector>

namespace host {

namespace {

// One key's search and what it found: the path of the item that keeps its value, empty when
// there is none, and whether the item is locked. Of several, an unlocked one comes first, as
// libsecret's own lookup picks.
struct Search {
    const LibSecret* secret = nullptr;
    QByteArray path;
    bool locked = false;
    bool done = false;
    GError* error = nullptr;
};

void searched(GObject* service, GAsyncResult* result, gpointer data)
{
    auto* search = static_cast<Search*>(data);
    gchar** unlocked = nullptr;
    gchar** locked = nullptr;
    search->secret->secret_service_search_for_dbus_paths_finish(reinterpret_cast<SecretService*>(service), result,
                                                                &unlocked, &locked, &search->error);
    if (unlocked && unlocked[0]) {
        search->path = unlocked[0];
    } else if (locked && locked[0]) {
        search->path = locked[0];
        search->locked = true;
    }
    g_strfreev(unlocked);
    g_strfreev(locked);
    search->done = true;
}

// The secrets of the items that the last searches found, asked for beside the new searches.
// What it brings is used only where the new search found the same item.
struct Fetch {
    const LibSecret* secret = nullptr;
    GHashTable* secrets = nullptr;
    bool done = false;
};

void fetched(GObject* service, GAsyncResult* result, gpointer data)
{
    auto* fetch = static_cast<Fetch*>(data);
    GError* error = nullptr;
    fetch->secrets = fetch->secret->secret_service_get_secrets_for_dbus_paths_finish(
        reinterpret_cast<SecretService*>(service), result, &error);
    // A failed guess costs only the round trip that reads the found items.
    if (error)
        g_error_free(error);
    fetch->done = true;
}

// The path of the item each key was last found at: where to look, never what is there. Used
// only on the store's one worker thread.
QHash<QByteArray, QByteArray>& lastFoundPaths()
{
    static QHash<QByteArray, QByteArray> paths;
    return paths;
}

// The paths found, as the null-terminated list libsecret takes; the searches must outlive it.
std::vector<const gchar*> pathsOf(const std::vector<Search>& searches, bool lockedOnly)
{
    std::vector<const gchar*> paths;
    for (const Search& search : searches) {
        if (!search.path.isEmpty() && (search.locked || !lockedOnly))
            paths.push_back(search.path.constData());
    }
    paths.push_back(nullptr);
    return paths;
}

// Searches for every key at once and, in the same round trip, fetches the secrets at the
// paths the keys were last found at (guessed: null-terminated, empty when none); waits for
// all the answers on a loop of this thread's own.
std::vector<Search> searchAll(const LibSecret& secret, SecretService* service, const QList<QByteArray>& keys,
                              const std::vector<const gchar*>& guessed, Fetch& fetch)
{
    std::vector<Search> searches(std::size_t(keys.size()));
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    for (qsizetype at = 0; at < keys.size(); ++at) {
        Search& search = searches[std::size_t(at)];
        search.secret = &secret;
        GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(attributes, const_cast<char*>("key"), const_cast<char*>(keys.at(at).constData()));
        secret.secret_service_search_for_dbus_paths(service, secureStoreSchema(), attributes, nullptr, searched,
                                                    &search);
        g_hash_table_unref(attributes);
    }
    fetch.secret = &secret;
    fetch.done = guessed.size() <= 1;
    if (!fetch.done) {
        secret.secret_service_get_secrets_for_dbus_paths(service, const_cast<const gchar**>(guessed.data()), nullptr,
                                                         fetched, &fetch);
    }
    for (const Search& search : searches) {
        while (!search.done)
            g_main_context_iteration(context, TRUE);
    }
    while (!fetch.done)
        g_main_context_iteration(context, TRUE);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return searches;
}

// The paths the keys were last found at, null-terminated; known must outlive the list.
std::vector<const gchar*> guessedPaths(const QList<QByteArray>& keys, const QHash<QByteArray, QByteArray>& known)
{
    std::vector<const gchar*> paths;
    for (const QByteArray& key : keys) {
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            paths.push_back(found->constData());
    }
    paths.push_back(nullptr);
    return paths;
}

// Whether the fetch beside the searches brought every secret they found: each found item
// unlocked, where the key was last found, and among the fetched secrets.
bool fetchedAllFound(const std::vector<Search>& searches, const QList<QByteArray>& keys,
                     const QHash<QByteArray, QByteArray>& guessedAt, GHashTable* secrets)
{
    for (std::size_t at = 0; at < searches.size(); ++at) {
        const Search& search = searches[at];
        if (search.path.isEmpty())
            continue;
        if (search.locked || !secrets || guessedAt.value(keys.at(qsizetype(at))) != search.path ||
            !g_hash_table_lookup(secrets, search.path.constData()))
            return false;
    }
    return true;
}

} // namespace

SecretReads readSecrets(const LibSecret& secret, const QList<QByteArray>& keys)
{
    GError* error = nullptr;
    SecretService* service = secret.secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service)
        return {{}, messageOf(error)};
    // A copy: the remembered paths are brought up to date before the guesses are checked.
    const QHash<QByteArray, QByteArray> guessedAt = lastFoundPaths();
    Fetch fetch;
    std::vector<Search> searches = searchAll(secret, service, keys, guessedPaths(keys, guessedAt), fetch);
    for (Search& search : searches) {
        if (search.error && !error)
            error = std::exchange(search.error, nullptr);
        else if (search.error)
            g_error_free(std::exchange(search.error, nullptr));
    }
    for (std::size_t at = 0; !error && at < searches.size(); ++at) {
        const QByteArray& key = keys.at(qsizetype(at));
        if (searches[at].path.isEmpty())
            lastFoundPaths().remove(key);
        else
            lastFoundPaths().insert(key, searches[at].path);
    }
    GHashTable* secrets = nullptr;
    if (!error && fetchedAllFound(searches, keys, guessedAt, fetch.secrets)) {
        secrets = std::exchange(fetch.secrets, nullptr);
    } else if (!error) {
        // A locked item is unlocked first, as a lookup does (the Secret Service may prompt).
        std::vector<const gchar*> locked = pathsOf(searches, true);
        if (locked.size() > 1)
            secret.secret_service_unlock_dbus_paths_sync(service, locked.data(), nullptr, nullptr, &error);
        std::vector<const gchar*> found = pathsOf(searches, false);
        if (!error && found.size() > 1)
            secrets = secret.secret_service_get_secrets_for_dbus_paths_sync(service, found.data(), nullptr, &error);
    }
    if (fetch.secrets)
        g_hash_table_unref(fetch.secrets);
    SecretReads reads;
    if (error) {
        reads.failure = messageOf(error);
    } else {
        for (const Search& search : searches) {
            auto* value = secrets && !search.path.isEmpty()
                              ? static_cast<SecretValue*>(g_hash_table_lookup(secrets, search.path.constData()))
                              : nullptr;
            const gchar* text = value ? secret.secret_value_get_text(value) : nullptr;
            reads.values.append(text ? QCborValue(QString::fromUtf8(text)) : QCborValue(QCborValue::Null));
        }
    }
    if (secrets)
        g_hash_table_unref(secrets);
    secret.g_object_unref(service);
    return reads;
}

} // namespace host
