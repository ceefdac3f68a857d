#pragma once

#include "core/providers/provider_scope.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QUrl>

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

    // The page takes this screen's place in the stack.
    void replaceWith(const QUrl& page);
    // The page becomes the only one in the stack: every page below goes too.
    void replaceAllWith(const QUrl& page);
    // The page opens above this screen.
    void push(const QUrl& page);

protected:
    virtual void initState() {}
    virtual void dispose() {}

private:
    void classBegin() override {}
    void componentComplete() override;
    void checkStillShown();
    bool inStack() const;

    QPointer<material::Navigator> navigator_;
    QPointer<QQuickItem> page_;
    bool mounted_ = false;
};

} // namespace app
