// Start-up and every list that grows with the user's data, each measured side by side with a
// bare Qt Quick floor of the same work in the same run, program and floor in turn, a process
// per measurement; medians of the rounds.
//   bench_ui [--rounds N] [--sizes 10,1000,10000] [list ...]
//   bench_ui --serve <list> <n>: only the seeded backend, to profile a probe by hand
// Start-up: the program (bundle/draviks) against a bare Qt Quick window with one Text, from
// the process's start to its first frame, and the PSS once the program shows sign-in. Each
// list (devices, rooms, room-devices, reminders, automations, units, unit-sheet,
// admin-devices, users; all by default):
// the stand-in backend seeded with that many records of the list, the program's screen opened
// as its user opens it against bare_list, the floor: time until the rows are shown, the UI
// thread's longest stall, PSS with the list shown and after scrolling it to its last row.
// On the devices tab, the program's time from a gang's tap to the frame that shows it, and
// that tap at the largest size against the smallest. Each figure with its goal and whether
// the medians meet it. stall_check proves the stall meter first.
// Runs on the platform users get, xcb with the OpenGL path (Mesa's llvmpipe on Xvfb):
//   xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" scripts/with-keyring build/bench-keyrings build/bin/bench_ui
#include "bench_home.h"
#include "bench_lists.h"
#include "probe_support.h"

#include "backend/demo_data.h"
#include "backend/storage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Figures = QMap<QString, double>;

// After the first frame: the splash's 2.5 s and the sign-in screen's own start.
constexpr int kSignInWaitMs = 4500;

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long pssKbOf(qint64 pid)
{
    return bench::kbFieldOf(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), QByteArrayLiteral("Pss:"));
}

QProcessEnvironment environmentIn(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The window system and OpenGL path users get, drawn by Mesa in software.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("xcb_glx"));
    environment.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"));
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("DRAVIKS_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
    return environment;
}

// The process is ended with this one, however this one ends: killed, bench_ui leaves no
// backend or probe running behind it.
void endWithThisProcess(QProcess& process)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) // this one ended before the signal was asked for
            ::_exit(1);
    });
}

void stop(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// Starts the program, waits for its first frame, reads its PSS once it shows sign-in.
Figures startUp(const QString& program)
{
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(environmentIn(home));
    endWithThisProcess(process);
    const long long start = nowNs();
    process.start(program, {});
    Figures figures;
    QByteArray stderrText;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000 && process.state() != QProcess::NotRunning && !figures.contains("first_frame")) {
        process.waitForReadyRead(20);
        stderrText += process.readAllStandardError();
        const qsizetype at = stderrText.indexOf("draviks: first frame ");
        const qsizetype end = at < 0 ? -1 : stderrText.indexOf('\n', at);
        if (end < 0)
            continue;
        const long long frame = stderrText.mid(at + 21, end - at - 21).toLongLong();
        figures.insert("first_frame", (frame - start) / 1e6);
    }
    if (figures.contains("first_frame")) {
        QThread::msleep(kSignInWaitMs);
        figures.insert("pss_kb", pssKbOf(process.processId()));
    } else {
        std::fprintf(stderr, "%s showed no first frame:\n%s\n", qPrintable(program), stderrText.constData());
    }
    stop(process);
    return figures;
}

long residentKbOf(qint64 pid)
{
    return bench::kbFieldOf(QStringLiteral("/proc/%1/status").arg(pid), QByteArrayLiteral("VmRSS:"));
}

// A probe that grows past this is stopped: the machine is shared, and such a figure is a fault
// to report, not to measure.
constexpr long kProbeResidentLimitKb = 6L * 1024 * 1024;
constexpr int kProbeTimeLimitMs = 600000;

