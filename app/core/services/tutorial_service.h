#pragma once

#include <QCoro/QCoroTask>

namespace core {

// Whether the owner tutorial was completed on this computer (preferences
// "owner_tutorial_completed").
class TutorialService {
public:
    TutorialService() = delete;

    static QCoro::Task<bool> isOwnerTutorialCompleted();
    static QCoro::Task<bool> shouldShowOwnerTutorial();
    static QCoro::Task<> setOwnerTutorialCompleted(bool completed);
    static QCoro::Task<> resetOwnerTutorial();
};

} // namespace core
