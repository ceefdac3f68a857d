/*
 * Drives the devices tab end to end against a scripted server. Each test serves rooms and devices
 * JSON through the fixture, opens the screen, then checks both the state object's card model (read
 * as one map per row through cardsOf, cardOf and gangOf) and the QML items found by object name.
 * Beyond ordering, filtering and card content, it covers delegate reuse while scrolling, Tab order
 * in the chip strip and optimistic switches that roll back. It also covers commands whose outcome
 * is unknown and overlapping failed requests. The two parameterised suites reuse
 * DevicesScreenTest's helpers, made public with using so their case lambdas can call them.
 */
#include "devices_fixture.h"
#include "quick_items.h"

#include "core/models/unit.h"
#include "core/providers/unit_provider.h"
#include "core/services/favorites_service.h"
#include "features/devices/devices_screen_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"

#include <QCborArray>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using testsupport::ScriptedResponse;

// Three rooms, and r3 holds no device in kDevices, which is what lets the filter test reach the
// emptyRoom body.
const std::string kRooms =
    R"([{"id":"r1","name":"Living Room"},{"id":"r2","name":"Kitchen"},{"id":"r3","name":"Attic"}])";

// An online three-gang switch in the living room (third gang unnamed and connected to
// nothing, fan at level 2), an offline purifier in the kitchen, an online lamp in a room
// that is gone.
const std::string kDevices = R"([
  {"id":"purifier","name":"Air Purifier","type":"quilvo","is_connected":false,"room_id":"r2","battery_level":14},
  {"id":"switch","name":"Living Switch","type":"orvane","is_connected":true,"room_id":"r1",
   "status":{"gangs":[{"name":"Light","state":"ON","connected_to":"light"},
                      {"name":"Ceiling Fan","state":"off","level":"2"},
                      {"state":"On","connected_to":null}]}},
  {"id":"lamp","name":"Desk Lamp","type":"light","is_connected":true,"room_id":"gone"}
])";

// What the tab's cards show, one map per row, read through the model's role names.
QList<QVariantMap> cardsOf(const devices::DevicesScreenState& state)
{
    QList<QVariantMap> cards;
    // Reads every row in model order, so the lists built from it can be compared for the display
    // order the ordering tests check.
    for (int row = 0; row < state.cards()->rowCount(); ++row)
        cards.append(state.cards()->rowAt(row));
    return cards;
}

QStringList cardIds(const devices::DevicesScreenState& state)
{
    QStringList ids;
    for (const QVariantMap& card : cardsOf(state))
        ids.append(card.value(QStringLiteral("deviceId")).toString());
    return ids;
}

QVariantMap cardOf(const devices::DevicesScreenState& state, const QString& id)
{
    // Falls back to an empty map when no card has the id, so a missing card fails the value checks
    // that follow rather than crashing.
    for (const QVariantMap& card : cardsOf(state)) {
        if (card.value(QStringLiteral("deviceId")) == id)
            return card;
    }
    return {};
}

QVariantMap gangOf(const devices::DevicesScreenState& state, const QString& id, int index)
{
    // QList::value returns a default for an index out of range or a card without gangs, so this
    // yields an empty map in those cases too.
    return cardOf(state, id).value(QStringLiteral("gangs")).toList().value(index).toMap();
}

class DevicesScreenTest : public testsupport::DevicesTest {
public:
    // A click on the fan sheet's slider where the level sits.
    void clickSliderAt(int level)
    {
        QQuickItem* slider = waitFor("fanSheet.slider");
        // Without a slider nothing is clicked, leaving the caller's own checks to fail.
        if (!slider)
            return;
        const qreal leftPadding = slider->property("leftPadding").toReal();
        const qreal available = slider->property("availableWidth").toReal();
        // The point is leftPadding plus level thirds of the track at mid height: for level 3 that
        // is the far end of availableWidth, and for level 1 a third of the way along.
        const QPointF at = slider->mapToScene(QPointF(leftPadding + available * level / 3, slider->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at.toPoint());
    }

protected:
    // Serves the three demo rooms and devices, then opens the tab, so every card in kDevices
    // exists when this returns.
    devices::DevicesScreenState* openWithDemoDevices()
    {
        serveRooms(kRooms);
        serveDevices(kDevices);
        return openDevices();
    }
};

TEST_F(DevicesScreenTest, ListsOnlineDevicesFirstWithTheirFavouritesMarked)
{
    // Stored before the screen opens, so the very first load already reads the lamp as a
    // favourite.
    platform.preferences.setValue(QStringLiteral("favorite_devices"), QCborArray{QStringLiteral("lamp")});
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    // Both online devices come before the offline purifier, and being a favourite does not move
    // the lamp ahead of the switch.
    EXPECT_EQ(cardIds(*state), (QStringList{"switch", "lamp", "purifier"}));
    EXPECT_TRUE(cardOf(*state, "lamp").value("favorite").toBool());
    EXPECT_FALSE(cardOf(*state, "switch").value("favorite").toBool());
    // Without a selected unit nothing names a unit.
    EXPECT_FALSE(server.requestsTo("/api/rooms").at(0).hasQuery);
    // A single devices request shows that opening the tab loads once.
    EXPECT_EQ(server.requestsTo("/api/devices").size(), 1u);
    ASSERT_TRUE(waitFor("deviceCard.switch"));
    EXPECT_EQ(textOf("deviceCard.switch.name"), QStringLiteral("Living Switch"));
    EXPECT_TRUE(find("devices.roomSetupBanner"));
    // Two images are written: the tab as it opened, then the same tab after the theme's dark mode
    // is switched off and given time to redraw.
    grab(QStringLiteral("devices-tab.png"));
    material::Theme::instance().setDark(false);
    QTest::qWait(300);
    grab(QStringLiteral("devices-tab-light.png"));
}

TEST_F(DevicesScreenTest, CardsShowRoomsBatteryOfflineMarkAndControls)
{
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    const QVariantMap purifier = cardOf(*state, "purifier");
    EXPECT_EQ(purifier.value("roomName"), QStringLiteral("Kitchen"));
    EXPECT_TRUE(purifier.value("batteryShown").toBool());
    EXPECT_EQ(purifier.value("batteryGlyph").toInt(), 0xE19C);
    // A battery_level of 14 is expected to count as low.
    EXPECT_TRUE(purifier.value("batteryLow").toBool());
    EXPECT_TRUE(purifier.value("switchShown").toBool());
    EXPECT_FALSE(purifier.value("switchOn").toBool());
    ASSERT_TRUE(waitFor("deviceCard.purifier.offlineDot"));
    // The offline purifier still shows its switch, but the switch cannot be used, and only the
    // offline card carries the dot.
    EXPECT_FALSE(find("deviceCard.purifier.switch")->isEnabled());
    EXPECT_FALSE(find("deviceCard.switch.offlineDot"));

    const QVariantMap lamp = cardOf(*state, "lamp");
    // The lamp's room_id "gone" matches no served room, so the card has no room, reads "No Room"
    // and shows the missing-room notice.
    EXPECT_FALSE(lamp.value("hasRoom").toBool());
    EXPECT_TRUE(lamp.value("missingRoomNotice").toBool());
    EXPECT_EQ(textOf("deviceCard.lamp.room.text"), QStringLiteral("No Room"));
    EXPECT_TRUE(find("deviceCard.lamp.missingRoom"));
    // The usage button appears on the orvane switch and not on the plain light.
    EXPECT_TRUE(find("deviceCard.switch.usage"));
    EXPECT_FALSE(find("deviceCard.lamp.usage"));

    // Two gangs a row, the fan as its own card, a missing name numbered.
    const QVariantMap switchCard = cardOf(*state, "switch");
    EXPECT_TRUE(switchCard.value("gangGridShown").toBool());
    EXPECT_FALSE(switchCard.value("switchShown").toBool());
    // The gang states arrive as "ON", "off" and "On", and the fan's level arrives as the string
    // "2"; the card is expected to read all of them.
    EXPECT_EQ(gangOf(*state, "switch", 0).value("on").toBool(), true);
    EXPECT_EQ(gangOf(*state, "switch", 0).value("label"), QStringLiteral("Light"));
    EXPECT_EQ(gangOf(*state, "switch", 1).value("kind"), QStringLiteral("fan"));
    EXPECT_EQ(gangOf(*state, "switch", 1).value("label"), QStringLiteral("Speed 2"));
    // The unnamed third gang is titled by its position, index 2 plus one, and labelled Device.
    EXPECT_EQ(gangOf(*state, "switch", 2).value("title"), QStringLiteral("Gang 3"));
    EXPECT_EQ(gangOf(*state, "switch", 2).value("label"), QStringLiteral("Device"));
    EXPECT_EQ(gangOf(*state, "switch", 2).value("glyph").toInt(), 0xF02A); // "connected_to" null
    QQuickItem* first = find("gang.switch.0");
    QQuickItem* third = find("gang.switch.2");
    ASSERT_TRUE(first && third);
    // The same x and a greater y put gang 2 in the row under gang 0.
    EXPECT_EQ(third->x(), first->x());
    EXPECT_GT(third->y(), first->y());
}

TEST_F(DevicesScreenTest, CapitalisedSwitchTypeGetsAPlainSwitchAndTheUsageButton)
{
    // Only the case of the type differs from the demo switch, and that is enough for it to be
    // treated as an unknown device with one plain switch. With no room_id and the fixture's empty
    // rooms, it gets the no-rooms notice.
    serveDevices(R"([{"id":"odd","name":"Odd","type":"Orvane","is_connected":true,
                      "status":{"gangs":[{"name":"Light","state":"on"}]}}])");
    auto* state = openDevices();
    ASSERT_TRUE(state);
    const QVariantMap card = cardOf(*state, "odd");
    EXPECT_EQ(card.value("iconName"), QStringLiteral("device_unknown"));
    EXPECT_TRUE(card.value("usageShown").toBool());
    EXPECT_TRUE(card.value("switchShown").toBool());
    EXPECT_FALSE(card.value("gangGridShown").toBool());
    EXPECT_TRUE(card.value("noRoomsNotice").toBool());
}