// A probe run: its "key value" lines.
Figures probe(const QString& path, const QStringList& arguments)
{
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(environmentIn(home));
    endWithThisProcess(process);
    process.start(path, arguments);
    QElapsedTimer waited;
    waited.start();
    long resident = 0;
    while (!process.waitForFinished(250) && process.state() != QProcess::NotRunning &&
           waited.elapsed() < kProbeTimeLimitMs) {
        resident = std::max(resident, residentKbOf(process.processId()));
        if (resident > kProbeResidentLimitKb)
            break;
    }
    if (process.state() != QProcess::NotRunning || process.exitCode() != 0) {
        const char* why = resident > kProbeResidentLimitKb              ? "stopped at its memory limit"
                          : process.state() != QProcess::NotRunning     ? "stopped at its time limit"
                          : process.exitStatus() == QProcess::CrashExit ? "crashed"
                                                                        : "ended";
        stop(process);
        std::fprintf(stderr, "%s %s failed (%s, exit code %d, %ld MB resident at most):\n%s%s\n", qPrintable(path),
                     qPrintable(arguments.join(' ')), why, process.exitCode(), resident / 1024,
                     process.readAllStandardOutput().constData(), process.readAllStandardError().constData());
        return {};
    }
    Figures figures;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            figures.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    return figures;
}

backend::Gang gangOf(const bench::GangSpec& spec)
{
    backend::Gang gang;
    gang.name = spec.name;
    gang.on = spec.on;
    gang.connectedTo = spec.connectedTo;
    gang.endpoints = {spec.connectedTo};
    gang.supportedTypes = {spec.connectedTo};
    if (std::string(spec.connectedTo) == "fan")
        gang.level = bench::kFanLevel;
    return gang;
}

backend::Device benchDevice(int i, backend::TimePoint now)
{
    backend::Device device;
    device.id = bench::deviceId(i);
    device.name = bench::deviceName(i);
    device.userId = backend::demoOwner.id;
    device.registrationStatus = "installed";
    device.roomId = bench::kRoomIds[bench::roomAt(i)];
    device.isConnected = bench::connectedAt(i);
    device.serialNumber = "SN-" + device.id;
    device.createdAt = now;
    device.lastUpdated = now;
    switch (bench::kindOf(i)) {
    case bench::Kind::switch3:
        device.type = "orvane";
        device.model = device.switchType = "Orvane 3-Gang";
        for (const bench::GangSpec& spec : bench::kGangs)
            device.gangs.push_back(gangOf(spec));
        break;
    case bench::Kind::sensor:
        device.type = "nimbrel";
        device.model = device.switchType = "Nimbrel Air";
        device.sensorData = {{"temperature", 22.5}, {"humidity", 48}};
        break;
    case bench::Kind::purifier:
        device.type = "quilvo";
        device.model = device.switchType = "Quilvo P2";
        device.batteryLevel = bench::batteryAt(i);
        device.powerOn = true;
        break;
    }
    return device;
}

