/*
 * Gives a QML page's state object its lifecycle and navigation helpers. On component completion it
 * finds its enclosing page item and the engine's navigator, marks itself mounted when both were
 * found, and calls initState. Every change of the navigator's depth rechecks whether the page is
 * still in the stack; the first time it is not, the state clears mounted and calls dispose.
 * Deferred work, sign-in offers and navigation all go through mounted checks or through the
 * navigator it found.
 */
#include "features/app/screen_state.h"

#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "features/app/app_pages.h"
#include "features/main/screen_scope.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <stdexcept>

namespace app {

namespace {

// The page is the nearest item that holds the state object.
QQuickItem* enclosingItem(QObject* object)
{
    // Starts at the parent, so the state object itself is never taken as the page.
    for (QObject* current = object ? object->parent() : nullptr; current; current = current->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(current))
            return item;
    }
    return nullptr;
}

material::Route routeTo(const QUrl& page)
{
    material::Route route;
    route.page.component = page;
    return route;
}

} // namespace

ScreenState::ScreenState(QObject* parent) : QObject(parent) {}

void ScreenState::componentComplete()
{
    page_ = enclosingItem(this);
    navigator_ = material::Navigator::of(qmlEngine(this));
    // The navigator records the page only after it has been made, so the page counts as
    // shown from here until a change of the stack leaves it out.
    mounted_ = page_ && navigator_;
    // Stack changes show up as depth changes, so each one triggers a recheck.
    if (navigator_)
        connect(navigator_, &material::Navigator::depthChanged, this, &ScreenState::checkStillShown);
    initState();
}

void ScreenState::checkStillShown()
{
    if (!mounted_ || inStack())
        return;
    // Cleared before dispose so that a later depth change cannot dispose twice.
    mounted_ = false;
    dispose();
}

bool ScreenState::inStack() const
{
    if (!navigator_ || !page_)
        return false;
    for (int i = 0; i < navigator_->depth(); ++i) {
        QQuickItem* frame = navigator_->pageItem(i);
        // The frame may be a wrapper item around the page, hence the ancestor test.
        if (frame && (frame == page_ || frame->isAncestorOf(page_)))
            return true;
    }
    return false;
}

void ScreenState::afterNextFrame(std::function<void()> work)
{
    if (!page_)
        return;
    QPointer<ScreenState> self(this);
    // The guard is checked when the work runs, not when it is queued, since the page may leave the
    // stack in between.
    std::function<void()> run = [self, work = std::move(work)] {
        if (self && self->mounted())
            work();
    };
    if (QQuickWindow* window = page_->window()) {
        afterNextFrameOf(window, std::move(run));
        return;
    }
    // A page made before it is placed in the window: the frame is the window's first after that.
    auto placed = std::make_shared<QMetaObject::Connection>();
    *placed = connect(page_, &QQuickItem::windowChanged, this, [this, placed, run](QQuickWindow* window) {
        // The shared connection is emptied on the first placement, so later window changes are
        // ignored.
        if (!window || !*placed)
            return;
        QObject::disconnect(std::exchange(*placed, {}));
        afterNextFrameOf(window, run);
    });
}

void ScreenState::afterNextFrameOf(QQuickWindow* window, std::function<void()> run)
{
    // Swapped on the render thread; the work runs on this object's, once.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(
        window, &QQuickWindow::frameSwapped, this,
        [once, run = std::move(run)] {
            // Several queued emissions may already be pending; the emptied connection lets only
            // the first of them run the work.
            if (!*once)
                return;
            QObject::disconnect(std::exchange(*once, {}));
            run();
        },
        Qt::QueuedConnection);
    // Requests a frame so that frameSwapped follows even when nothing else would redraw.
    window->update();
}

void ScreenState::preparePages(const QList<QUrl>& pages)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return;
    for (const QUrl& page : pages)
        new QQmlComponent(engine, page, QQmlComponent::Asynchronous, this);
}

material::Navigator& ScreenState::navigator() const
{
    if (!navigator_)
        throw std::logic_error("This screen is not shown by a navigator");
    return *navigator_;
}

material::Messenger& ScreenState::messenger() const
{
    // Looked up from the engine on each call rather than stored.
    material::Messenger* messenger = material::Messenger::of(qmlEngine(this));
    if (!messenger)
        throw std::logic_error("This screen has no messenger");
    return *messenger;
}

core::ProviderScope& ScreenState::providers() const { return features::providersOf(*this); }

bool ScreenState::offersSignIn(const QString& failureMessage) const
{
    return failureMessage == core::NetworkErrorHandler::authenticationRequired();
}

material::SnackBar ScreenState::withSignInOffer(material::SnackBar snackBar, const std::exception& failure)
{
    // The failure is judged by its user-friendly sentence, which offersSignIn compares with the
    // ended-session sentence.
    if (!offersSignIn(core::NetworkErrorHandler::getUserFriendlyErrorMessage(failure)))
        return snackBar;
    snackBar.actionLabel = QStringLiteral("Sign In");
    // The action may fire after the screen has left the stack, hence the pointer and mounted
    // checks.
    snackBar.onAction = [self = QPointer<ScreenState>(this)] {
        if (self && self->mounted())
            self->signInAgain();
    };
    return snackBar;
}

QCoro::Task<> ScreenState::_signInAgain()
{
    QPointer<ScreenState> self(this);
    try {
        QCoro::Task<> signOut = providers().read<core::ApiService>().logout();
        co_await std::move(signOut);
        // Checked after logout, since by then the screen may be gone or no longer mounted.
        if (!self || !mounted())
            co_return;
        replaceAllWith(pages::loginScreen());
    } catch (const std::exception& error) {
        if (self && mounted())
            messenger().showSnackBar(material::errorSnackBar(
                QStringLiteral("Logout failed: ") + core::NetworkErrorHandler::getUserFriendlyErrorMessage(error)));
    }
}

void ScreenState::replaceWith(const QUrl& page)
{
    // The new route's result is of no interest here; the task runs on by itself.
    QCoro::Task<QVariant> shown = navigator().pushReplacement(routeTo(page));
}

void ScreenState::replaceAllWith(const QUrl& page)
{
    // A predicate that is always false removes every route below the new one.
    QCoro::Task<QVariant> shown =
        navigator().pushAndRemoveUntil(routeTo(page), [](const material::Route&) { return false; });
}

void ScreenState::push(const QUrl& page) { QCoro::Task<QVariant> shown = navigator().push(routeTo(page)); }

} // namespace app

#include "moc_screen_state.cpp"
