#pragma once

#include <QString>

namespace testsupport {

// Points the program's preferences under $XDG_DATA_HOME at this server; false when the file
// cannot be written.
bool storeServerUrl(const QString& url);

// A session left in the keyring would skip sign-in, or outlive the run. False when the secure
// store does not answer.
bool forgetStoredSession();
// Removes one entry of the keyring's store; false when the secure store does not answer.
bool forgetStoredEntry(const QString& key);

} // namespace testsupport