TEST_F(DevicesScreenTest, RoomChipsFilterWithoutLoading)
{
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    // The count taken here is compared at the end, so any chip that fetched again would show up as
    // an extra devices request.
    const std::size_t loads = server.requestsTo("/api/devices").size();
    click("devices.chip.r2");
    EXPECT_EQ(cardIds(*state), QStringList{"purifier"});
    // The gone room's device still shows the banner while another room is chosen.
    EXPECT_TRUE(state->roomSetupBannerShown());
    // r3 has no devices, which turns the body to emptyRoom while the chips stay in place.
    click("devices.chip.r3");
    EXPECT_EQ(state->body(), QStringLiteral("emptyRoom"));
    ASSERT_TRUE(waitFor("devices.emptyRoom"));
    EXPECT_TRUE(find("devices.chip.r1"));
    // Tapping the chosen chip again clears the filter.
    click("devices.chip.r3");
    EXPECT_TRUE(state->allChipSelected());
    EXPECT_EQ(cardIds(*state).size(), 3);
    // Choosing r1 and then All must leave All selected, just as clearing a chosen chip does.
    click("devices.chip.r1");
    click("devices.chip.all");
    EXPECT_TRUE(state->allChipSelected());
    EXPECT_EQ(server.requestsTo("/api/devices").size(), loads);
}

TEST_F(DevicesScreenTest, AReloadKeepsTheFilterOfARoomThatIsGone)
{
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    click("devices.chip.r2");
    // r2 is dropped from the rooms while its chip is chosen, and then the tab reloads.
    serveRooms(R"([{"id":"r1","name":"Living Room"}])");
    state->loadData();
    ASSERT_TRUE(waitUntil([&] { return !state->loading(); }));
    // The filter survives the reload with no chip to show it: neither All nor any remaining chip
    // is selected, and the purifier is still the only card.
    EXPECT_FALSE(state->allChipSelected());
    for (int row = 0; row < state->roomChips()->count(); ++row)
        EXPECT_FALSE(state->roomChips()->rowAt(row).value("selected").toBool());
    EXPECT_EQ(cardIds(*state), QStringList{"purifier"});

    // With no chip chosen, Tab stops at the first.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Focus starts on the add button, so the single Tab that follows shows where the strip's Tab
    // stop lies.
    waitFor("devices.add")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(window->activeFocusItem());
    EXPECT_EQ(window->activeFocusItem()->objectName(), QStringLiteral("devices.chip.all"));
}

TEST_F(DevicesScreenTest, WithNeitherRoomsNorDevicesTheEmptyStateShowsAlone)
{
    auto* state = openDevices();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->body(), QStringLiteral("noDevices"));
    // With no devices and no rooms, the body is noDevices and the chip strip is not shown at all.
    EXPECT_FALSE(state->filterStripShown());
    ASSERT_TRUE(waitFor("devices.noDevices"));
    EXPECT_FALSE(find("devices.chip.all"));

    // One device with no room turns the body to list. The strip then appears with only its All
    // chip and no room chips.
    serveDevices(R"([{"id":"lamp","name":"Lamp","type":"light","is_connected":true}])");
    state->loadData();
    ASSERT_TRUE(waitUntil([&] { return state->body() == QStringLiteral("list"); }));
    EXPECT_TRUE(waitFor("devices.chip.all"));
    EXPECT_EQ(state->roomChips()->count(), 0);
}

TEST_F(DevicesScreenTest, RecordsSharingAnIdMakeOneCardWithTheLaterRecordsState)
{
    // r1 appears twice, and "Hall" is its later record.
    serveRooms(R"([{"id":"r1","name":"Old Name"},{"id":"r2","name":"Kitchen"},{"id":"r1","name":"Hall"}])");
    serveDevices(R"([
      {"id":"twin","name":"First Twin","type":"orvane","is_connected":true,"room_id":"r1",
       "status":{"gangs":[{"name":"Light","state":"on"},{"name":"Lamp","state":"on"}]}},
      {"id":"lamp","name":"Desk Lamp","type":"light","is_connected":true,"room_id":"r2"},
      {"id":"twin","name":"Second Twin","type":"orvane","is_connected":true,"room_id":"r1",
       "status":{"gangs":[{"name":"Light","state":"off"},{"name":"Lamp","state":"on"}]}}
    ])");
    // Only gang 0 of the twin gets an answer, which is the one this test taps.
    answerPost("/api/devices/twin/gang/0/toggle", 200);
    auto* state = openDevices();
    ASSERT_TRUE(state);
    // Two cards come out of three records. The expected order puts the merged twin after the lamp,
    // and the twin shows the second record's name, room and gang states.
    EXPECT_EQ(cardIds(*state), (QStringList{"lamp", "twin"}));
    EXPECT_EQ(cardOf(*state, "twin").value("name"), QStringLiteral("Second Twin"));
    EXPECT_EQ(cardOf(*state, "twin").value("roomName"), QStringLiteral("Hall"));
    EXPECT_FALSE(gangOf(*state, "twin", 0).value("on").toBool());
    EXPECT_TRUE(gangOf(*state, "twin", 1).value("on").toBool());
    // The duplicated r1 also makes a single chip. "Hall" at index 1 places it after Kitchen, just
    // as the twin card sits after the lamp.
    ASSERT_EQ(state->roomChips()->count(), 2);
    EXPECT_EQ(state->roomChips()->rowAt(1).value("name"), QStringLiteral("Hall"));

    ASSERT_TRUE(waitFor("gang.twin.0"));
    EXPECT_EQ(textOf("gang.twin.0.badge"), QStringLiteral("Off"));
    // Gang 0 goes from off to on in the model and its badge as soon as it is clicked, before the
    // server answers.
    click("gang.twin.0");
    EXPECT_TRUE(gangOf(*state, "twin", 0).value("on").toBool());
    EXPECT_EQ(textOf("gang.twin.0.badge"), QStringLiteral("On"));
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices/twin/gang/0/toggle").size() == 1; }));
    // The request body carries the new state, on.
    EXPECT_NE(server.requestsTo("/api/devices/twin/gang/0/toggle").at(0).body.find("\"on\""), std::string::npos);
}