// The demo state with the owner's devices replaced by the bench home's, and `count` records
// of the list measured: devices, rooms of the default unit each with a device, reminders and
// automations on the first devices, units, unregistered devices, user accounts.
backend::State benchState(bench::ListKind kind, int count)
{
    const backend::TimePoint now =
        std::chrono::time_point_cast<backend::TimePoint::duration>(std::chrono::system_clock::now());
    backend::State state = backend::demoState(now, 1000);
    std::erase_if(state.devices, [](const backend::Device& device) { return device.userId == backend::demoOwner.id; });
    state.reminders.clear();
    state.automations.clear();
    state.usage.clear();
    const bool manyDevices =
        kind == bench::ListKind::devices || kind == bench::ListKind::rooms || kind == bench::ListKind::roomDevices;
    // The other accounts' devices stay first.
    const std::size_t first = state.devices.size();
    for (int i = 0; i < (manyDevices ? count : 10); ++i)
        state.devices.push_back(benchDevice(i, now));
    for (int i = 0; i < count; ++i) {
        const std::string at = std::to_string(i);
        switch (kind) {
        case bench::ListKind::devices:
        case bench::ListKind::roomDevices:
            break;
        case bench::ListKind::rooms: {
            static constexpr const char* types[] = {"living_room", "bedroom", "kitchen"};
            const std::string id = "room-bench-" + at;
            state.rooms.push_back(
                {id, backend::demoOwner.id, "Room " + at, types[i % 3], "unit-home", std::nullopt, now, now});
            state.devices[first + std::size_t(i)].roomId = id;
            break;
        }
        case bench::ListKind::reminders: {
            backend::Reminder reminder;
            reminder.id = "reminder-bench-" + at;
            reminder.userId = backend::demoOwner.id;
            reminder.deviceId = bench::deviceId(3 * (i % 3));
            reminder.gangIndex = {0};
            reminder.action = i % 2 == 0 ? "on" : "off";
            reminder.scheduledTime = now + std::chrono::minutes(10 + i);
            reminder.name = "Reminder " + at;
            reminder.status = "scheduled";
            reminder.createdAt = now;
            state.reminders.push_back(reminder);
            break;
        }
        case bench::ListKind::automations: {
            backend::Automation automation;
            automation.id = "automation-bench-" + at;
            automation.userId = backend::demoOwner.id;
            automation.name = "Automation " + at;
            automation.roomId = bench::kRoomIds[bench::roomAt(1)];
            automation.sourceDeviceId = bench::deviceId(1);
            automation.targetDeviceIds = {bench::deviceId(0)};
            automation.sensorType = i % 2 == 0 ? "temperature" : "humidity";
            automation.condition = "above";
            automation.threshold = 20 + i % 10;
            automation.action = "on";
            automation.enabled = i % 5 != 4;
            automation.createdAt = now;
            automation.updatedAt = now;
            state.automations.push_back(automation);
            break;
        }
        case bench::ListKind::units:
        case bench::ListKind::unitSheet:
            state.units.push_back({"unit-bench-" + at, backend::demoOwner.id, "Unit " + at,
                                   i % 2 == 0 ? "home" : "airbnb", at + " Bench Street", std::nullopt, false, now,
                                   now});
            break;
        case bench::ListKind::adminDevices: {
            backend::Device device = benchDevice(i, now);
            device.id = "bench-registered-" + at;
            device.userId.clear();
            device.registrationStatus = "registered";
            device.roomId.reset();
            state.devices.push_back(device);
            break;
        }
        case bench::ListKind::users: {
            backend::User user;
            user.id = "user-bench-" + at;
            user.name = "User " + at;
            user.username = "user" + at;
            user.email = "user" + at + "@bench.test";
            user.createdAt = user.updatedAt = now;
            state.users.push_back(user);
            break;
        }
        }
    }
    return state;
}

// The stand-in backend, serving the bench home from a state file of its own.
class SeededBackend {
public:
    SeededBackend(bench::ListKind kind, int count)
    {
        const std::filesystem::path file = std::filesystem::path(folder_.path().toStdString()) / "state.json";
        backend::StateFile(file).save(benchState(kind, count));
        endWithThisProcess(process_);
        process_.start(QStringLiteral(DRAVIKS_BACKEND_PROGRAM),
                       {QStringLiteral("--data"), QString::fromStdString(file.string())});
        QByteArray line;
        QElapsedTimer waited;
        waited.start();
        while (!line.contains('\n') && waited.elapsed() < 10000 && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(50);
            line += process_.readAllStandardOutput();
        }
        const QByteArray prefix = "listening on ";
        if (line.startsWith(prefix))
            url_ = QStringLiteral("http://") + QString::fromLatin1(line.mid(prefix.size()).trimmed());
    }
    ~SeededBackend() { stop(process_); }

