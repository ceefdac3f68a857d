/*
 * Implements the soft-registration fixture's helpers: opening the page over a blank one, finding
 * its state in the navigator stack, picking a device line with shortened scan timing, and
 * registering one listed row. Each helper waits on the UI. When a step never appears, it returns
 * null or fails an assertion.
 */
#include "soft_register_fixture.h"

#include "material/navigation/navigator.h"

namespace admintest {

void SoftRegisterTest::SetUp()
{
    AdminScreenTest::SetUp();
    device.platformName = QStringLiteral("Nimbrel Kitchen");
    // By default the backend accepts each registration with 201; tests that need another answer
    // replace it.
    server.respond("POST", "/api/admin/devices/soft-register",
                   testsupport::ScriptedResponse::json(201, R"({"message":"Device registered"})"));
}

admin::DeviceSoftRegisterPageState* SoftRegisterTest::openRegisterPage()
{
    // With an empty stack a blank page goes in first, so closing the register page leaves one page
    // behind, which pageClosed counts on.
    if (navigator->depth() == 0 && !showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml")))
        return nullptr;
    const int depth = navigator->depth();
    // The push's task is kept so tests can await what the page closes with.
    pageResult.emplace(navigator->push(material::Page{QUrl(kSoftRegisterPage), {}}));
    if (!waitUntil([&] { return navigator->depth() > depth && navigator->pageItem(depth); }))
        return nullptr;
    page = navigator->pageItem(depth)->property("page").value<QQuickItem*>();
    if (!page || !waitFor(QStringLiteral("deviceTypeSelectionPage")))
        return nullptr;
    return pageState();
}

admin::DeviceSoftRegisterPageState* SoftRegisterTest::pageState()
{
    // The stack is searched from the top only while no page is cached; the QPointer clears itself
    // when the page is destroyed.
    for (int index = navigator->depth() - 1; !page && index >= 0; --index) {
        QQuickItem* item =
            navigator->pageItem(index) ? navigator->pageItem(index)->property("page").value<QQuickItem*>() : nullptr;
        if (item && item->objectName() == QLatin1String("softRegister"))
            page = item;
    }
    return page ? page->findChild<admin::DeviceSoftRegisterPageState*>() : nullptr;
}

admin::DeviceSoftRegisterPageState* SoftRegisterTest::openAndPick(const QString& line,
                                                                  admin::SoftRegisterScanTiming timing)
{
    admin::DeviceSoftRegisterPageState* state = openRegisterPage();
    if (!state)
        return nullptr;
    // The timing must be set before the line is picked, since picking starts the scan.
    state->setScanTiming(timing);
    click(QStringLiteral("deviceType.") + line);
    // Either the scanning view appears or the body has left "choosing", as when the scan fails to
    // start.
    if (!waitUntil([&] {
            return find(QStringLiteral("softRegister.scanning")) || state->body() != QLatin1String("choosing");
        }))
        return nullptr;
    return state;
}

void SoftRegisterTest::registerRow(int row)
{
    admin::DeviceSoftRegisterPageState* state = pageState();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.device.%1.register").arg(row)));
    click(QStringLiteral("softRegister.device.%1.register").arg(row));
    ASSERT_TRUE(waitUntil(
        [&] { return find(QStringLiteral("softRegisterSuccess")) || state->body() == QLatin1String("error"); }));
}

bool SoftRegisterTest::pageClosed() const { return page.isNull() || navigator->depth() == 1; }

} // namespace admintest