// A list long enough to be prepared on a pool thread comes out as a short one does: one card
// per id with the later record's state, the online devices first, the favourites marked.
TEST_F(DevicesScreenTest, ALongListComesOutAsAShortOneDoes)
{
    platform.preferences.setValue(QStringLiteral("favorite_devices"), QCborArray{QStringLiteral("lamp")});
    std::string devices = R"([
      {"id":"twin","name":"First Twin","type":"orvane","is_connected":true,"room_id":"r1",
       "status":{"gangs":[{"name":"Light","state":"on"}]}},
      {"id":"lamp","name":"Desk Lamp","type":"light","is_connected":true,"room_id":"r1"})";
    // 600 offline idle devices sit between the two twins, so with the twin merged there are 602
    // distinct ids.
    for (int i = 0; i < 600; ++i)
        devices += R"(,{"id":"idle)" + std::to_string(i) + R"(","name":"Idle","type":"light","is_connected":false})";
    devices += R"(,{"id":"twin","name":"Second Twin","type":"orvane","is_connected":true,"room_id":"r1",
       "status":{"gangs":[{"name":"Light","state":"off"}]}}])";
    serveRooms(R"([{"id":"r1","name":"Hall"}])");
    serveDevices(devices);
    auto* state = openDevices();
    ASSERT_TRUE(state);
    const QStringList ids = cardIds(*state);
    ASSERT_EQ(ids.size(), 602);
    // The online lamp and twin lead, in the same order the short list gives, and the offline idles
    // follow in served order, ending with idle599.
    EXPECT_EQ(ids.mid(0, 3), (QStringList{"lamp", "twin", "idle0"}));
    EXPECT_EQ(ids.last(), QStringLiteral("idle599"));
    EXPECT_EQ(cardOf(*state, "twin").value("name"), QStringLiteral("Second Twin"));
    EXPECT_FALSE(gangOf(*state, "twin", 0).value("on").toBool());
    EXPECT_TRUE(cardOf(*state, "lamp").value("favorite").toBool());
    EXPECT_FALSE(cardOf(*state, "idle0").value("favorite").toBool());
    // The badge reads from the second twin record, like the model does.
    ASSERT_TRUE(waitFor("gang.twin.0"));
    EXPECT_EQ(textOf("gang.twin.0.badge"), QStringLiteral("Off"));
}

// The cards the list has held, each once, from the moment it is watched on.
class CardsMade {
public:
    // Delegates of the list are parented to its contentItem. If that property holds no item,
    // nothing is watched and both counts stay at zero.
    explicit CardsMade(QQuickItem& list) : content_(list.property("contentItem").value<QQuickItem*>())
    {
        if (!content_)
            return;
        // Cards already present are noted before the connection is made, so cards created earlier
        // still count.
        note();
        watching_ = QObject::connect(content_, &QQuickItem::childrenChanged, content_, [this] { note(); });
    }
    ~CardsMade() { QObject::disconnect(watching_); }
    CardsMade(const CardsMade&) = delete;
    CardsMade& operator=(const CardsMade&) = delete;
    // The number of distinct cards ever seen, whether or not they still exist.
    int made() const { return int(made_.size()); }
    int alive() const
    {
        // A QPointer turns null when its card is destroyed, so this counts the cards seen that
        // still exist.
        return int(std::count_if(made_.cbegin(), made_.cend(), [](const QPointer<QQuickItem>& card) { return card; }));
    }

private:
    void note()
    {
        for (QQuickItem* child : content_->childItems()) {
            // Only children named deviceCard.… count. seen_ keeps each card from being added again
            // when childrenChanged fires many times.
            if (child->objectName().startsWith(QStringLiteral("deviceCard.")) && !seen_.contains(child)) {
                seen_.insert(child);
                made_.append(child);
            }
        }
    }

    QPointer<QQuickItem> content_;
    QMetaObject::Connection watching_;
    QSet<QQuickItem*> seen_;
    QList<QPointer<QQuickItem>> made_;
};

TEST_F(DevicesScreenTest, OpeningTheTabMakesEachShownCardOnceAndAReloadKeepsThem)
{
    // More tall cards than the window shows.
    std::string devices = "[";
    // Twelve switches with three gangs each, so each card is tall and most of them lie beyond the
    // window.
    for (int i = 0; i < 12; ++i)
        devices += std::string(i ? "," : "") + R"({"id":"switch)" + std::to_string(i) +
                   R"(","name":"Switch","type":"orvane","is_connected":true,"room_id":"r1","status":{"gangs":[)" +
                   R"({"name":"Light","state":"on"},{"name":"Lamp","state":"off"},{"name":"Fan","state":"on"}]}})";
    devices += "]";
    serveRooms(R"([{"id":"r1","name":"Hall"}])");
    // The devices answer is held back, so the list exists but is hidden while the tab loads, and
    // CardsMade starts watching before any card exists.
    testsupport::AnswerGate gate;
    server.respond("GET", "/api/devices", gate.hold(ScriptedResponse::json(200, R"({"devices":)" + devices + "}")));
    QQuickItem* page = showPage(QStringLiteral("qrc:/Draviks/Devices/DevicesScreen.qml"));
    ASSERT_TRUE(page);
    auto* state = page->findChild<devices::DevicesScreenState*>();
    auto* list = page->findChild<QQuickItem*>(QStringLiteral("devices.list"));
    ASSERT_TRUE(state && list) << "the list is there, hidden, while the tab loads";
    const CardsMade cards(*list);
    gate.release();
    ASSERT_TRUE(waitUntil([&] { return state->body() == QStringLiteral("list"); }));
    ASSERT_TRUE(waitFor("deviceCard.switch0"));
    // Gives the view time to make the cards just beyond the visible ones before they are counted.
    QTest::qWait(200);
    EXPECT_GT(cards.made(), 0);
    EXPECT_LT(cards.made(), 12) << "only the cards in view and just beyond are made";
    // Equal counts mean every card that was created is still alive.
    EXPECT_EQ(cards.alive(), cards.made()) << "no card was made to be thrown away";

    const int madeBefore = cards.made();
    state->loadData();
    // loadData sets the loading flag at once, before any answer comes back.
    EXPECT_TRUE(state->loading());
    ASSERT_TRUE(waitUntil([&] { return state->body() == QStringLiteral("list"); }));
    QTest::qWait(200);
    // After the reload the same card items remain, and no new one was created.
    EXPECT_EQ(cards.made(), madeBefore) << "a reload updates the cards it has";
    EXPECT_EQ(cards.alive(), madeBefore);
}