    QString url() const { return url_; }

private:
    QTemporaryDir folder_;
    QProcess process_;
    QString url_;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures medians(const std::vector<Figures>& runs)
{
    Figures result;
    QStringList keys;
    for (const Figures& run : runs)
        keys += run.keys();
    keys.removeDuplicates();
    for (const QString& key : keys) {
        std::vector<double> values;
        for (const Figures& run : runs) {
            if (run.contains(key))
                values.push_back(run.value(key));
        }
        result.insert(key, median(values));
    }
    return result;
}

// What a figure must reach: its ratio (program / floor) or the program's own value at most.
struct Goal {
    enum class Of { none, ratio, program } of = Of::none;
    double limit = 0;
};
constexpr Goal ratioAtMost(double limit) { return {Goal::Of::ratio, limit}; }
constexpr Goal programAtMost(double limit) { return {Goal::Of::program, limit}; }

int goalsMet = 0;
int goalsMissed = 0;

// A figure of both sides, their ratio and whether it meets its goal; a side whose every run
// failed shows none.
void row(const QByteArray& figure, std::optional<double> baseline, std::optional<double> program, const char* unit,
         Goal goal = {})
{
    // The floor has no figure of its own for a tap: it switches nothing.
    const auto cell = [unit, program](std::optional<double> value) {
        return value ? QByteArray::number(*value, 'f', 1) + ' ' + unit : QByteArray(program ? "-" : "failed");
    };
    const std::optional<double> ratio =
        baseline && program && *baseline > 0 ? std::optional<double>(*program / *baseline) : std::nullopt;
    QByteArray goalText;
    std::optional<double> judged;
    if (goal.of == Goal::Of::ratio) {
        goalText = "ratio <= " + QByteArray::number(goal.limit);
        judged = ratio;
    } else if (goal.of == Goal::Of::program) {
        goalText = "program <= " + QByteArray::number(goal.limit);
        judged = program;
    }
    QByteArray met;
    if (goal.of != Goal::Of::none) {
        met = !judged ? "?" : *judged <= goal.limit ? "yes" : "NO";
        ++(judged && *judged <= goal.limit ? goalsMet : goalsMissed);
    }
    std::printf("| %-40s | %12s | %12s | %6s | %-14s | %-4s |\n", figure.constData(), cell(baseline).constData(),
                cell(program).constData(), ratio ? QByteArray::number(*ratio, 'f', 2).constData() : "",
                goalText.constData(), met.constData());
}

std::optional<double> figure(const Figures& figures, const char* key, double scale = 1)
{
    return figures.contains(key) ? std::optional<double>(figures.value(key) / scale) : std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.addPositionalArgument(QStringLiteral("list"), QStringLiteral("The lists to measure; all by default."));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Runs of each side."),
                                          QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption sizesOption(QStringLiteral("sizes"), QStringLiteral("Records in each list."),
                                         QStringLiteral("n,..."), QStringLiteral("10,1000,10000"));
    const QCommandLineOption serveOption(QStringLiteral("serve"),
                                         QStringLiteral("Serve a list of n records until stopped."));
    options.addOptions({roundsOption, sizesOption, serveOption});
    options.addHelpOption();
    options.process(application);
    const int rounds = std::max(1, options.value(roundsOption).toInt());
    if (options.isSet(serveOption)) {
        const std::optional<bench::ListSpec> spec = bench::listNamed(options.positionalArguments().value(0));
        const int count = options.positionalArguments().value(1).toInt();
        if (!spec || count <= 0)
            return 2;
        const SeededBackend backend(spec->kind, count);
        std::printf("%s\n", qPrintable(backend.url()));
        std::fflush(stdout);
        return backend.url().isEmpty() ? 1 : QCoreApplication::exec();
    }
    QList<bench::ListSpec> chosen;
    for (const QString& key : options.positionalArguments()) {
        const std::optional<bench::ListSpec> spec = bench::listNamed(key);
        if (!spec) {
            std::fprintf(stderr, "no list named %s\n", qPrintable(key));
            return 2;
        }
        chosen.append(*spec);
    }
    if (chosen.isEmpty())
        chosen = bench::lists();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_ui draws on an X server: run it under xvfb-run (see its first lines)\n");
        return 2;
    }
    const QDir here(QCoreApplication::applicationDirPath());
    const QString bareWindow = here.filePath(QStringLiteral("bare_window"));
    const QString bareList = here.filePath(QStringLiteral("bare_list"));
    const QString listProbe = here.filePath(QStringLiteral("list_probe"));

