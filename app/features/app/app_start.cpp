/*
 * Runs application start-up as one coroutine. It binds the platform messenger and the QML import
 * path, starts compiling the first pages in the background and awaits the service locator. It then
 * loads the text and icon fonts from the data directory's fonts folder, silences debug prints and
 * shows the root. The preload object lives for the whole try block, so compilation overlaps the
 * awaited steps. Any exception outside the icon-font step ends start-up with a message on stderr.
 */
#include "features/app/app_start.h"

#include "di/injection.h"
#include "engine/app_host.h"
#include "features/app/content_preload.h"
#include "features/app/debug_print.h"
#include "features/app/my_app.h"
#include "platform/fonts.h"
#include "platform/platform_messenger.h"

#include <QDir>
#include <QList>
#include <QQmlEngine>
#include <QQuickItem>

#include <cstdio>

namespace app {

namespace {

// The application's text faces, all upright.
const QList<platform::FontFace>& applicationFonts()
{
    static const QList<platform::FontFace> faces{
        {QStringLiteral("Manrope"), 300}, {QStringLiteral("Manrope"), 400}, {QStringLiteral("Manrope"), 500},
        {QStringLiteral("Manrope"), 600}, {QStringLiteral("Manrope"), 700}, {QStringLiteral("Prata"), 400},
    };
    return faces;
}

// The icon fonts that the Material kit draws its symbols with; shipped with the bundle.
const QList<platform::FontFace>& toolkitIconFonts()
{
    static const QList<platform::FontFace> faces{
        {QStringLiteral("Material Symbols Outlined"), 400},
        {QStringLiteral("Material Icons"), 400},
    };
    return faces;
}

void requestAll(platform::FontService& fonts, const QList<platform::FontFace>& faces)
{
    for (const platform::FontFace& face : faces)
        fonts.request(face);
}

void initializeBindings(engine::AppHost& host)
{
    platform::setMessenger(&host.messenger());
    // The qrc root is added so that the QML modules under qrc:/ resolve by import.
    host.qmlEngine().addImportPath(QStringLiteral("qrc:/"));
}

void runApp(engine::AppHost& host)
{
    auto* app = new MyApp(host.qmlEngine());
    QQuickItem* root = app->build();
    // When build fails, MyApp has not been given a parent item, so it is deleted here and no
    // window content is shown.
    if (!root) {
        delete app;
        return;
    }
    host.showRoot(root);
}

} // namespace

QCoro::Task<> main(engine::AppHost& host)
{
    try {
        initializeBindings(host);
        const ContentPreload preload(host.qmlEngine());
        co_await core::configureDependencies();

        const QString fontDir = QDir(host.dataDir()).filePath(QStringLiteral("fonts"));
        platform::FontService textFonts(fontDir);
        // Separate services let a failure of the icon fonts be caught apart from one of the text
        // fonts.
        platform::FontService iconFonts(fontDir);
        requestAll(textFonts, applicationFonts());
        requestAll(iconFonts, toolkitIconFonts());
        co_await textFonts.pendingLoadsDone();
        try {
            co_await iconFonts.pendingLoadsDone();
        } catch (const std::exception& error) {
            // Without them the kit draws the symbols' names; the text is unaffected.
            std::fprintf(stderr, "Draviks: %s\n", error.what());
        }

        debugPrint = [](const QString&) {};
        runApp(host);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Draviks could not start: %s\n", error.what());
    }
}

} // namespace app
