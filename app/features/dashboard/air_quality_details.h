#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dashboard {

// What the air-quality page shows for its four readings: the index with its band and
// recommendations, and each particulate reading with its own band.
class AirQualityDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double aqi MEMBER aqi_ NOTIFY changed)
    Q_PROPERTY(double pm25 MEMBER pm25_ NOTIFY changed)
    Q_PROPERTY(double pm10 MEMBER pm10_ NOTIFY changed)
    Q_PROPERTY(double pm1 MEMBER pm1_ NOTIFY changed)
    Q_PROPERTY(QString aqiText READ aqiText NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString statement READ statement NOTIFY changed)
    Q_PROPERTY(QStringList recommendations READ recommendations NOTIFY changed)
    // [{name, value, color, description}] in the order PM2.5, PM10, PM1.0.
    Q_PROPERTY(QVariantList particulates READ particulates NOTIFY changed)
public:
    using QObject::QObject;

    QString aqiText() const;
    QColor color() const;
    QString label() const;
    QString statement() const;
    QStringList recommendations() const;
    QVariantList particulates() const;

signals:
    void changed();

private:
    double aqi_ = 0;
    double pm25_ = 0;
    double pm10_ = 0;
    double pm1_ = 0;
};

} // namespace dashboard
