/*
 * Gives the libsecret function table and the store's schema, each built once and shared by the
 * whole process, and turns a GError into its message text.
 */
#include "lib_secret.h"

namespace host {

const LibSecret& libSecret()
{
    static const LibSecret functions;
    return functions;
}

const SecretSchema* secureStoreSchema()
{
    // The attribute list ends at the entry with a null name; the fields after the flags are left
    // unset.
    static const SecretSchema value = {
        "cloud.dravik.Draviks.SecureStore",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &value;
}

QString messageOf(GError* error)
{
    // A null error gives a fixed message, and nothing is freed.
    const QString message = QString::fromUtf8(error ? error->message : "unknown error");
    if (error)
        g_error_free(error);
    return message;
}

} // namespace host