// Scrolled end to end, the list gives the cards that left the view to the rows that come in:
// each then shows its new device and only that device's controls, and its gang switches that
// device. Switches with one gang, on and off in turn, alternate with lamps.
TEST_F(DevicesScreenTest, CardsScrolledAwayShowAndSwitchTheRowsThatComeIn)
{
    constexpr int kDevices = 80;
    std::string devices = "[";
    // Even indices are one-gang orvane switches and odd ones are lamps. A switch is on when its
    // index is divisible by four, so device76 is on, device78 is off and device79 is a lamp.
    for (int i = 0; i < kDevices; ++i) {
        const std::string id = std::to_string(i);
        devices += std::string(i ? "," : "") + R"({"id":"device)" + id + R"(","name":"Device )" + id +
                   R"(","is_connected":true,)" +
                   (i % 2 ? R"("type":"light"})"
                          : std::string(R"("type":"orvane","status":{"gangs":[{"name":"Light","state":")") +
                                (i % 4 ? "off" : "on") + R"("}]}})");
    }
    devices += "]";
    serveRooms("[]");
    serveDevices(devices);
    answerPost("/api/devices/device78/gang/0/toggle", 200);
    auto* state = openDevices();
    ASSERT_TRUE(state);
    auto* list = waitFor("devices.list");
    ASSERT_TRUE(list);
    const CardsMade cards(*list);
    // Scrolls half a view height every 10 ms until the last card exists, giving up after 200
    // steps.
    for (int step = 0; step < 200 && !find(QStringLiteral("deviceCard.device79")); ++step) {
        list->setProperty("contentY", list->property("contentY").toReal() + list->height() / 2);
        QTest::qWait(10);
    }
    ASSERT_TRUE(waitFor(QStringLiteral("deviceCard.device79")));
    // Fewer than 20 cards for 80 rows means cards that left the view were reused for the rows that
    // came in.
    EXPECT_LT(cards.made(), kDevices / 4) << "the cards that left the view came back for the rows that came in";

    EXPECT_EQ(textOf(QStringLiteral("deviceCard.device78.name")), QStringLiteral("Device 78"));
    // A reused card must drop controls of its earlier device: the switch device78 has gangs but no
    // plain switch, and the lamp device79 has a switch but no gang grid.
    EXPECT_FALSE(find(QStringLiteral("deviceCard.device78.switch")));
    EXPECT_EQ(textOf(QStringLiteral("gang.device76.0.badge")), QStringLiteral("On"));
    EXPECT_TRUE(find(QStringLiteral("deviceCard.device79.switch")));
    EXPECT_FALSE(find(QStringLiteral("deviceCard.device79.gangs")));
    EXPECT_EQ(textOf(QStringLiteral("gang.device78.0.badge")), QStringLiteral("Off"));
    // Tapping the reused card's gang has to change device78, the row it now shows, and send that
    // device's request.
    click("gang.device78.0");
    EXPECT_TRUE(gangOf(*state, QStringLiteral("device78"), 0).value("on").toBool());
    EXPECT_EQ(textOf(QStringLiteral("gang.device78.0.badge")), QStringLiteral("On"));
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices/device78/gang/0/toggle").size() == 1; }));
}

TEST_F(DevicesScreenTest, TenThousandRoomsOpenTheTabWithTheChipsInViewOnly)
{
    // Ten thousand rooms, with the only device in the last one.
    serveRooms(testsupport::numberedRooms(10000, "room"));
    serveDevices(R"([{"id":"lamp","name":"Desk Lamp","type":"light","is_connected":true,"room_id":"room9999"}])");
    auto* state = openDevices();
    ASSERT_TRUE(state);
    QQuickItem* strip = waitFor("devices.chips");
    ASSERT_TRUE(strip);
    ASSERT_TRUE(waitFor("devices.chip.room0"));
    // Counts chip items for rooms currently in the strip, by object-name pattern.
    const auto chipsMade = [&] { return testsupport::countNamed(strip, QStringLiteral("^devices\\.chip\\.room")); };
    EXPECT_GT(chipsMade(), 0);
    // Fewer than 100 chips for 10000 rooms shows that chips are made only around the view.
    EXPECT_LT(chipsMade(), 100);

    // The last room's chip is there once the strip is scrolled to its end, and filters.
    QMetaObject::invokeMethod(strip, "positionViewAtEnd");
    ASSERT_TRUE(waitFor("devices.chip.room9999"));
    EXPECT_LT(chipsMade(), 100);
    click("devices.chip.room9999");
    EXPECT_EQ(cardIds(*state), QStringList{"lamp"});
    EXPECT_FALSE(state->allChipSelected());
    // Selection is kept per model row, so row 9999 is selected even though row 0's chip may no
    // longer exist.
    EXPECT_TRUE(state->roomChips()->rowAt(9999).value("selected").toBool());
    EXPECT_FALSE(state->roomChips()->rowAt(0).value("selected").toBool());
}

// The strip is one Tab stop, on its chosen chip, wherever the strip was scrolled to: a chip
// scrolled away is not made until it comes back into view.
TEST_F(DevicesScreenTest, TabStopsOnceAtTheStripOnItsChosenChipInView)
{
    serveRooms(testsupport::numberedRooms(300, "room"));
    serveDevices(R"([{"id":"lamp","name":"Desk Lamp","type":"light","is_connected":true,"room_id":"room0"}])");
    ASSERT_TRUE(openDevices());
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QQuickItem* chips = waitFor("devices.chips");
    ASSERT_TRUE(chips);
    // The strip is the chips view's parent, and it is used to tell whether focus has left the
    // strip.
    QQuickItem* strip = chips->parentItem();
    const auto scroll = [&](const char* where) {
        QMetaObject::invokeMethod(chips, where);
        QTest::qWait(50);
    };
    const auto focusedName = [&] {
        QQuickItem* item = window->activeFocusItem();
        return item ? item->objectName().toStdString() : std::string();
    };

    // Each case chooses a chip after scrolling it into view, may scroll the strip elsewhere, then
    // checks Tab order from the add button.
    struct Case {
        const char* what;
        const char* chosen;
        const char* shownToChoose;
        const char* thenScrolledTo; // null: left in view
        // Whether the chosen chip still exists after the second scroll; a far room scrolled away
        // does not, while the All chip is expected to exist even at the strip's end.
        bool madeWhileAway;
    };
    const Case cases[] = {
        {"a room far along, the strip scrolled back to its start", "room299", "positionViewAtEnd",
         "positionViewAtBeginning", false},
        {"a room in view", "room2", "positionViewAtBeginning", nullptr, true},
        {"All, the strip scrolled to its end", "all", "positionViewAtBeginning", "positionViewAtEnd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString chosen = QStringLiteral("devices.chip.") + QLatin1String(c.chosen);
        scroll(c.shownToChoose);
        click(chosen);
        // Waits for the chip's checked state, since choosing it goes through the model before the
        // chip redraws.
        ASSERT_TRUE(waitUntil([&] { return find(chosen) && find(chosen)->property("checked").toBool(); }));
        if (c.thenScrolledTo)
            scroll(c.thenScrolledTo);
        ASSERT_EQ(find(chosen) != nullptr, c.madeWhileAway);

        QQuickItem* before = find("devices.add");
        ASSERT_TRUE(before);
        // Every case starts from the add button, so one Tab shows where the strip's single stop
        // lies.
        before->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window.get(), Qt::Key_Tab);
        // The stop is the chosen chip even when it had to be made again for the Tab.
        ASSERT_EQ(focusedName(), chosen.toStdString());
        QQuickItem* chip = window->activeFocusItem();
        EXPECT_TRUE(chip->property("visualFocus").toBool()) << "no ring";
        // The chip the Tab reached must end up wholly inside the strip's bounds, so focus also
        // scrolls it into view. The message gives its position and the scroll values if not.
        ASSERT_TRUE(waitUntil([&] {
            const QRectF shape = chip->mapRectToItem(chips, QRectF(0, 0, chip->width(), chip->height()));
            return QRectF(0, 0, chips->width(), chips->height()).contains(shape);
        })) << "the chosen chip is out of view: at "
            << chip->mapToItem(chips, QPointF()).x() << " contentX " << chips->property("contentX").toReal()
            << " originX " << chips->property("originX").toReal();

        // The next Tab leaves the strip; Shift+Tab comes back to the same chip, and once more
        // goes before the strip.
        QTest::keyClick(window.get(), Qt::Key_Tab);
        EXPECT_FALSE(strip->isAncestorOf(window->activeFocusItem())) << "Tab stopped in the strip on " << focusedName();
        QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusedName(), chosen.toStdString());
        QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusedName(), "devices.add");
    }
}

