#pragma once

#include "engine/library_function.h"

#include <QString>

// libsecret's headers use "signals" as a name, which Qt defines as a keyword.
#undef signals
// The calls on item paths (a search, then one fetch of several secrets) are in libsecret's
// "subject to change" part, unchanged since libsecret 0.7.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

namespace host {

// libsecret's functions that the secure store calls. The library, with GIO beneath it, is
// loaded on the first call: loading it at start-up held up the first frame by several
// milliseconds.
struct LibSecret {
    QLibrary library{QStringLiteral("secret-1"), 0};
    DRAVIKS_LIBRARY_FUNCTION(secret_password_store_sync);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_clear_sync);
    DRAVIKS_LIBRARY_FUNCTION(secret_service_get_sync);
    DRAVIKS_LIBRARY_FUNCTION(secret_service_search_for_dbus_paths);
    DRAVIKS_LIBRARY_FUNCTION(secret_service_search_for_dbus_paths_finish);
    DRAVIKS_LIBRARY_FUNCTION(secret_service_unlock_dbus_paths_sync);
    DRAVIKS_LIBRARY_FUNCTION(secret_service_get_secrets_for_dbus_paths);
    DRAVIKS_LIBRARY_FUNCTION(secret_service_get_secrets_for_dbus_paths_finish);
    DRAVIKS_LIBRARY_FUNCTION(secret_service_get_secrets_for_dbus_paths_sync);
    DRAVIKS_LIBRARY_FUNCTION(secret_value_get_text);
    // GObject's, found through libsecret, which depends on it.
    DRAVIKS_LIBRARY_FUNCTION(g_object_unref);
};

// Throws std::runtime_error when libsecret cannot be loaded; the next call tries again.
const LibSecret& libSecret();

// The store's entries: one text under the attribute "key".
const SecretSchema* secureStoreSchema();

// The error's message, freeing it.
QString messageOf(GError* error);

} // namespace host
