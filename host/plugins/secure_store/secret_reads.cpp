#include "secret_reads.h"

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

// Searches for every key at once and waits for all the answers, on a loop of this thread's own.
std::vector<Search> searchAll(const LibSecret& secret, SecretService* service, const QList<QByteArray>& keys)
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
    for (const Search& search : searches) {
        while (!search.done)
            g_main_context_iteration(context, TRUE);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return searches;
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

} // namespace

SecretReads readSecrets(const LibSecret& secret, const QList<QByteArray>& keys)
{
    GError* error = nullptr;
    SecretService* service = secret.secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service)
        return {{}, messageOf(error)};
    std::vector<Search> searches = searchAll(secret, service, keys);
    for (Search& search : searches) {
        if (search.error && !error)
            error = std::exchange(search.error, nullptr);
        else if (search.error)
            g_error_free(search.error);
    }
    // A locked item is unlocked first, as a lookup does (the Secret Service may prompt).
    std::vector<const gchar*> locked = pathsOf(searches, true);
    if (!error && locked.size() > 1)
        secret.secret_service_unlock_dbus_paths_sync(service, locked.data(), nullptr, nullptr, &error);
    std::vector<const gchar*> found = pathsOf(searches, false);
    GHashTable* secrets = nullptr;
    if (!error && found.size() > 1)
        secrets = secret.secret_service_get_secrets_for_dbus_paths_sync(service, found.data(), nullptr, &error);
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
