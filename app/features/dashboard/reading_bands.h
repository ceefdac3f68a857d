#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace dashboard {

// The colours of the reading bands.
namespace bands {
inline const QColor kGreen{0x4C, 0xAF, 0x50};
inline const QColor kYellow{0xFF, 0xEB, 0x3B};
inline const QColor kOrange{0xFF, 0x98, 0x00};
inline const QColor kRed{0xF4, 0x43, 0x36};
inline const QColor kPurple{0x9C, 0x27, 0xB0};
inline const QColor kDarkRed{0xB7, 0x1C, 0x1C};
inline const QColor kBlue{0x21, 0x96, 0xF3};
} // namespace bands

QColor temperatureColor(double celsius);
QColor humidityColor(double percent);

// One band of the air-quality index; each bound belongs to the band that it closes.
struct AirQualityBand {
    QColor color;
    QString label;
    QString statement;
    QStringList recommendations;
};
const AirQualityBand& airQualityBand(double index);
QColor airQualityColor(double index);

// One kind of particulate reading with the upper bounds of its green, yellow, orange and
// red bands; above the last it is purple.
struct ParticulateKind {
    QString name;
    QString description;
    QList<double> bounds;
};
const ParticulateKind& pm25Kind();
const ParticulateKind& pm10Kind();
const ParticulateKind& pm1Kind();
QColor particulateColor(const ParticulateKind& kind, double microgramsPerCubicMetre);

} // namespace dashboard
