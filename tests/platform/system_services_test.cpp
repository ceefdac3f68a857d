/*
 * Tests three host plugins, each through its own messenger pair: the plugin is attached to the
 * host end and the platform facade is called from the app end. The app support directory is
 * checked against a temporary XDG_DATA_HOME. The URL launcher is checked on an unregistered scheme
 * and on an empty URL. The dynamic colour is checked only for validity when one is given, plus its
 * portal-value conversion.
 */
#include "app_support_dir_plugin.h"
#include "failure/failure.h"
#include "dynamic_color_plugin.h"
#include "platform/app_support_dir.h"
#include "platform/dynamic_color.h"
#include "platform/url_launcher.h"
#include "url_launcher_plugin.h"

#include "await_task.h"
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AppSupportDir, GivesAnExistingFolderInTheUsersDataHome)
{
    QTemporaryDir home;
    // Must be set before the path call so the answer falls under the temporary folder. The
    // variable is unset at the end, and EXPECT failures do not return early, so the unset still
    // runs.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    engine::MessengerPair pair;
    host::AppSupportDirPlugin plugin;
    plugin.attach(pair.host());

    const QString path = testsupport::awaitTask(platform::AppSupportDir(pair.app()).path());
    // The answer must lie under the temporary home and must exist as a folder.
    EXPECT_TRUE(path.startsWith(home.path()));
    EXPECT_TRUE(QFileInfo(path).isDir());
    qunsetenv("XDG_DATA_HOME");
}

TEST(UrlLauncher, KnowsNoHandlerForAnUnknownSchemeAndRefusesNonUrls)
{
    engine::MessengerPair pair;
    host::UrlLauncherPlugin plugin;
    plugin.attach(pair.host());
    const platform::UrlLauncher launcher(pair.app());

    EXPECT_FALSE(testsupport::awaitTask(launcher.canLaunch(QUrl(QStringLiteral("draviks-no-such-scheme://open")))));
    // An empty QUrl throws a PlatformFailure rather than being answered false.
    EXPECT_THROW(testsupport::awaitTask(launcher.canLaunch(QUrl())), core::PlatformFailure);
}

TEST(DynamicColor, AnswersNoneOrAColourWithoutFailing)
{
    engine::MessengerPair pair;
    host::DynamicColorPlugin plugin;
    plugin.attach(pair.host());
    const auto colour = testsupport::awaitTask(platform::DynamicColor(pair.app()).accentColor());
    // Whether a colour is given depends on the desktop, so the colour is checked only when it is
    // present.
    if (colour) {
        EXPECT_TRUE(colour->isValid());
    }
    // The integer 5 gives no accent colour.
    EXPECT_EQ(host::DynamicColorPlugin::accentFromPortalValue(QVariant(5)), std::nullopt);
}

} // namespace
