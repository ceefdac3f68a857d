/*
 * Runs a screen reader for the end-to-end tests. start() writes Orca's settings into a private
 * temporary folder, starts openbox and waits until xprop finds a window manager on the root
 * window, activates the test window, then starts the program named by DRAVIKS_ORCA_SPEAKING with a
 * speech log and a debug log in that folder. Every later query rereads the whole speech log from
 * disk: allSpoken() parses its spoken lines, and forgetSpoken() records how many exist so that
 * spoken() and waitToSpeak() look only past that count. Helper programs run through run(), which
 * waits in an event loop so this program keeps answering Orca meanwhile.
 */
#include "screen_reader.h"

#include <QDir>
#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

// Opens each spoken line in the speech log; the text runs from just after it to the line's last
// single quote.
const QString spokenMark = QStringLiteral("SPEECH OUTPUT: '");

// Waits in an event loop that sleeps until something comes, not in QTest::qWaitFor's steps of
// 10 ms: Orca asks this program a dozen questions an event and waits for each answer, and at
// 10 ms an answer it falls seconds behind a page that shows.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // Checked once before any timer is built, so a condition that already holds returns at once.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The condition is checked every 50 ms, and the loop ends at the first check that holds or at
    // the deadline.
    poll.start(50);
    deadline.start(timeoutMs);
    loop.exec();
    // Checked again after the loop, so a time-out still returns true if the condition came true at
    // the last moment.
    return condition();
}

// Orca's own settings for the run: no first-start questions, no speech server (nothing is
// heard, every line is still logged), and no echo of typed keys, so that the log holds what
// the program says.
const QByteArray orcaSettings = R"({
  "general": {"firstStart": false, "speechServerFactory": "", "speechFactoryModules": [],
              "enableSpeech": true, "enableKeyEcho": false, "enableEchoByCharacter": false,
              "enableEchoByWord": false, "enableTutorialMessages": false},
  "profiles": {"default": {"profile": ["Default", "default"]}},
  "pronunciations": {},
  "keybindings": {}
})";

} // namespace

ScreenReader::ScreenReader() = default;

ScreenReader::~ScreenReader()
{
    // Orca is stopped before the window manager, the reverse of the order start() begins them in.
    stop(orca_);
    stop(windowManager_);
}

QString ScreenReader::start(QWindow* window)
{
    // Every file of the run lives in this temporary folder, so no folder means no run.
    if (!folder_.isValid())
        return QStringLiteral("no folder for the reader's files");
    const QDir folder(folder_.path());
    QFile settings(folder.filePath(QStringLiteral("user-settings.conf")));
    // A short write counts as a failure, just as a failed open does.
    if (!settings.open(QIODevice::WriteOnly) || settings.write(orcaSettings) != orcaSettings.size())
        return QStringLiteral("the reader's settings could not be written");
    settings.close();

    // openbox's errors reach the test's own error output; its standard output is thrown away.
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager_.waitForStarted(10000))
        return QStringLiteral("openbox did not start: ") + windowManager_.errorString();
    // openbox counts as managing once xprop on the root window reports a window id for
    // _NET_SUPPORTING_WM_CHECK; each xprop run may take up to 10 s, and the whole wait up to 20 s.
    const bool managing = waitUntil(
        [this] {
            QByteArray answer;
            return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                       10000, &answer) &&
                   answer.contains("window id");
        },
        20000);
    if (!managing)
        return QStringLiteral("openbox did not take the screen");
    window->requestActivate();
    if (!waitUntil([window] { return window->isActive(); }, 20000))
        return QStringLiteral("the window did not become active");

    // Orca turns the desktop's accessibility setting on: in memory here, not in the user's
    // settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    orca_.setProcessEnvironment(environment);
    orca_.setStandardOutputFile(folder.filePath(QStringLiteral("orca.out")));
    orca_.setStandardErrorFile(folder.filePath(QStringLiteral("orca.err")));
    // The speech log and debug log paths are passed in this order; speechLog() and keepDebugLog()
    // read the same two files, and --user-prefs points at the folder holding the settings written
    // above.
    orca_.start(QStringLiteral(DRAVIKS_ORCA_SPEAKING),
                {folder.filePath(QStringLiteral("speech.log")), folder.filePath(QStringLiteral("debug.out")),
                 QStringLiteral("--user-prefs"), folder.path()});
    if (!orca_.waitForStarted(10000))
        return QStringLiteral("Orca did not start: ") + orca_.errorString();
    // Readiness is a line reading exactly ORCA LISTENING in the speech log, within 60 s; after
    // that the title must be spoken within 1 s.
    const bool listening = waitUntil([this] { return speechLog().contains("\nORCA LISTENING\n"); }, 60000);
    if (!listening || waitToSpeak({window->title()}, 1000).isEmpty()) {
        // The failure message carries at most the last 2000 bytes of Orca's error output.
        QFile errors(folder.filePath(QStringLiteral("orca.err")));
        errors.open(QIODevice::ReadOnly);
        return QStringLiteral("Orca never spoke the window \"%1\"; it said: %2; it wrote: %3")
            .arg(window->title(), spoken().join(QStringLiteral(" | ")),
                 QString::fromUtf8(errors.readAll().right(2000)));
    }
    // An empty string is the success value.
    return {};
}

