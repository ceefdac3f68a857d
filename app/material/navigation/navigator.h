#pragma once

#include "material/navigation/completion.h"
#include "material/navigation/messenger.h"
#include "material/navigation/page.h"

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace material {

// The app's page stack. State classes call it; its QML host (NavigatorHost) shows the pages
// in a StackView with the theme's transitions. A route's result is awaited by whoever
// pushed it and arrives when the route is popped (an empty value when it is removed).
// One navigator per QML engine; QML sees it as the singleton Navigator.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY depthChanged)
public:
    // Builds the page of a named route from the route's arguments.
    using RouteFactory = std::function<Page(const QVariant& arguments)>;
    // Tells which routes pushAndRemoveUntil keeps.
    using RoutePredicate = std::function<bool(const Route& route)>;

    explicit Navigator(QQmlEngine& engine, Messenger* messenger = nullptr);
    ~Navigator() override;

    static Navigator* of(QQmlEngine* engine);
    static Navigator* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    void setRoutes(QHash<QString, RouteFactory> routes);
    void setMessenger(Messenger* messenger) { messenger_ = messenger; }

    QCoro::Task<QVariant> push(Route route);
    QCoro::Task<QVariant> push(Page page);
    // Raises core::Failure for a name that is not in the route table.
    QCoro::Task<QVariant> pushNamed(QString name, QVariant arguments = {});
    // Puts the route in place of the top one, whose push completes with `result`.
    QCoro::Task<QVariant> pushReplacement(Route route, QVariant result = {});
    // Pushes the route and removes every route above the highest one that `keep` accepts
    // (every route when it accepts none), together with open dialogs and sheets.
    QCoro::Task<QVariant> pushAndRemoveUntil(Route route, RoutePredicate keep);
    // Closes the top dialog or sheet when one is open, else pops the top route; the first
    // route is never popped.
    Q_INVOKABLE void pop(const QVariant& result = {});
    // The desktop's ways back (Escape, Alt+Left, the mouse's back button): dismisses the top
    // dialog or sheet when one is open (unless it refuses), else clicks the top page's shown
    // and enabled back control (a button with `backControl: true`, such as a top app bar's
    // back arrow), and does nothing on a page that shows none.
    Q_INVOKABLE void back();

    int depth() const { return int(routes_.size()); }
    bool canPop() const { return routes_.size() > 1; }
    const Route& route(int index) const { return routes_.at(index).route; }
    QQuickItem* pageItem(int index) const;

    // For QML pages: push a component (URL or Component) and get the result in then().
    Q_INVOKABLE QCoro::QmlTask pushPage(const QVariant& component, const QVariantMap& properties = {});
    Q_INVOKABLE QCoro::QmlTask pushNamedRoute(const QString& name, const QVariant& arguments = {});
    // Whether the page that holds `item` was opened as a full-screen dialog.
    Q_INVOKABLE bool isFullscreenDialog(QQuickItem* item) const;
    // Whether the page that holds `item` has a page beneath it.
    Q_INVOKABLE bool hasPageBelow(QQuickItem* item) const;
    // The route's frame that holds `item` (null when none does).
    Q_INVOKABLE QQuickItem* routeFrameOf(QQuickItem* item) const;
    // The top route's frame (null when there is none).
    Q_INVOKABLE QQuickItem* topRouteFrame() const { return depth() > 0 ? pageItem(depth() - 1) : nullptr; }

    // Called by NavigatorHost once it is ready; queued operations run then.
    Q_INVOKABLE void attach(QQuickItem* host);

signals:
    void depthChanged();

private:
    struct Entry {
        Route route;
        QPointer<QQuickItem> item;
        std::shared_ptr<Completion> completion;
    };

    std::shared_ptr<Completion> show(Route route, int keepCount);
    int entryIndexOf(QQuickItem* item) const;
    QQuickItem* callHost(const char* method, const QVariantList& arguments);

    QQmlEngine& engine_;
    QPointer<Messenger> messenger_;
    QPointer<QQuickItem> host_;
    QHash<QString, RouteFactory> factories_;
    std::vector<Entry> routes_;
};

} // namespace material