TEST_F(DevicesScreenTest, OnceTheListHasSettledTheWindowDrawsNoFrame)
{
    ASSERT_TRUE(openWithDemoDevices());
    QQuickItem* list = waitFor("devices.list");
    ASSERT_TRUE(list);
    // Waits until the first card no longer moves, then the wait below lets fades and transitions
    // end.
    ASSERT_TRUE(testsupport::waitUntilStill(waitFor("deviceCard.switch")));
    // Fades and page transitions are over well within this.
    QTest::qWait(500);
    // A list at rest is expected to cause no repaint at all for a full second.
    EXPECT_EQ(testsupport::framesDrawnWithin(list, 1000), 0);
}

TEST_F(DevicesScreenTest, TheAddButtonOpensAddingADeviceAndReloadsAfter)
{
    ASSERT_TRUE(openDevices());
    click("devices.add");
    // The add button pushes a second page onto the navigator.
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 2; }));
    const std::size_t loads = server.requestsTo("/api/devices").size();
    // Popping back to the tab triggers exactly one more devices load.
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices").size() == loads + 1; }));
}

TEST_F(DevicesScreenTest, AFailedLoadShowsTheErrorAndRetries)
{
    server.respond("GET", "/api/devices", ScriptedResponse::json(500, R"({"error":"boom"})"));
    auto* state = openDevices();
    ASSERT_TRUE(state);
    // A 500 answer turns the body to error with the generic title and message.
    EXPECT_EQ(state->body(), QStringLiteral("error"));
    EXPECT_EQ(state->errorTitle(), QStringLiteral("Something went wrong"));
    EXPECT_EQ(state->errorMessage(), QStringLiteral("An unexpected error occurred. Please try again."));
    ASSERT_TRUE(waitFor("devices.error"));

    serveDevices(R"([{"id":"lamp","name":"Lamp","type":"light","is_connected":true}])");
    state->loadData();
    ASSERT_TRUE(waitUntil([&] { return state->body() == QStringLiteral("list"); }));

    // A failing favourites read fails the load too, and keeps what was shown.
    platform.preferences.failWith(testsupport::FakeFailure{QStringLiteral("io"), QStringLiteral("disk gone")});
    // The cache is cleared so the next load reads the preferences again and meets the failure.
    core::FavoritesService::clearCacheForTesting();
    state->loadData();
    ASSERT_TRUE(waitUntil([&] { return state->body() == QStringLiteral("error"); }));
    // The cards from the last good load stay in the model while the body shows the error.
    EXPECT_EQ(cardIds(*state), QStringList{"lamp"});
}

TEST_F(DevicesScreenTest, AnEndedSessionSaysSoAndOffersToSignInAgain)
{
    // Where the button leads is the same for every screen (the Profile tab's test follows it).
    server.respond("GET", "/api/devices", ScriptedResponse::json(401, "{}"));
    auto* state = openDevices();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("errorState.secondary"));
    // A 401 on the list gives the authentication message and a secondary Sign In Again button.
    EXPECT_EQ(textOf("errorState.message"), QStringLiteral("Authentication required. Please log in again."));
    EXPECT_EQ(textOf("errorState.secondary"), QStringLiteral("Sign In Again"));
    // The stored token is still there after the 401.
    EXPECT_NE(platform.secureStore.value(QStringLiteral("auth_token")), std::nullopt) << "kept until the user acts";
}

TEST_F(DevicesScreenTest, ACommandRefusedForAnEndedSessionOffersToSignInAgain)
{
    answerPost("/api/devices/switch/gang/0/toggle", 401);
    // Gang 2 fails with a 500, which is not a session failure, to compare the snackbar actions.
    answerPost("/api/devices/switch/gang/2/toggle", 500);
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("gang.switch.0"));
    click("gang.switch.0");
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Error toggling Light: Authentication required. Please log in again."));
    // Only the 401 earns a Sign In action on the snackbar.
    EXPECT_EQ(messenger->currentSnackBar()->actionLabel, QStringLiteral("Sign In"));
    click("gang.switch.2");
    // The unnamed gang is called "gang 3" in lowercase in the message, while its card title reads
    // "Gang 3".
    ASSERT_TRUE(waitUntil([&] { return snackBarText().startsWith(QStringLiteral("Error toggling gang 3: ")); }));
    EXPECT_TRUE(messenger->currentSnackBar()->actionLabel.isEmpty());
}

TEST_F(DevicesScreenTest, OtherLoadFailuresOfferOnlyTryAgain)
{
    server.respond("GET", "/api/devices", ScriptedResponse::json(500, "{}"));
    auto* state = openDevices();
    ASSERT_TRUE(state);
    // Without a 401, the error state offers only its retry button.
    ASSERT_TRUE(waitFor("errorState.retry"));
    EXPECT_EQ(find("errorState.secondary"), nullptr);
}

TEST_F(DevicesScreenTest, OpeningTheTabWithAUnitSelectedLoadsItOnce)
{
    serveUnits(R"([{"id":"u1","name":"Home"}])");
    core::Unit home;
    home.id = QStringLiteral("u1");
    home.name = QStringLiteral("Home");
    // The unit is selected before the tab opens, so the first load asks for it.
    providers->read<core::UnitProvider>().setSelectedUnit(home);
    ASSERT_TRUE(openWithDemoDevices());
    QTest::qWait(100);
    // The first check of the selected unit finds the unit the first load asked for.
    EXPECT_EQ(server.requestsTo("/api/devices").size(), 1u);
    const auto roomRequests = server.requestsTo("/api/rooms");
    ASSERT_FALSE(roomRequests.empty());
    // The latest rooms request names the selected unit.
    EXPECT_EQ(roomRequests.back().queryItems().at("unit_id"), "u1");
}

TEST_F(DevicesScreenTest, ANewlySelectedUnitClearsTheFilterAndReloadsForThatUnit)
{
    serveUnits(R"([{"id":"u1","name":"Home"},{"id":"u2","name":"Office"}])");
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    // A room filter is set, so the test can see it cleared by the change of unit.
    click("devices.chip.r2");
    const std::size_t loads = server.requestsTo("/api/devices").size();

    core::Unit office;
    office.id = QStringLiteral("u2");
    office.name = QStringLiteral("Office");
    // The reload comes after the screen's next frame, which a hidden window does not draw.
    window->hide();
    providers->read<core::UnitProvider>().setSelectedUnit(office);
    // The filter is cleared at the moment the unit changes, well before any reload.
    EXPECT_TRUE(state->allChipSelected());
    QTest::qWait(300);
    // While the window is hidden, 300 ms pass with no new devices request.
    EXPECT_EQ(server.requestsTo("/api/devices").size(), loads);
    window->show();
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices").size() == loads + 1; }));
    ASSERT_TRUE(waitUntil([&] { return !state->loading(); }));
    const auto roomRequests = server.requestsTo("/api/rooms");
    // The reload after the window returns asks for the rooms of the new unit.
    EXPECT_EQ(roomRequests.back().queryItems().at("unit_id"), "u2");

    // A notification without a change of unit does nothing.
    providers->read<core::UnitProvider>().setUnits({office});
    QTest::qWait(100);
    // Still one reload in all: the units list changed but the selected unit did not.
    EXPECT_EQ(server.requestsTo("/api/devices").size(), loads + 1);
}

