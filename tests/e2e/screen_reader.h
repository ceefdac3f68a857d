#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

// Debian's Orca as a blind user runs it, on this test's X server and session bus: openbox
// makes the window active (Orca follows the active window only), Orca runs with a settings
// folder of its own and no speech server, and every line it would speak is read back from
// its speech log. The test owns both processes; they end with this object.
class ScreenReader {
public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Starts the window manager, makes the window active, starts Orca and waits until Orca
    // has spoken the window's title and follows the desktop's events. Empty on success, else
    // why not.
    QString start(QWindow* window);

    // Forgets what was spoken so far: the next waits look only at what comes after.
    void forgetSpoken();
    // Waits until a line spoken since the last forgetSpoken() holds every one of the
    // fragments (one that starts with ^ must begin the line: "^selected" is not "not
    // selected"); the line, or an empty string on time-out.
    QString waitToSpeak(const QStringList& fragments, int timeoutMs = 15000);
    // Every line spoken since the last forgetSpoken(), for a failure's message.
    QStringList spoken() const;

    // Presses keys on the X server as a keyboard does, one after another (xdotool's names,
    // split by spaces: "Tab", "shift+Tab", "space", "BackSpace Return"), waiting for each press to be sent while this
    // program keeps answering Orca.
    bool press(const QString& keys);

    // Orca's debug log, kept for the reader of a failed run.
    void keepDebugLog(const QString& fileName) const;

private:
    QByteArray speechLog() const;
    QStringList allSpoken() const;
    bool run(const QString& program, const QStringList& arguments, int timeoutMs, QByteArray* output = nullptr);
    static void stop(QProcess& process);

    QTemporaryDir folder_;
    QProcess windowManager_;
    QProcess orca_;
    qsizetype forgotten_ = 0;
};
