/*
 * Serves the analytics screen's values to QML. Each getter rebuilds its value from sample energy,
 * device-health and occupancy maps on every read; nothing is cached. The unit decides only the
 * title and whether occupancy is shown. The period changes only the words of three texts. The
 * helper functions shape rows into the maps the view reads.
 */
#include "features/units/property_analytics_page_state.h"

#include "features/units/showcase_samples.h"
#include "features/units/unit_values.h"

#include <QVariantMap>

namespace units {

namespace {

// Always one decimal place. For example, 12 gives "12.0 kWh" and 8.46 gives "8.5 kWh".
QString kilowattHours(double value) { return QString::number(value, 'f', 1) + QStringLiteral(" kWh"); }

// The value is what setPeriod stores and the texts repeat. The label is what the segment shows.
QVariantMap periodSegment(const char* value, const char* label)
{
    return {{QStringLiteral("value"), QString::fromLatin1(value)},
            {QStringLiteral("label"), QString::fromLatin1(label)}};
}

QVariantMap healthMetric(const QString& label, const QString& valueText, double progress, const QColor& color)
{
    return {
        {QStringLiteral("label"), label},
        {QStringLiteral("valueText"), valueText},
        {QStringLiteral("progress"), progress},
        {QStringLiteral("color"), color},
    };
}

QVariantMap statBox(const QString& label, const QString& valueText, const char* icon)
{
    return {
        {QStringLiteral("label"), label},
        {QStringLiteral("valueText"), valueText},
        {QStringLiteral("icon"), QString::fromLatin1(icon)},
    };
}

} // namespace

PropertyAnalyticsPageState::PropertyAnalyticsPageState(QObject* parent) : ScreenState(parent) {}

QVariant PropertyAnalyticsPageState::unit() const { return unit_ ? unitToVariant(*unit_) : QVariant(); }

void PropertyAnalyticsPageState::setUnit(const QVariant& unit)
{
    unit_ = unitFromVariant(unit);
    emit unitChanged();
}

QString PropertyAnalyticsPageState::title() const
{
    return QStringLiteral("Analytics - ") + (unit_ ? unit_->name : QString());
}

// Only rental properties get the occupancy section; with no unit it is false.
bool PropertyAnalyticsPageState::showOccupancy() const { return unit_ && isRentalProperty(*unit_); }

void PropertyAnalyticsPageState::setPeriod(const QString& period)
{
    // Choosing the current period again emits nothing, so bound texts are not re-read.
    if (period == period_)
        return;
    period_ = period;
    emit periodChanged();
}

QVariantList PropertyAnalyticsPageState::periodSegments() const
{
    return {periodSegment("week", "Week"), periodSegment("month", "Month"), periodSegment("year", "Year")};
}

// The period goes in exactly as stored. For example, "month" gives "This month" here and "12%
// lower than last month" in trendText.
QString PropertyAnalyticsPageState::thisPeriodText() const { return QStringLiteral("This ") + period_; }

QString PropertyAnalyticsPageState::trendText() const { return QStringLiteral("12% lower than last ") + period_; }

QString PropertyAnalyticsPageState::savingsText() const
{
    return QStringLiteral("Smart automation saved you money this ") + period_;
}

QString PropertyAnalyticsPageState::energyTotalText() const
{
    // A missing total reads as 0 and shows "0.0 kWh".
    return kilowattHours(sampleEnergyData().value(QStringLiteral("total")).toDouble());
}

QVariantList PropertyAnalyticsPageState::energyRows() const
{
    QVariantList rows;
    // Each breakdown entry keeps its label and icon, and its value is formatted as kWh. Rows
    // follow the sample's order; a missing breakdown gives no rows.
    const QVariantList breakdown = sampleEnergyData().value(QStringLiteral("breakdown")).toList();
    for (const QVariant& entry : breakdown) {
        const QVariantMap item = entry.toMap();
        rows.append(QVariantMap{
            {QStringLiteral("label"), item.value(QStringLiteral("label"))},
            {QStringLiteral("valueText"), kilowattHours(item.value(QStringLiteral("value")).toDouble())},
            {QStringLiteral("icon"), item.value(QStringLiteral("icon"))},
        });
    }
    return rows;
}

QString PropertyAnalyticsPageState::healthStatus() const
{
    return sampleDeviceHealth().value(QStringLiteral("status")).toString();
}

QColor PropertyAnalyticsPageState::healthStatusColor() const
{
    return sampleDeviceHealth().value(QStringLiteral("statusColor")).value<QColor>();
}

QVariantList PropertyAnalyticsPageState::healthMetrics() const
{
    const QVariantMap health = sampleDeviceHealth();
    // Missing keys read as 0.
    const int online = health.value(QStringLiteral("online")).toInt();
    const int total = health.value(QStringLiteral("total")).toInt();
    const int battery = health.value(QStringLiteral("batteryAvg")).toInt();
    const int uptime = health.value(QStringLiteral("uptime")).toInt();
    // Progress is a 0..1 fraction. For example, 18 online of 20 shows "18/20" at 0.9, and a total
    // of 0 gives 0 instead of dividing by zero. A battery of 85 shows "85% avg" at 0.85. Uptime
    // always shows a full bar.
    return {
        healthMetric(QStringLiteral("Online Devices"), QStringLiteral("%1/%2").arg(online).arg(total),
                     total > 0 ? double(online) / total : 0.0, kGreen500),
        healthMetric(QStringLiteral("Battery Health"), QStringLiteral("%1% avg").arg(battery), battery / 100.0,
                     kBlue500),
        healthMetric(QStringLiteral("System Uptime"), QStringLiteral("%1 days").arg(uptime), 1.0, kPurple500),
    };
}

QVariantList PropertyAnalyticsPageState::occupancyStats() const
{
    const QVariantMap occupancy = sampleOccupancyData();
    // Rate, bookings and revenue are truncated to integers, while the average stay keeps its
    // fraction. For example, 3.5 gives "3.5 nights" and a revenue of 4200 gives "$4200".
    return {
        statBox(QStringLiteral("Occupancy Rate"),
                QStringLiteral("%1%").arg(occupancy.value(QStringLiteral("rate")).toInt()), "bed"),
        statBox(QStringLiteral("Total Bookings"), QString::number(occupancy.value(QStringLiteral("bookings")).toInt()),
                "calendar_today"),
        statBox(QStringLiteral("Avg Stay"),
                QString::number(occupancy.value(QStringLiteral("avgStay")).toDouble()) + QStringLiteral(" nights"),
                "night_shelter"),
        statBox(QStringLiteral("Revenue"),
                QStringLiteral("$%1").arg(occupancy.value(QStringLiteral("revenue")).toInt()), "attach_money"),
    };
}

} // namespace units

#include "moc_property_analytics_page_state.cpp"