TEST_F(DevicesScreenTest, AFailedSwitchPutsTheSwitchBackAndSaysWhy)
{
    answerPost("/api/devices/lamp/toggle", 500);
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("deviceCard.lamp.switch"));
    click("deviceCard.lamp.switch");
    // The lamp starts on. The tap shows it off straight away, and the 500 answer puts it back on
    // with the error in a snackbar.
    EXPECT_FALSE(cardOf(*state, "lamp").value("switchOn").toBool());
    ASSERT_TRUE(waitUntil([&] { return cardOf(*state, "lamp").value("switchOn").toBool(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Error toggling device: An unexpected error occurred. Please try again."));
    const auto request = server.requestsTo("/api/devices/lamp/toggle").at(0);
    // The request asked for off, the state shown after the tap.
    EXPECT_NE(request.body.find("\"off\""), std::string::npos);
}

TEST_F(DevicesScreenTest, GangTapsSwitchAtOnceAndRollBackAlone)
{
    answerPost("/api/devices/switch/gang/0/toggle", 200);
    answerPost("/api/devices/switch/gang/2/toggle", 503);
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("gang.switch.0"));
    click("gang.switch.0");
    // Gang 0 was ON and reads off at once, and the tap gives a single light-impact haptic.
    EXPECT_FALSE(gangOf(*state, "switch", 0).value("on").toBool());
    EXPECT_EQ(haptics, QList{platform::Haptics::Kind::lightImpact});
    click("gang.switch.2");
    EXPECT_FALSE(gangOf(*state, "switch", 2).value("on").toBool());
    // Gang 2 started "On", shows off after the tap, and returns to on when its 503 comes back.
    ASSERT_TRUE(waitUntil([&] { return gangOf(*state, "switch", 2).value("on").toBool(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Error toggling gang 3: An unexpected error occurred. Please try again."));
    // The failure of gang 2 leaves gang 0's successful change alone, in both the model and its
    // badge.
    EXPECT_FALSE(gangOf(*state, "switch", 0).value("on").toBool());
    EXPECT_EQ(textOf("gang.switch.0.badge"), QStringLiteral("Off"));
    const auto request = server.requestsTo("/api/devices/switch/gang/0/toggle").at(0);
    EXPECT_NE(request.body.find("\"off\""), std::string::npos);
}

// A command whose connection broke after it went out may have been carried out: the failure
// is shown as for any other, then the device is read again and shows what the server holds.
class UnknownOutcomeTest;

// kDevices after the lamp was switched off, the switch's light switched off and its fan on.
const std::string kDevicesCarriedOut = R"([
  {"id":"purifier","name":"Air Purifier","type":"quilvo","is_connected":false,"room_id":"r2","battery_level":14},
  {"id":"switch","name":"Living Switch","type":"orvane","is_connected":true,"room_id":"r1",
   "status":{"gangs":[{"name":"Light","state":"off","connected_to":"light"},
                      {"name":"Ceiling Fan","state":"on","level":"1"},
                      {"state":"On","connected_to":null}]}},
  {"id":"lamp","name":"Desk Lamp","type":"light","is_connected":false,"room_id":"gone"}
])";

// A switch whose fan runs at speed 1, and the same after its speed was set to 3.
const std::string kFanAtOne =
    R"([{"id":"switch","name":"Living Switch","type":"orvane","is_connected":true,"room_id":"r1",
  "status":{"gangs":[{"name":"Light","state":"on"},{"name":"Ceiling Fan","state":"on","level":1}]}}])";
// Same switch as kFanAtOne with the fan's level 3, which is what the server holds after the speed
// was set.
const std::string kFanAtThree =
    R"([{"id":"switch","name":"Living Switch","type":"orvane","is_connected":true,"room_id":"r1",
  "status":{"gangs":[{"name":"Light","state":"on"},{"name":"Ceiling Fan","state":"on","level":3}]}}])";

// One command whose connection breaks after it is sent: how to issue it, how to read the control
// it changes, the snackbar text expected and the state the server ends up holding.
struct UnknownOutcomeCase {
    const char* name;
    const char* path;
    std::function<void(UnknownOutcomeTest&)> command;
    // Reads the control the command changes, as a bool, from the screen's state.
    std::function<bool(const devices::DevicesScreenState&)> shownOn;
    const char* failure;
    bool onAtTheServer; // after the server carried the command out
    // The device list before and after the server carried the command out.
    std::string devicesBefore = kDevices;
    std::string devicesAfter = kDevicesCarriedOut;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const UnknownOutcomeCase& value, std::ostream* out) { *out << value.name; }

// The using-declarations in the public section let the case lambdas call click and waitFor on the
// fixture.
class UnknownOutcomeTest : public DevicesScreenTest, public ::testing::WithParamInterface<UnknownOutcomeCase> {
public:
    using DevicesScreenTest::click;
    using DevicesScreenTest::waitFor;
};

