#pragma once

#include "features/app/screen_state.h"
#include "features/splash/clock.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace splash {

// The splash screen: types the product name letter by letter (then cycles up to two dots),
// points the REST client at the effective server URL, looks whether a session is stored and,
// 2.5 s after it appeared at the earliest, replaces itself by the role's screen or by
// sign-in. Any failure on the way leads to sign-in at once, except a damaged settings file,
// for which it offers to start with fresh settings first.
class SplashScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString shownText READ shownText NOTIFY changed)
    Q_PROPERTY(bool typingComplete READ typingComplete NOTIFY changed)
    Q_PROPERTY(bool cursorVisible READ cursorVisible NOTIFY changed)
    Q_PROPERTY(int dotCount READ dotCount NOTIFY changed)
    Q_PROPERTY(QString dots READ dots NOTIFY changed)
public:
    static constexpr std::chrono::milliseconds kMinimumShown{2000};
    static constexpr std::chrono::milliseconds kTypingPoll{100};
    static constexpr std::chrono::milliseconds kFinalPause{500};
    static constexpr std::chrono::milliseconds kBlinkInterval{500};
    static constexpr std::chrono::milliseconds kDotInterval{500};

    explicit SplashScreenState(QObject* parent = nullptr);

    QString shownText() const { return shownText_; }
    bool typingComplete() const { return typingComplete_; }
    bool cursorVisible() const { return cursorVisible_; }
    int dotCount() const { return dotCount_; }
    QString dots() const { return QString(dotCount_, QLatin1Char('.')); }

    // Whether the blink and dot timers run.
    bool cursorTimerRunning() const { return cursorTimer_ != nullptr; }
    bool dotTimerRunning() const { return dotTimer_ != nullptr; }

signals:
    void changed();

private:
    void initState() override;
    void dispose() override;

    QCoro::Task<> _checkInitialRoute();
    QCoro::Task<> _checkAuthentication();
    // A damaged settings file: says so and offers fresh settings, which move the file aside
    // and run the route check again; declined, the file stays and sign-in follows.
    QCoro::Task<> _offerFreshSettings();
    QCoro::Task<> _typeNextCharacter();
    void _startDotAnimation();

    Clock& clock_;
    const QString word_ = QStringLiteral("Draviks");
    QString shownText_;
    int typingIndex_ = 0;
    bool typingComplete_ = false;
    bool cursorVisible_ = true;
    int dotCount_ = 0;
    std::unique_ptr<Clock::Ticker> cursorTimer_;
    std::unique_ptr<Clock::Ticker> dotTimer_;
    QDateTime startTime_;
};

} // namespace splash
