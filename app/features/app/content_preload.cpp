/*
 * Starts asynchronous compiles of the navigator host and the splash screen, each parented to the
 * engine. The destructor deletes only those still alive, since QPointer reads null for deleted
 * ones.
 */
#include "features/app/content_preload.h"

#include "features/app/app_pages.h"

#include <QQmlEngine>

namespace app {

ContentPreload::ContentPreload(QQmlEngine& engine)
{
    for (const QUrl& url : {pages::navigatorHost(), pages::splashScreen()})
        loads_.emplace_back(new QQmlComponent(&engine, url, QQmlComponent::Asynchronous, &engine));
}

ContentPreload::~ContentPreload()
{
    for (const QPointer<QQmlComponent>& load : loads_)
        delete load.data();
}

} // namespace app
