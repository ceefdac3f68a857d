/*
 * Tests the app's state holders and lookup containers: UnitProvider selection, Bloc event handling
 * through ThemeBloc, a coroutine test holder and SchedulingBloc, plus ProviderScope and
 * ServiceLocator. Notifications are counted with QSignalSpy. Holders using ApiService run against
 * a FakePlatform that is settled first. ProviderScope tests log each construction and release to
 * pin down lazy creation and reverse-order release.
 */
#include "await_task.h"
#include "fake_platform/fake_platform.h"

#include "core/bloc/theme_bloc.h"
#include "core/providers/provider_scope.h"
#include "core/providers/unit_provider.h"
#include "core/services/api_service.h"
#include "di/service_locator.h"
#include "features/scheduling/scheduling_bloc.h"
#include "features/scheduling/scheduling_providers.h"

#include <QCoro/QCoroTimer>
#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace core;

namespace {

// The name defaults to Home, so units can differ only in id and default flag.
Unit unit(const char* id, bool isDefault = false, const char* name = "Home")
{
    Unit u;
    u.id = QString::fromLatin1(id);
    u.name = QString::fromLatin1(name);
    u.isDefault = isDefault;
    return u;
}

std::optional<QString> selectedId(const UnitProvider& provider)
{
    return provider.selectedUnit() ? std::optional<QString>(provider.selectedUnit()->id) : std::nullopt;
}

// The default unit wins over list order; without one, the first unit is taken.
TEST(UnitProvider, SelectsTheDefaultUnitThenTheFirst)
{
    UnitProvider withDefault;
    withDefault.setUnits({unit("a"), unit("b", true)});
    EXPECT_EQ(selectedId(withDefault), QStringLiteral("b"));

    UnitProvider withoutDefault;
    withoutDefault.setUnits({unit("a"), unit("b")});
    EXPECT_EQ(selectedId(withoutDefault), QStringLiteral("a"));
}

TEST(UnitProvider, KeepsTheHeldSelectionWhileItsIdIsListed)
{
    UnitProvider provider;
    provider.setUnits({unit("c", false, "Cabin")});
    QSignalSpy changes(&provider, &UnitProvider::changed);

    // Selection is matched by id, but the held record is not swapped for the renamed one. Every
    // setUnits call fires changed, even an empty list given twice.
    provider.setUnits({unit("a", true), unit("c", false, "Cabin renamed")});
    EXPECT_EQ(provider.selectedUnit()->name, QStringLiteral("Cabin")) << "the held record stays, not the new one";
    EXPECT_EQ(changes.count(), 1);

    provider.setUnits({});
    EXPECT_EQ(provider.selectedUnit(), std::nullopt);
    EXPECT_EQ(changes.count(), 2);

    provider.setUnits({});
    EXPECT_EQ(changes.count(), 3) << "setUnits always notifies";
}

TEST(UnitProvider, SelectionChangesOnlyWithAnotherId)
{
    UnitProvider provider;
    provider.setUnits({unit("a"), unit("b")});
    QSignalSpy changes(&provider, &UnitProvider::changed);

    // setSelectedUnit also compares by id, so the same id under another name neither notifies nor
    // replaces. Clearing an empty selection does not notify.
    provider.setSelectedUnit(unit("a", false, "Other name"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(provider.selectedUnit()->name, QStringLiteral("Home"));

    provider.setSelectedUnit(unit("b"));
    EXPECT_EQ(changes.count(), 1);
    provider.setSelectedUnit(std::nullopt);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(provider.selectedUnit(), std::nullopt);
    provider.setSelectedUnit(std::nullopt);
    EXPECT_EQ(changes.count(), 2);
}

TEST(ThemeBloc, StartsDarkAndTogglesThroughItsProperty)
{
    ThemeBloc bloc;
    // Reading through the meta-object also checks that the property is declared with a notify
    // signal.
    const QMetaProperty dark = bloc.metaObject()->property(bloc.metaObject()->indexOfProperty("isDarkMode"));
    ASSERT_TRUE(dark.hasNotifySignal());
    QSignalSpy changes(&bloc, &BlocBase::stateChanged);

    EXPECT_TRUE(dark.read(&bloc).toBool());
    bloc.add(ToggleTheme{});
    EXPECT_FALSE(dark.read(&bloc).toBool());
    // The event and the invokable toggle each flip the flag and emit once, for two changes in all.
    QMetaObject::invokeMethod(&bloc, "toggle");
    EXPECT_TRUE(bloc.isDarkMode());
    EXPECT_EQ(changes.count(), 2);

    bloc.close();
    bloc.add(ToggleTheme{});
    EXPECT_TRUE(bloc.isDarkMode()) << "a closed holder takes no events";
}

// A holder whose handlers wait, to show that events run side by side and that states of a
// closed holder are dropped.
struct Step {
    QString text;
    friend bool operator==(const Step&, const Step&) = default;
};
struct TestEvent {};
// Both derive from the Bloc's event type, so each gets its own handler through on<>.
struct Slow : TestEvent {};
struct Fast : TestEvent {};

class WaitingBloc : public Bloc<TestEvent, Step> {
public:
    WaitingBloc() : Bloc(Step{QStringLiteral("initial")})
    {
        // The slow handler waits 60 ms and the fast one 1 ms, so handlers run one after another
        // would finish slow first.
        on<Slow>([this](const Slow&) { return after(std::chrono::milliseconds(60), QStringLiteral("slow")); });
        on<Fast>([this](const Fast&) { return after(std::chrono::milliseconds(1), QStringLiteral("fast")); });
    }
    QStringList seen;

private:
    QCoro::Task<> after(std::chrono::milliseconds delay, QString text)
    {
        // If the holder is destroyed during the wait, this pointer becomes null and the coroutine
        // ends without touching members.
        QPointer<WaitingBloc> self(this);
        QTimer timer;
        timer.start(delay);
        co_await timer;
        if (!self)
            co_return;
        emitState(Step{text});
        // Reads state() back, so seen shows what the holder kept after emitState.
        seen.append(state().text);
    }
};

TEST(Bloc, CoroutineHandlersRunSideBySideAndStopEmittingWhenClosed)
{
    WaitingBloc bloc;
    bloc.add(Slow{});
    bloc.add(Fast{});
    ASSERT_TRUE(testsupport::waitUntil([&] { return bloc.seen.size() == 2; }));
    EXPECT_EQ(bloc.seen, (QStringList{"fast", "slow"}));

    // This Slow resumes after close, but its state is dropped. The spy, attached after close, sees
    // nothing within 150 ms, and the state stays slow from the first round.
    bloc.add(Slow{});
    bloc.close();
    QSignalSpy changes(&bloc, &BlocBase::stateChanged);
    EXPECT_FALSE(testsupport::waitUntil([&] { return changes.count() > 0; }, std::chrono::milliseconds(150)));
    EXPECT_EQ(bloc.state().text, QStringLiteral("slow"));
}

TEST(Bloc, AHolderDestroyedWhileAHandlerWaitsIsNotTouched)
{
    auto bloc = std::make_unique<WaitingBloc>();
    bloc->add(Slow{});
    bloc.reset();
    // 100 ms outlasts the 60 ms wait, so the handler does resume after reset; passing means that
    // resumption did not crash.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec(); // the handler resumes, sees the holder gone and ends
    SUCCEED();
}

// Lets the client's start-up refresh of the base URL finish, so that no call of it is still
// waiting when the fake platform goes away.
void settle(testsupport::FakePlatform& platform, ApiService& api)
{
    // The first connectivity check is awaited before a refresh of its own is run to its end.
    ASSERT_TRUE(testsupport::waitUntil([&] { return platform.connectivity.checkCount() > 0; }));
    testsupport::awaitTask(api.refreshBaseUrl());
}

TEST(SchedulingBloc, LoadsAndIgnoresChangesOutsideALoadedList)
{
    testsupport::FakePlatform platform;
    ApiService api;
    settle(platform, api);
    scheduling::SchedulingBloc bloc(api);
    QSignalSpy changes(&bloc, &BlocBase::stateChanged);
    EXPECT_TRUE(std::holds_alternative<scheduling::SchedulingInitial>(bloc.state()));

    bloc.add(scheduling::DeleteSchedule{});
    bloc.add(scheduling::ToggleSchedule{});
    EXPECT_EQ(changes.count(), 0) << "delete and toggle act only on a loaded list";

    // LoadSchedules switches to loading at once, and the add and update events that follow emit no
    // further change.
    bloc.add(scheduling::LoadSchedules{});
    bloc.add(scheduling::AddSchedule{});
    bloc.add(scheduling::UpdateSchedule{});
    EXPECT_TRUE(std::holds_alternative<scheduling::SchedulingLoading>(bloc.state()));
    EXPECT_EQ(changes.count(), 1) << "an equal state is not emitted again";
}

struct Trace {
    QStringList* events;
};
struct First {
    explicit First(QStringList& log) : log(log) { log.append("make first"); }
    QStringList& log;
};
struct Second {
    explicit Second(First& first) : log(first.log) { log.append("make second"); }
    QStringList& log;
};

TEST(ProviderScope, CreatesOnFirstReadAndReleasesInReverseOrder)
{
    QStringList log;
    {
        ProviderScope scope;
        scope.addLazy<First>([&](ProviderScope&) { return std::make_unique<First>(log); },
                             [&](First&) { log.append("release first"); });
        // Second's factory reads First, so the first read of Second builds First and then Second.
        // Release runs in reverse order of creation, and Trace is never read, so it is never built
        // or released.
        scope.addLazy<Second>([](ProviderScope& s) { return std::make_unique<Second>(s.read<First>()); },
                              [&](Second&) { log.append("release second"); });
        scope.addLazy<Trace>([](ProviderScope&) { return std::make_unique<Trace>(); },
                             [&](Trace&) { log.append("release never made"); });
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(&scope.read<Second>(), &scope.read<Second>());
        EXPECT_FALSE(scope.isCreated<Trace>());
        EXPECT_THROW(scope.read<int>(), std::logic_error);
    }
    EXPECT_EQ(log, (QStringList{"make first", "make second", "release second", "release first"}));
}

TEST(ProviderScope, ReachesAnExistingInstanceOnlyOnItsFirstRead)
{
    QStringList log;
    Trace instance{nullptr};
    {
        ProviderScope scope;
        // The getter runs on the first read only, and the release once. An unread scope calls
        // neither, so the log stays at two entries.
        scope.addExisting<Trace>(
            [&]() -> Trace& {
                log.append("reach");
                return instance;
            },
            [&](Trace&) { log.append("release"); });
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(&scope.read<Trace>(), &instance);
        EXPECT_EQ(&scope.read<Trace>(), &instance);
    }
    EXPECT_EQ(log, (QStringList{"reach", "release"}));
    {
        ProviderScope unread;
        unread.addExisting<Trace>([&]() -> Trace& {
            log.append("reached without a read");
            return instance;
        });
    }
    EXPECT_EQ(log.size(), 2);
}

TEST(SchedulingProviders, MakeTheHolderLazilyFromTheScopesClientAndCloseIt)
{
    testsupport::FakePlatform platform;
    ApiService api;
    settle(platform, api);
    QPointer<scheduling::SchedulingBloc> made;
    bool closedAtRelease = false;
    {
        ProviderScope scope;
        scope.addExisting(api);
        const QList<Provider> providers = scheduling::getSchedulingProviders();
        ASSERT_EQ(providers.size(), 1);
        // The single provider registers SchedulingBloc lazily. Releasing the scope closes and
        // deletes it, so the guarded pointer ends null.
        for (const Provider& provider : providers)
            provider(scope);
        EXPECT_FALSE(scope.isCreated<scheduling::SchedulingBloc>());
        made = &scope.read<scheduling::SchedulingBloc>();
        QObject::connect(made, &BlocBase::closed, [&] { closedAtRelease = true; });
    }
    EXPECT_TRUE(closedAtRelease);
    EXPECT_TRUE(made.isNull());
}

struct Counter {
    // Counts constructions across the whole test binary, so the zero check relies on no other test
    // making a Counter.
    static inline int made = 0;
    Counter() { ++made; }
};

TEST(ServiceLocator, MakesALazySingletonOnFirstLookup)
{
    ServiceLocator locator;
    EXPECT_FALSE(locator.isRegistered<Counter>());
    EXPECT_THROW(locator.get<Counter>(), std::logic_error);
    // Registering does not call the factory; the first get does, and later gets return the same
    // object.
    locator.registerLazySingleton<Counter>([] { return std::make_unique<Counter>(); });
    EXPECT_EQ(Counter::made, 0);
    Counter& first = locator.get<Counter>();
    EXPECT_EQ(&locator.get<Counter>(), &first);
    EXPECT_EQ(Counter::made, 1);
    EXPECT_EQ(&di(), &di());
}

} // namespace