    // The stall figures hold only if the meter sees a deliberate 80 ms busy loop.
    const Figures check = probe(here.filePath(QStringLiteral("stall_check")), {});
    if (check.isEmpty()) {
        std::fprintf(stderr, "the stall meter's self-check failed: its figures would not hold\n");
        return 1;
    }
    std::printf("Stall meter self-check: quiet %.1f ms (%.1f ms on CPU); an 80 ms busy loop in a timer %.1f ms, in a "
                "posted event %.1f ms, in a tap %.1f ms, over a list's delegates %.1f ms.\n",
                check.value("quiet"), check.value("quiet_on_cpu"), check.value("timer"), check.value("posted"),
                check.value("tap"), check.value("list"));

    std::vector<Figures> bareStarts, programStarts;
    for (int round = 0; round < rounds; ++round) {
        bareStarts.push_back(startUp(bareWindow));
        programStarts.push_back(startUp(QStringLiteral(DRAVIKS_BUNDLE_PROGRAM)));
    }
    const Figures bareStart = medians(bareStarts);
    const Figures programStart = medians(programStarts);

    std::printf("Medians of %d rounds; ratio = program / floor.\n\n", rounds);
    std::printf("| %-40s | %12s | %12s | %6s | %-14s | %-4s |\n", "figure", "floor", "program", "ratio", "goal", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", "------------------------------------------", "--------------",
                "--------------", "--------", "----------------", "------");
    row("start to first frame", figure(bareStart, "first_frame"), figure(programStart, "first_frame"), "ms",
        ratioAtMost(1.2));
    row("PSS at sign-in", figure(bareStart, "pss_kb", 1024), figure(programStart, "pss_kb", 1024), "MB",
        ratioAtMost(1.5));
    std::fflush(stdout);

    for (const bench::ListSpec& spec : chosen) {
        // A tap at the largest size against the same tap at the smallest.
        std::optional<std::pair<QString, double>> smallestTap, largestTap;
        for (const QString& size : options.value(sizesOption).split(QLatin1Char(','))) {
            const int count = size.toInt();
            if (count <= 0)
                continue;
            const SeededBackend backend(spec.kind, count);
            if (backend.url().isEmpty()) {
                std::fprintf(stderr, "the stand-in backend did not start\n");
                return 1;
            }
            const QStringList arguments{QString::fromLatin1(spec.key), backend.url(), size};
            std::vector<Figures> floor, program;
            for (int round = 0; round < rounds; ++round) {
                floor.push_back(probe(bareList, arguments));
                program.push_back(probe(listProbe, arguments));
            }
            const Figures f = medians(floor);
            const Figures p = medians(program);
            const QByteArray at = QByteArray(spec.title) + ", " + size.toLatin1() + " ";
            row(at + "shown", figure(f, "shown"), figure(p, "shown"), "ms", ratioAtMost(1.2));
            row(at + "longest stall", figure(f, "stall"), figure(p, "stall"), "ms", programAtMost(50));
            row(at + "longest stall while opening", figure(f, "stall_opening"), figure(p, "stall_opening"), "ms");
            row(at + "longest stall on CPU", figure(f, "stall_on_cpu"), figure(p, "stall_on_cpu"), "ms");
            row(at + "PSS shown", figure(f, "pss_kb", 1024), figure(p, "pss_kb", 1024), "MB", ratioAtMost(1.5));
            row(at + "PSS scrolled to end", figure(f, "scrolled_pss_kb", 1024), figure(p, "scrolled_pss_kb", 1024),
                "MB", ratioAtMost(1.5));
            row(at + "worst frame gap", figure(f, "scroll_worst_gap"), figure(p, "scroll_worst_gap"), "ms");
            if (p.contains("tap")) {
                row(at + "gang tap to its frame", std::nullopt, figure(p, "tap"), "ms");
                if (!smallestTap)
                    smallestTap = {size, p.value("tap")};
                else
                    largestTap = {size, p.value("tap")};
            }
            std::fflush(stdout);
        }
        if (smallestTap && largestTap) {
            row(QByteArray(spec.title) + ", tap at " + largestTap->first.toLatin1() + " against at " +
                    smallestTap->first.toLatin1(),
                smallestTap->second, largestTap->second, "ms", ratioAtMost(1.2));
            std::fflush(stdout);
        }
    }
    std::printf("\nGoals met: %d; missed or not measured: %d.\n", goalsMet, goalsMissed);
    return 0;
}