TEST_P(UnknownOutcomeTest, ShowsTheFailureThenWhatTheServerHolds)
{
    const UnknownOutcomeCase& c = GetParam();
    // Shared and atomic so both responders see the same flag on whatever thread the server
    // answers.
    auto carriedOut = std::make_shared<std::atomic<bool>>(false);
    // The server marks the command as carried out, then resets the connection without an answer.
    server.respond("POST", c.path, [carriedOut](const testsupport::RecordedRequest&) {
        carriedOut->store(true);
        return ScriptedResponse::stalled(ScriptedResponse::Stall::resetUnanswered);
    });
    serveRooms(kRooms);
    // Each devices read serves the before list until the command has arrived, and the after list
    // from then on.
    server.respond("GET", "/api/devices", [carriedOut, c](const testsupport::RecordedRequest&) {
        return ScriptedResponse::json(200,
                                      R"({"devices":)" + (carriedOut->load() ? c.devicesAfter : c.devicesBefore) + "}");
    });
    auto* state = openDevices();
    ASSERT_TRUE(state);
    const std::size_t loads = server.requestsTo("/api/devices").size();
    c.command(*this);
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QString::fromUtf8(c.failure));
    // The failure causes exactly one reload of the devices.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices").size() == loads + 1; }));
    EXPECT_TRUE(waitUntil([&] { return c.shownOn(*state) == c.onAtTheServer; }));
    // Gives any late rollback or second reload time to happen before the final checks.
    QTest::qWait(100);
    EXPECT_EQ(c.shownOn(*state), c.onAtTheServer);
    // The command was sent only once, with no retry, and the list was read again only once.
    EXPECT_EQ(server.requestsTo(c.path).size(), 1u);
    EXPECT_EQ(server.requestsTo("/api/devices").size(), loads + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UnknownOutcomeTest,
    ::testing::Values(
        UnknownOutcomeCase{
            "switch", "/api/devices/lamp/toggle",
            [](UnknownOutcomeTest& t) {
                // The lamp starts on in kDevices and is off and offline in the after list, so the
                // reload should show it off.
                ASSERT_TRUE(t.waitFor("deviceCard.lamp.switch"));
                t.click("deviceCard.lamp.switch");
            },
            [](const devices::DevicesScreenState& s) { return cardOf(s, "lamp").value("switchOn").toBool(); },
            "Error toggling device: Network connection failed. Please check your internet connection and try again.",
            false},
        UnknownOutcomeCase{
            "gang", "/api/devices/switch/gang/0/toggle",
            [](UnknownOutcomeTest& t) {
                // The switch's light starts ON and is off in the after list.
                ASSERT_TRUE(t.waitFor("gang.switch.0"));
                t.click("gang.switch.0");
            },
            [](const devices::DevicesScreenState& s) { return gangOf(s, "switch", 0).value("on").toBool(); },
            "Error toggling Light: Network connection failed. Please check your internet connection and try again.",
            false},
        UnknownOutcomeCase{
            "fan", "/api/devices/switch/fan/1/toggle",
            [](UnknownOutcomeTest& t) {
                ASSERT_TRUE(t.waitFor("gang.switch.1"));
                t.click("gang.switch.1");
                ASSERT_TRUE(t.waitFor("fanSheet.power"));
                QTest::qWait(300); // the sheet's entrance
                // The fan starts off and is on at level 1 in the after list.
                t.click("fanSheet.power");
            },
            [](const devices::DevicesScreenState& s) { return gangOf(s, "switch", 1).value("on").toBool(); },
            "Error toggling fan: Network connection failed. Please check your internet connection and try again.",
            true},
        UnknownOutcomeCase{
            "fanSpeed", "/api/devices/switch/fan/1/speed",
            [](UnknownOutcomeTest& t) {
                ASSERT_TRUE(t.waitFor("gang.switch.1"));
                t.click("gang.switch.1");
                ASSERT_TRUE(t.waitFor("fanSheet.slider"));
                QTest::qWait(300); // the sheet's entrance
                // This case brings its own lists, fan at level 1 before and level 3 after, so
                // Speed 3 shows what the server holds.
                t.clickSliderAt(3);
            },
            [](const devices::DevicesScreenState& s) {
                return gangOf(s, "switch", 1).value("label") == QStringLiteral("Speed 3");
            },
            "Error setting fan speed: Network connection failed. Please check your internet connection and try "
            "again.",
            true, kFanAtOne, kFanAtThree}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicesScreenTest, AnOfflineSwitchIgnoresTaps)
{
    serveDevices(R"([{"id":"switch","name":"Switch","type":"orvane","is_connected":false,
                      "status":{"gangs":[{"name":"Light","state":"off"},{"name":"Fan","state":"off"}]}}])");
    auto* state = openDevices();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("gang.switch.0"));
    // An offline switch's gangs are disabled, and the clicks below must not switch a gang, open
    // the fan sheet or send anything.
    EXPECT_FALSE(find("gang.switch.0")->isEnabled());
    click("gang.switch.0");
    click("gang.switch.1");
    QTest::qWait(50);
    EXPECT_FALSE(gangOf(*state, "switch", 0).value("on").toBool());
    EXPECT_EQ(messenger->modalCount(), 0);
    EXPECT_TRUE(server.requestsTo("/api/devices/switch/gang/0/toggle").empty());
}

TEST_F(DevicesScreenTest, TheFanSheetSwitchesTheFanAndReopens)
{
    answerPost("/api/devices/switch/fan/1/toggle", 200);
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("gang.switch.1"));
    click("gang.switch.1");
    ASSERT_TRUE(waitFor("fanSheet.power"));
    // The fan starts off at level 2, so the sheet reads Off and its slider is disabled.
    EXPECT_EQ(textOf("fanSheet.powerText"), QStringLiteral("Off"));
    EXPECT_FALSE(find("fanSheet.slider")->isEnabled());
    QTest::qWait(300); // the sheet's entrance
    grab(QStringLiteral("devices-fan-sheet.png"));
    click("fanSheet.power");
    ASSERT_TRUE(waitUntil([&] { return gangOf(*state, "switch", 1).value("on").toBool(); }));
    // Switching on is expected to show Speed 1 rather than the earlier level 2, and switching off
    // later shows Speed 0.
    EXPECT_EQ(gangOf(*state, "switch", 1).value("label"), QStringLiteral("Speed 1"));
    EXPECT_TRUE(haptics.contains(platform::Haptics::Kind::mediumImpact));
    // The sheet is expected to come back open, reading On, once the change has gone through.
    ASSERT_TRUE(waitUntil([&] {
        return messenger->modalCount() == 1 && find("fanSheet.powerText") &&
               textOf("fanSheet.powerText") == QStringLiteral("On");
    }));
    EXPECT_TRUE(find("fanSheet.slider")->isEnabled());
    const auto request = server.requestsTo("/api/devices/switch/fan/1/toggle").at(0);
    EXPECT_NE(request.body.find("\"on\""), std::string::npos);

    click("fanSheet.power");
    ASSERT_TRUE(waitUntil([&] { return !gangOf(*state, "switch", 1).value("on").toBool(); }));
    EXPECT_EQ(gangOf(*state, "switch", 1).value("label"), QStringLiteral("Speed 0"));
}

TEST_F(DevicesScreenTest, AFanSheetClosedWhileItsSwitchIsOutStaysClosedWhenTheAnswerComes)
{
    // The answer waits until the test lets it go (or a few seconds at most).
    std::atomic<bool> release{false};
    server.respond("POST", "/api/devices/switch/fan/1/toggle", [&release](const testsupport::RecordedRequest&) {
        // Holds the answer in 10 ms steps until released, for at most 500 of them, which is about
        // five seconds.
        for (int waited = 0; !release && waited < 500; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ScriptedResponse::json(200, R"({"success":true})");
    });
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(waitFor("gang.switch.1"));
    click("gang.switch.1");
    ASSERT_TRUE(waitFor("fanSheet.power"));
    QTest::qWait(300); // the sheet's entrance
    click("fanSheet.power");
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/api/devices/switch/fan/1/toggle").empty(); }));
    // Escape closes the sheet while its request is still out.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));

    release = true;
    ASSERT_TRUE(waitUntil([&] { return gangOf(*state, "switch", 1).value("on").toBool(); }));
    QTest::qWait(300);
    // The successful answer updates the gang but must not bring the closed sheet back.
    EXPECT_EQ(messenger->modalCount(), 0) << "the closed sheet came back";
}

TEST_F(DevicesScreenTest, AFailedFanSwitchKeepsTheSheetOpenAndChangesNothing)
{
    answerPost("/api/devices/switch/fan/1/toggle", 500);
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("gang.switch.1"));
    click("gang.switch.1");
    ASSERT_TRUE(waitFor("fanSheet.power"));
    click("fanSheet.power");
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Error toggling fan: An unexpected error occurred. Please try again."));
    // After a failed switch the sheet stays open, and the fan keeps off and Speed 2.
    EXPECT_EQ(messenger->modalCount(), 1);
    EXPECT_FALSE(gangOf(*state, "switch", 1).value("on").toBool());
    EXPECT_EQ(gangOf(*state, "switch", 1).value("label"), QStringLiteral("Speed 2"));
}