QByteArray ScreenReader::speechLog() const
{
    QFile log(QDir(folder_.path()).filePath(QStringLiteral("speech.log")));
    // A missing or unreadable log reads as empty, so nothing counts as spoken before the log
    // exists.
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

QStringList ScreenReader::allSpoken() const
{
    QStringList lines;
    // A line is SPEECH OUTPUT: '<text>' and maybe the voice after it.
    for (const QString& line : QString::fromUtf8(speechLog()).split(QLatin1Char('\n'))) {
        const qsizetype start = line.indexOf(spokenMark);
        if (start < 0)
            continue;
        const qsizetype textStart = start + spokenMark.size();
        // For "SPEECH OUTPUT: 'Back push button'" the text is "Back push button"; with no quote
        // after the mark, end is not past textStart and the length -1 keeps the rest of the line.
        const qsizetype end = line.lastIndexOf(QLatin1Char('\''));
        lines.append(line.mid(textStart, end > textStart ? end - textStart : -1).trimmed());
    }
    return lines;
}

// Stores a count, not the lines: spoken() drops that many from the front of a fresh parse.
void ScreenReader::forgetSpoken() { forgotten_ = allSpoken().size(); }

// A count at or past the end gives an empty list.
QStringList ScreenReader::spoken() const { return allSpoken().mid(forgotten_); }

QString ScreenReader::waitToSpeak(const QStringList& fragments, int timeoutMs)
{
    QString found;
    const bool heard = waitUntil(
        [&] {
            // Each poll rescans from the first line after forgetSpoken() and returns the earliest
            // match; an empty fragment list matches any spoken line.
            for (const QString& line : spoken()) {
                if (std::all_of(fragments.begin(), fragments.end(), [&line](const QString& fragment) {
                        return fragment.startsWith(QLatin1Char('^')) ? line.startsWith(fragment.mid(1))
                                                                     : line.contains(fragment);
                    })) {
                    found = line;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return heard ? found : QString();
}

bool ScreenReader::press(const QString& keys)
{
    // xdotool waits 80 ms between keys; "BackSpace Return" becomes two key arguments.
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")};
    arguments << keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return run(QStringLiteral("xdotool"), arguments, 10000);
}

bool ScreenReader::run(const QString& program, const QStringList& arguments, int timeoutMs, QByteArray* output)
{
    QProcess process;
    // Standard output is discarded unless the caller asks for it; error output always is.
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    // Not waitForFinished: this program must keep answering the reader meanwhile.
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)) {
        // A process still running at its time-out is stopped and counts as a failure.
        stop(process);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    // Success needs a normal exit with code 0; a crash or a nonzero code returns false.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void ScreenReader::keepDebugLog(const QString& fileName) const
{
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(fileName);
    QFile::copy(QDir(folder_.path()).filePath(QStringLiteral("debug.out")), fileName);
}

void ScreenReader::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // terminate() asks the process to end; kill() follows only if it is still running after 5 s,
    // with another 5 s allowed.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
