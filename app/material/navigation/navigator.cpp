/*
 * Keeps each engine's page stack and drives its QML host through invoked methods. Each push
 * records an Entry holding the route, the item the host returns and a shared Completion. The
 * pusher awaits that completion; pops complete it with a result, while replacements and removals
 * complete it too. Before attach() supplies a host, entries are stored without items and shown
 * when it arrives. An open modal takes precedence in pop and back.
 */
#include "material/navigation/navigator.h"

#include "failure/failure.h"
#include "material/navigation/messenger.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace material {

namespace {

QHash<QQmlEngine*, Navigator*>& navigators()
{
    // A function-local static, so the registry exists before any navigator registers.
    static QHash<QQmlEngine*, Navigator*> registry;
    return registry;
}

// QmlTask wants a Task of QVariant that owns everything it uses.
QCoro::Task<QVariant> awaitCompletion(std::shared_ptr<Completion> completion)
{
    // A named awaiter and value: g++ 12 frees a temporary awaiter too early across the suspension.
    Completion::Awaiter awaiter{std::move(completion)};
    QVariant result = co_await awaiter;
    co_return result;
}

// The first visible, enabled item under `item` that marks itself as its page's way back.
QQuickItem* shownBackControl(QQuickItem* item)
{
    // A hidden or disabled item prunes its whole subtree, so a back control inside a hidden
    // container is never found.
    if (!item || !item->isVisible() || !item->isEnabled())
        return nullptr;
    if (item->property("backControl").toBool())
        return item;
    const QList<QQuickItem*> children = item->childItems();
    // Depth-first in child order, so the first marked control found wins.
    for (QQuickItem* child : children) {
        if (QQuickItem* control = shownBackControl(child))
            return control;
    }
    return nullptr;
}

} // namespace

Navigator::Navigator(QQmlEngine& engine, Messenger* messenger) : engine_(engine), messenger_(messenger)
{
    registerQmlTaskType();
    navigators().insert(&engine_, this);
}

Navigator::~Navigator()
{
    // Removes the entry only if it still points to this navigator, so destroying an older
    // navigator leaves a newer one for the same engine registered.
    if (navigators().value(&engine_) == this)
        navigators().remove(&engine_);
}

Navigator* Navigator::of(QQmlEngine* engine) { return navigators().value(engine); }

Navigator* Navigator::create(QQmlEngine* engine, QJSEngine*)
{
    Navigator* navigator = of(engine);
    // A navigator must already have been constructed in C++ for this engine; otherwise qFatal ends
    // the process.
    if (!navigator)
        qFatal("No Navigator was made for this QML engine");
    // CppOwnership keeps the JS engine's garbage collector from deleting the navigator.
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}

void Navigator::setRoutes(QHash<QString, RouteFactory> routes) { factories_ = std::move(routes); }

QCoro::Task<QVariant> Navigator::push(Route route) { return awaitCompletion(show(std::move(route), depth())); }

QCoro::Task<QVariant> Navigator::push(Page page)
{
    Route route;
    route.page = std::move(page);
    return push(std::move(route));
}

QCoro::Task<QVariant> Navigator::pushNamed(QString name, QVariant arguments)
{
    const auto factory = factories_.constFind(name);
    if (factory == factories_.cend())
        throw core::Failure("Could not find a generator for route \"" + name.toStdString() + "\"");
    Route route;
    route.page = (*factory)(arguments);
    route.name = std::move(name);
    route.arguments = std::move(arguments);
    return push(std::move(route));
}

QCoro::Task<QVariant> Navigator::pushReplacement(Route route, QVariant result)
{
    // The replaced top route's awaiter gets `result` here, before show() removes its entry.
    if (!routes_.empty())
        routes_.back().completion->complete(std::move(result));
    // A keepCount of depth - 1 removes just the top route; on an empty stack the route is simply
    // pushed.
    return awaitCompletion(show(std::move(route), std::max(0, depth() - 1)));
}

QCoro::Task<QVariant> Navigator::pushAndRemoveUntil(Route route, RoutePredicate keep)
{
    int keepCount = depth();
    // Scans down from the top: with routes A, B, C and `keep` accepting only A, keepCount ends at
    // 1, so B and C are removed.
    while (keepCount > 0 && !keep(routes_.at(keepCount - 1).route))
        --keepCount;
    if (messenger_)
        messenger_->closeAllModals();
    return awaitCompletion(show(std::move(route), keepCount));
}

