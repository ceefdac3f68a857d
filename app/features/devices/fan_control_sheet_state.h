#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace devices {

class DevicesScreenState;

// The fan control sheet's own copies of the fan's on state and level, taken when it opens;
// the speed and on/off changes go to the devices tab.
class FanControlSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* devicesState READ devicesState WRITE setDevicesState NOTIFY changed)
    Q_PROPERTY(QString deviceId MEMBER deviceId_ NOTIFY changed)
    Q_PROPERTY(bool connected MEMBER connected_ NOTIFY changed)
    Q_PROPERTY(bool fanOn MEMBER fanOn_ NOTIFY changed)
    Q_PROPERTY(int fanLevel MEMBER fanLevel_ NOTIFY changed)
    Q_PROPERTY(bool sliderEnabled READ sliderEnabled NOTIFY changed)
public:
    explicit FanControlSheetState(QObject* parent = nullptr);

    QObject* devicesState() const;
    void setDevicesState(QObject* state);
    bool sliderEnabled() const { return connected_ && fanOn_; }

    // While dragging: the position rounded to a level; a new level clicks.
    Q_INVOKABLE void dragTo(double position);
    // The drag's end asks for the speed of the rounded position.
    Q_INVOKABLE void dragEnded(double position);
    // The pill switches the fan the other way.
    Q_INVOKABLE void togglePower();

signals:
    void changed();

private:
    QPointer<DevicesScreenState> devicesState_;
    QString deviceId_;
    bool connected_ = false;
    bool fanOn_ = false;
    int fanLevel_ = 0;
};

} // namespace devices
