/*
 * Declares the QML type behind a unit's analytics screen. Values that depend on the unit notify
 * through unitChanged, and texts that name the period notify through periodChanged. The
 * sample-based totals and lists are CONSTANT, so QML reads each of them once and never waits for
 * an update.
 */
#pragma once

#include "core/models/unit.h"
#include "features/app/screen_state.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace units {

// The analytics of a unit: fixed sample figures; the chosen period ("week", "month" or
// "year") changes only the texts that name it.
class PropertyAnalyticsPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant unit READ unit WRITE setUnit NOTIFY unitChanged)
    Q_PROPERTY(QString title READ title NOTIFY unitChanged)
    Q_PROPERTY(bool showOccupancy READ showOccupancy NOTIFY unitChanged)
    Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(QVariantList periodSegments READ periodSegments CONSTANT)
    Q_PROPERTY(QString thisPeriodText READ thisPeriodText NOTIFY periodChanged)
    Q_PROPERTY(QString trendText READ trendText NOTIFY periodChanged)
    Q_PROPERTY(QString savingsText READ savingsText NOTIFY periodChanged)
    Q_PROPERTY(QString energyTotalText READ energyTotalText CONSTANT)
    // {label, valueText, icon}
    Q_PROPERTY(QVariantList energyRows READ energyRows CONSTANT)
    Q_PROPERTY(QString healthStatus READ healthStatus CONSTANT)
    Q_PROPERTY(QColor healthStatusColor READ healthStatusColor CONSTANT)
    // {label, valueText, progress, color}
    Q_PROPERTY(QVariantList healthMetrics READ healthMetrics CONSTANT)
    // {label, valueText, icon}
    Q_PROPERTY(QVariantList occupancyStats READ occupancyStats CONSTANT)
    Q_PROPERTY(QString savingsAmountText READ savingsAmountText CONSTANT)
public:
    explicit PropertyAnalyticsPageState(QObject* parent = nullptr);

    QVariant unit() const;
    void setUnit(const QVariant& unit);
    QString title() const;
    bool showOccupancy() const;
    QString period() const { return period_; }
    void setPeriod(const QString& period);
    QVariantList periodSegments() const;
    QString thisPeriodText() const;
    QString trendText() const;
    QString savingsText() const;
    QString energyTotalText() const;
    QVariantList energyRows() const;
    QString healthStatus() const;
    QColor healthStatusColor() const;
    QVariantList healthMetrics() const;
    QVariantList occupancyStats() const;
    // Fixed text that follows neither the period nor the unit.
    QString savingsAmountText() const { return QStringLiteral("$127"); }

signals:
    void unitChanged();
    void periodChanged();

private:
    // Empty until setUnit runs. Until then the title ends after the dash and showOccupancy is
    // false.
    std::optional<core::Unit> unit_;
    // Starts at "week", the value of the first period segment.
    QString period_ = QStringLiteral("week");
};

} // namespace units
