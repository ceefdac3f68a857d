#pragma once

#include "core/providers/provider_scope.h"
#include "material/navigation/snack_bar.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QUrl>

#include <functional>

namespace material {
class Messenger;
class Navigator;
} // namespace material

namespace app {

// The state object of one screen, declared inside the screen's QML page. It knows whether
// its page is still shown, that is still in the navigator's stack (mounted), and which
// navigator, messenger and provided objects serve it. initState runs once the page has been
// made; dispose runs once, when the page has left the stack (the page itself may linger for
// its exit transition). After every co_await a state checks mounted() before it changes
// its view, shows a message or navigates.
class ScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
public:
    explicit ScreenState(QObject* parent = nullptr);

    bool mounted() const { return mounted_; }

    // Raise std::logic_error when the state was not made by a QML engine with a navigator
    // (or with provided objects).
    material::Navigator& navigator() const;
    material::Messenger& messenger() const;
    core::ProviderScope& providers() const;

    // The way out of an ended session, offered wherever a screen shows a failure: whether
    // the failure's sentence is that of an ended session, and signing in again, which logs
    // out (the stored session is cleared) and leaves the sign-in screen as the only page.
    Q_INVOKABLE bool offersSignIn(const QString& failureMessage) const;
    Q_INVOKABLE void signInAgain() { _signInAgain(); }
    // The snack bar of a failure, offering "Sign In" (signInAgain) when the failure is an
    // ended session. Every failure snack bar goes through it, a sheet's through the screen
    // that opened the sheet.
    material::SnackBar withSignInOffer(material::SnackBar snackBar, const std::exception& failure);

    // The page takes this screen's place in the stack.
    void replaceWith(const QUrl& page);
    // The page becomes the only one in the stack: every page below goes too.
    void replaceAllWith(const QUrl& page);
    // The page opens above this screen.
    void push(const QUrl& page);

protected:
    virtual void initState() {}
    // Logs out, then shows only the sign-in screen; a failure is shown as "Logout failed: "
    // and its sentence, and the screen stays.
    QCoro::Task<> _signInAgain();
    virtual void dispose() {}
    // Runs work once the page's window has drawn its next frame (its first once the page is
    // placed in it, when it is not yet), if this screen is still shown then.
    void afterNextFrame(std::function<void()> work);
    // Compiles the pages in the background, so that showing one later only builds it; what
    // was compiled is kept while this screen lives.
    void preparePages(const QList<QUrl>& pages);

private:
    void classBegin() override {}
    void componentComplete() override;
    void checkStillShown();
    void afterNextFrameOf(QQuickWindow* window, std::function<void()> run);
    bool inStack() const;

    QPointer<material::Navigator> navigator_;
    QPointer<QQuickItem> page_;
    bool mounted_ = false;
};

} // namespace app
