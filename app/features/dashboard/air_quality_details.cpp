/*
 * Works out the air-quality page's display values on demand from the four stored readings. The
 * index-based getters each look up the band again, so every property follows the single changed
 * signal.
 */
#include "features/dashboard/air_quality_details.h"

#include "features/dashboard/environment_readings.h"
#include "features/dashboard/reading_bands.h"

#include <QVariantMap>

namespace dashboard {

namespace {

QVariantMap particulateCard(const ParticulateKind& kind, double value)
{
    // The card's colour comes from the bands of the particulate's own kind, not from the index.
    return {
        {QStringLiteral("name"), kind.name},
        {QStringLiteral("value"), oneDecimalText(value) + QStringLiteral(" µg/m³")},
        {QStringLiteral("color"), particulateColor(kind, value)},
        {QStringLiteral("description"), kind.description},
    };
}

} // namespace

QString AirQualityDetails::aqiText() const { return wholeNumberText(aqi_); }

QColor AirQualityDetails::color() const { return airQualityBand(aqi_).color; }

QString AirQualityDetails::label() const { return airQualityBand(aqi_).label; }

QString AirQualityDetails::statement() const { return airQualityBand(aqi_).statement; }

QStringList AirQualityDetails::recommendations() const { return airQualityBand(aqi_).recommendations; }

QVariantList AirQualityDetails::particulates() const
{
    // Built fresh on every read, so QML gets new maps after each changed signal.
    return {particulateCard(pm25Kind(), pm25_), particulateCard(pm10Kind(), pm10_), particulateCard(pm1Kind(), pm1_)};
}

} // namespace dashboard

#include "moc_air_quality_details.cpp"