class FanSpeedTest : public DevicesScreenTest {
protected:
    // A switch whose fan is on at level 0, its sheet open.
    devices::DevicesScreenState* openFanSheet(int speedStatus)
    {
        // The fan is gang 0 here, so its speed path is fan/0.
        answerPost("/api/devices/switch/fan/0/speed", speedStatus);
        serveDevices(R"([{"id":"switch","name":"Switch","type":"orvane","is_connected":true,
                          "status":{"gangs":[{"name":"Fan","state":"on","level":0}]}}])");
        auto* state = openDevices();
        if (!state || !waitFor("gang.switch.0"))
            return nullptr;
        click("gang.switch.0");
        if (!waitFor("fanSheet.slider"))
            return nullptr;
        QTest::qWait(300); // the sheet's entrance
        // Haptics from opening the sheet are cleared, so only the slider's own clicks are counted.
        haptics.clear();
        return state;
    }

    void dragSliderToTheEnd()
    {
        QQuickItem* slider = find("fanSheet.slider");
        const qreal handleX = 12; // the left padding, where level 0 sits
        const QPointF start = slider->mapToScene(QPointF(handleX, slider->height() / 2));
        // Ends 4 px short of the slider's right edge, past the last level.
        const QPointF end = slider->mapToScene(QPointF(slider->width() - 4, slider->height() / 2));
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start.toPoint());
        // Thirty evenly spaced moves, 5 ms apart, so the handle passes each level on its way.
        for (int step = 1; step <= 30; ++step) {
            const QPointF at = start + (end - start) * (step / 30.0);
            QTest::mouseMove(window.get(), at.toPoint(), 5);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, end.toPoint());
    }
};

TEST_F(FanSpeedTest, DraggingToTheTopClicksOncePerLevelAndAsksOnce)
{
    auto* state = openFanSheet(200);
    ASSERT_TRUE(state);
    dragSliderToTheEnd();
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices/switch/fan/0/speed").size() == 1; }));
    // Three selection clicks for levels 1, 2 and 3, and one request once the drag ends.
    EXPECT_EQ(haptics, QList<platform::Haptics::Kind>(3, platform::Haptics::Kind::selectionClick));
    // The single request carries the level reached, 3.
    EXPECT_NE(server.requestsTo("/api/devices/switch/fan/0/speed").at(0).body.find("3"), std::string::npos);
    EXPECT_EQ(gangOf(*state, "switch", 0).value("label"), QStringLiteral("Speed 3"));
    QTest::qWait(100);
    EXPECT_EQ(server.requestsTo("/api/devices/switch/fan/0/speed").size(), 1u);
}

TEST_F(FanSpeedTest, AFailedSpeedChangePutsTheLevelBack)
{
    auto* state = openFanSheet(500);
    ASSERT_TRUE(state);
    dragSliderToTheEnd();
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(),
              QStringLiteral("Error setting fan speed: An unexpected error occurred. Please try again."));
    // The 500 answer puts the label back at Speed 0, where the drag started.
    EXPECT_EQ(gangOf(*state, "switch", 0).value("label"), QStringLiteral("Speed 0"));
}

TEST_F(DevicesScreenTest, TheHeartMarksAndClearsAFavourite)
{
    auto* state = openWithDemoDevices();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("deviceCard.lamp.favorite"));
    click("deviceCard.lamp.favorite");
    ASSERT_TRUE(waitUntil([&] { return cardOf(*state, "lamp").value("favorite").toBool(); }));
    // The favourite is stored as an array of ids under favorite_devices.
    EXPECT_EQ(platform.preferences.value(QStringLiteral("favorite_devices")),
              QCborValue(QCborArray{QStringLiteral("lamp")}));
    // Becoming a favourite leaves the card order unchanged.
    EXPECT_EQ(cardIds(*state), (QStringList{"switch", "lamp", "purifier"}));
    click("deviceCard.lamp.favorite");
    ASSERT_TRUE(waitUntil([&] { return !cardOf(*state, "lamp").value("favorite").toBool(); }));
    // The heart gives no haptic feedback.
    EXPECT_TRUE(haptics.isEmpty());
}

// Two quick changes of one control whose requests both fail, answered in the order sent: the
// control ends at what it showed before the first, not at a state no request reached.
class OverlappingFailuresTest;

// Two changes of one control, how to read it, and the value it shows before either change.
struct OverlapCase {
    const char* name;
    const char* path; // both requests go there
    std::function<QVariant(const devices::DevicesScreenState&)> shown;
    // The two changes, made one after the other while the first is still out.
    std::function<void(OverlappingFailuresTest&)> first;
    std::function<void(OverlappingFailuresTest&)> second;
    // Compared as text at several points, and by value in the final wait.
    QVariant before;
};

void PrintTo(const OverlapCase& value, std::ostream* out) { *out << value.name; }

class OverlappingFailuresTest : public DevicesScreenTest, public ::testing::WithParamInterface<OverlapCase> {
public:
    using DevicesScreenTest::click;
};

// The first fan change: open the sheet of the fan, at level 2 in this list, and pick level 3.
void openFanSheetAtThree(OverlappingFailuresTest& test)
{
    test.click("gang.switch.1");
    QTest::qWait(300); // the sheet's entrance
    test.clickSliderAt(3);
}

TEST_P(OverlappingFailuresTest, TheControlEndsAtWhatItShowedBefore)
{
    const OverlapCase& row = GetParam();
    testsupport::AnswerGate gate;
    // Every POST to the path is held and then fails with a 500, in the order the gate lets them
    // go.
    server.respond("POST", row.path, gate.hold(ScriptedResponse::json(500, "{}")));
    serveDevices(R"([
      {"id":"switch","name":"Living Switch","type":"orvane","is_connected":true,
       "status":{"gangs":[{"name":"Light","state":"on"},{"name":"Ceiling Fan","state":"on","level":2}]}},
      {"id":"lamp","name":"Desk Lamp","type":"light","is_connected":true}])");
    auto* state = openDevices();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("gang.switch.0"));
    EXPECT_EQ(row.shown(*state).toString(), row.before.toString());

    row.first(*this);
    // The second change is made only once the first request is held, so both are out together.
    ASSERT_TRUE(waitUntil([&] { return gate.waiting() == 1; }));
    row.second(*this);
    ASSERT_TRUE(waitUntil([&] { return gate.waiting() == 2; }));
    // The value after both changes, which is what the second request asked for.
    const QVariant asked = row.shown(*state);

    gate.releaseOne();
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    // After the first failure the control still shows the second change.
    EXPECT_EQ(row.shown(*state).toString(), asked.toString()) << "the second change is still out";
    gate.releaseOne();
    ASSERT_TRUE(waitUntil([&] { return gate.waiting() == 0; }));
    // After both fail the control returns to its first value. For the gang, on becomes off then on
    // again, and it must not stop at off, which no request reached.
    EXPECT_TRUE(waitUntil([&] { return row.shown(*state) == row.before; }));
    EXPECT_EQ(row.shown(*state).toString(), row.before.toString());
}

// Fan speed runs 2, then 3, then 1. When both fail it must end at Speed 2, not at 3, the value
// just before the second change.
INSTANTIATE_TEST_SUITE_P(
    Controls, OverlappingFailuresTest,
    ::testing::Values(
        OverlapCase{"gang", "/api/devices/switch/gang/0/toggle",
                    [](const devices::DevicesScreenState& state) { return gangOf(state, "switch", 0).value("on"); },
                    [](OverlappingFailuresTest& test) { test.click("gang.switch.0"); },
                    [](OverlappingFailuresTest& test) { test.click("gang.switch.0"); }, QVariant(true)},
        OverlapCase{"deviceSwitch", "/api/devices/lamp/toggle",
                    [](const devices::DevicesScreenState& state) { return cardOf(state, "lamp").value("switchOn"); },
                    [](OverlappingFailuresTest& test) { test.click("deviceCard.lamp.switch"); },
                    [](OverlappingFailuresTest& test) { test.click("deviceCard.lamp.switch"); }, QVariant(true)},
        OverlapCase{"fanSpeed", "/api/devices/switch/fan/1/speed",
                    [](const devices::DevicesScreenState& state) { return gangOf(state, "switch", 1).value("label"); },
                    openFanSheetAtThree, [](OverlappingFailuresTest& test) { test.clickSliderAt(1); },
                    QVariant(QStringLiteral("Speed 2"))}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