std::shared_ptr<Completion> Navigator::show(Route route, int keepCount)
{
    auto completion = std::make_shared<Completion>();
    // Each removed route's awaiter completes with an empty QVariant, top first.
    while (depth() > keepCount) {
        routes_.back().completion->complete(QVariant());
        routes_.pop_back();
    }
    routes_.push_back(Entry{route, nullptr, completion});
    if (host_) {
        const bool first = depth() == 1;
        routes_.back().item = callHost("showPage", {route.page.component, route.page.properties, int(route.motion),
                                                    route.transitionMs, keepCount, first});
    }
    emit depthChanged();
    return completion;
}

void Navigator::pop(const QVariant& result)
{
    // An open modal receives the pop and its result instead of the top route.
    if (messenger_ && messenger_->hasModal()) {
        messenger_->closeTopModal(result);
        return;
    }
    if (!canPop())
        return;
    Entry entry = std::move(routes_.back());
    routes_.pop_back();
    if (host_)
        callHost("popPage", {int(entry.route.motion), entry.route.transitionMs});
    // The result is delivered after the host has been told to animate the pop.
    entry.completion->complete(result);
    emit depthChanged();
}

void Navigator::back()
{
    if (messenger_ && messenger_->hasModal()) {
        messenger_->dismissTopModal();
        return;
    }
    if (routes_.empty())
        return;
    // Only clicks the page's own back control, so whatever that control runs decides what happens;
    // a page without one ignores back.
    if (QQuickItem* control = shownBackControl(routes_.back().item))
        QMetaObject::invokeMethod(control, "clicked");
}

QQuickItem* Navigator::pageItem(int index) const { return routes_.at(index).item; }

QCoro::QmlTask Navigator::pushPage(const QVariant& component, const QVariantMap& properties)
{
    return push(Page{component, properties});
}

QCoro::QmlTask Navigator::pushNamedRoute(const QString& name, const QVariant& arguments)
{
    return pushNamed(name, arguments);
}

int Navigator::entryIndexOf(QQuickItem* item) const
{
    // Walks from the item up through its parents, so any descendant of a route's frame maps to
    // that route; returns -1 when none does.
    for (QQuickItem* current = item; current; current = current->parentItem()) {
        for (int i = 0; i < depth(); ++i) {
            if (routes_[i].item == current)
                return i;
        }
    }
    return -1;
}

bool Navigator::isFullscreenDialog(QQuickItem* item) const
{
    const int index = entryIndexOf(item);
    return index >= 0 && routes_[index].route.fullscreenDialog;
}

bool Navigator::hasPageBelow(QQuickItem* item) const { return entryIndexOf(item) > 0; }

QQuickItem* Navigator::routeFrameOf(QQuickItem* item) const
{
    const int index = entryIndexOf(item);
    return index >= 0 ? routes_[index].item.data() : nullptr;
}

void Navigator::attach(QQuickItem* host)
{
    host_ = host;
    // Routes pushed before the host existed appear at once, without a transition.
    for (int i = 0; i < depth(); ++i) {
        Entry& entry = routes_[i];
        if (!entry.item)
            entry.item = callHost("showPage", {entry.route.page.component, entry.route.page.properties,
                                               int(entry.route.motion), entry.route.transitionMs, i, true});
    }
    // Pages made just now asked where they stand before they were recorded.
    if (depth() > 0)
        emit depthChanged();
}

QQuickItem* Navigator::callHost(const char* method, const QVariantList& arguments)
{
    QVariant returned;
    const auto arg = [&arguments](int index) { return Q_ARG(QVariant, arguments.at(index)); };
    // popPage takes two arguments and showPage six; the list's size picks the matching
    // invokeMethod form.
    if (arguments.size() == 2)
        QMetaObject::invokeMethod(host_, method, Q_RETURN_ARG(QVariant, returned), arg(0), arg(1));
    else
        QMetaObject::invokeMethod(host_, method, Q_RETURN_ARG(QVariant, returned), arg(0), arg(1), arg(2), arg(3),
                                  arg(4), arg(5));
    // An empty or non-item return value casts to null.
    return qvariant_cast<QQuickItem*>(returned);
}

} // namespace material

#include "moc_navigator.cpp"
