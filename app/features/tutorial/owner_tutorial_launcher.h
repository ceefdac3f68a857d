#pragma once

#include "features/tutorial/owner_tutorial_action.h"

#include <QCoro/QCoroTask>

#include <optional>

class QObject;

namespace tutorial {

// Decides whether the owner tour is shown, shows it over the current screen and opens what
// its call to action names. `context` is the calling screen's state object: its QML engine
// leads to the navigator, the window and the provided objects.
class OwnerTutorialLauncher {
public:
    OwnerTutorialLauncher() = delete;

    // The automatic start: only the first call of a run may show the tour, and only to an
    // owner or a user without a stored role who has not completed it.
    static QCoro::Task<std::optional<OwnerTutorialAction>> maybeLaunch(QObject* context);
    // Shows the tour whatever the role and the completed flag.
    static QCoro::Task<std::optional<OwnerTutorialAction>> replay(QObject* context);
    // Opens the action's screen and completes when it is closed. Raises core::Failure when
    // that screen is not part of this build.
    static QCoro::Task<> handleAction(QObject* context, OwnerTutorialAction action);

private:
    static QCoro::Task<std::optional<OwnerTutorialAction>> _launch(QObject* context, bool force);
    // The tour as a see-through layer over the window's pages; its result when it closes.
    static QCoro::Task<std::optional<OwnerTutorialAction>> _showTour(QObject* context);

    static bool launchedThisRun_;
};

} // namespace tutorial
