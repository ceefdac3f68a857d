// Start-up and the devices tab, each measured side by side with its bare Qt baseline in the
// same run, program and baseline in turn, a process per measurement; medians of the rounds.
//   bench_ui [rounds]
// Start-up: the program (bundle/draviks) against a bare Qt Quick window with one Text, from
// the process's start to its first frame, and the PSS once the program shows sign-in. The
// devices tab: the program signed in against the stand-in backend seeded with 10, 100 and
// 1,000 devices, against a bare ListView of the same cards: time to show them, one gang tap
// (to its frame, and the UI thread's work for it), PSS, frame gaps while scrolling.
// Run it under scripts/with-keyring, so that the program has its secret store.
#include "bench_home.h"

#include "backend/demo_data.h"
#include "backend/storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Figures = QMap<QString, double>;

// After the first frame: the splash's 2.5 s and the sign-in screen's own start.
constexpr int kSignInWaitMs = 4500;

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long pssKbOf(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QProcessEnvironment environmentIn(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DRAVIKS_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
    return environment;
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

// A probe run: its "key value" lines.
Figures probe(const QString& path, const QStringList& arguments)
{
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(environmentIn(home));
    process.start(path, arguments);
    if (!process.waitForFinished(180000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed (%s, exit code %d):\n%s%s\n", qPrintable(path), qPrintable(arguments.join(' ')),
                     process.exitStatus() == QProcess::CrashExit ? "crashed" : "ended", process.exitCode(),
                     process.readAllStandardOutput().constData(), process.readAllStandardError().constData());
        stop(process);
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

// The demo state with the owner's devices replaced by the bench home's `count`.
backend::State benchState(int count)
{
    const backend::TimePoint now = std::chrono::time_point_cast<backend::TimePoint::duration>(std::chrono::system_clock::now());
    backend::State state = backend::demoState(now, 1000);
    std::erase_if(state.devices, [](const backend::Device& device) { return device.userId == backend::demoOwner.id; });
    state.reminders.clear();
    state.automations.clear();
    state.usage.clear();
    for (int i = 0; i < count; ++i) {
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
        state.devices.push_back(std::move(device));
    }
    return state;
}

// The stand-in backend, serving the bench home from a state file of its own.
class SeededBackend {
public:
    explicit SeededBackend(int count)
    {
        const std::filesystem::path file = std::filesystem::path(folder_.path().toStdString()) / "state.json";
        backend::StateFile(file).save(benchState(count));
        process_.start(QStringLiteral(DRAVIKS_BACKEND_PROGRAM), {QStringLiteral("--data"), QString::fromStdString(file.string())});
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

void row(const QByteArray& figure, double baseline, double program, const char* unit, const char* goal)
{
    const double ratio = baseline > 0 ? program / baseline : 0;
    std::printf("| %-30s | %9.1f %-2s | %9.1f %-2s | %6.2f | %-12s |\n", figure.constData(), baseline, unit, program, unit,
                ratio, goal);
}

void line(const QByteArray& figure, double program, const char* unit, const char* goal)
{
    std::printf("| %-30s | %12s | %9.1f %-2s | %6s | %-12s |\n", figure.constData(), "", program, unit, "", goal);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = std::max(1, application.arguments().value(1, QStringLiteral("3")).toInt());
    const QDir here(QCoreApplication::applicationDirPath());
    const QString bareWindow = here.filePath(QStringLiteral("bare_window"));
    const QString bareList = here.filePath(QStringLiteral("bare_list"));
    const QString devicesProbe = here.filePath(QStringLiteral("devices_probe"));

    std::vector<Figures> bareStarts, programStarts;
    for (int round = 0; round < rounds; ++round) {
        bareStarts.push_back(startUp(bareWindow));
        programStarts.push_back(startUp(QStringLiteral(DRAVIKS_BUNDLE_PROGRAM)));
    }
    const Figures bareStart = medians(bareStarts);
    const Figures programStart = medians(programStarts);

    std::printf("Medians of %d rounds; ratio = program / baseline.\n\n", rounds);
    std::printf("| %-30s | %12s | %12s | %6s | %-12s |\n", "figure", "baseline", "program", "ratio", "goal");
    std::printf("|%s|%s|%s|%s|%s|\n", "--------------------------------", "--------------", "--------------", "--------",
                "--------------");
    row("start to first frame", bareStart.value("first_frame"), programStart.value("first_frame"), "ms", "ratio <= 1.5");
    row("PSS at sign-in", bareStart.value("pss_kb") / 1024, programStart.value("pss_kb") / 1024, "MB", "ratio <= 2.0");
    std::fflush(stdout);

    double tapAt10 = 0;
    for (const int count : {10, 100, 1000}) {
        const SeededBackend backend(count);
        if (backend.url().isEmpty()) {
            std::fprintf(stderr, "the stand-in backend did not start\n");
            return 1;
        }
        const QString n = QString::number(count);
        std::vector<Figures> bare, tab;
        for (int round = 0; round < rounds; ++round) {
            bare.push_back(probe(bareList, {n}));
            tab.push_back(probe(devicesProbe, {backend.url(), n}));
        }
        const Figures b = medians(bare);
        const Figures t = medians(tab);
        const QByteArray at = ", " + n.toLatin1();
        const bool large = count == 1000;
        row("devices tab shown" + at, b.value("shown"), t.value("shown"), "ms", large ? "ratio <= 1.2" : "");
        row("gang tap to its frame" + at, b.value("tap"), t.value("tap"), "ms", "");
        row("gang tap UI-thread work" + at, b.value("tap_work"), t.value("tap_work"), "ms", "program < 16.7");
        row("PSS with the cards" + at, b.value("pss_kb") / 1024, t.value("pss_kb") / 1024, "MB", large ? "ratio <= 1.5" : "");
        row("scrolling median frame gap" + at, b.value("scroll_median_gap"), t.value("scroll_median_gap"), "ms", "");
        row("scrolling worst frame gap" + at, b.value("scroll_worst_gap"), t.value("scroll_worst_gap"), "ms", "program < 50");
        if (count == 10)
            tapAt10 = t.value("tap");
        if (large && tapAt10 > 0)
            line("gang tap at 1,000 / at 10", t.value("tap") / tapAt10, "x", "<= 2.0");
        std::fflush(stdout);
    }
    return 0;
}
