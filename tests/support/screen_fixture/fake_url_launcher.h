#pragma once

#include "engine/binary_messenger.h"

#include <QSet>
#include <QStringList>

namespace testsupport {

// The URL-launching channel ("canLaunch", "launch" with {"url"}): the system "has a handler"
// for the URLs in `openable`, and a launch reports `launchSucceeds` for them.
class FakeUrlLauncher {
public:
    explicit FakeUrlLauncher(engine::BinaryMessenger& host);

    QSet<QString> openable;
    bool launchSucceeds = true;
    // "canLaunch <url>" and "launch <url>", in order.
    QStringList calls;
    // The URLs that were launched with success.
    QStringList opened;

    void reset();
};

} // namespace testsupport
