#pragma once

#include <QObject>
#include <QStringList>

// What the controls of a test page report, in the order they report it.
class EventRecorder : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void record(const QString& event) { events << event; }
    QStringList events;
};
