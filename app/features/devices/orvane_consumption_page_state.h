/*
 * Declares the consumption page's state. QML properties expose the summary's parts, the live
 * sessions and the loading and export flags; all of them notify through one changed signal, except
 * the device ones. The invokables start private coroutines and drop their tasks, so results reach
 * QML only through the signals.
 */
#pragma once

#include "core/models/device.h"
#include "features/app/screen_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

#include <optional>

namespace core {
class ApiService;
}

namespace devices {

// How long each gang of one switch has been on over a range, day by day, the gangs running
// now (refreshed every 30 s) and the clipboard exports.
class OrvaneConsumptionPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant device READ device WRITE setDevice NOTIFY deviceChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool exporting READ exporting NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    // "loading", "error", "empty" or "summary"
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString range READ range NOTIFY changed)
    Q_PROPERTY(QString rangeLine READ rangeLine NOTIFY changed)
    Q_PROPERTY(QStringList gangTotals READ gangTotals NOTIFY changed)
    // [{date, chips}] or empty when there is no series
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    // [{title, activeFor, turnedOnAt}]
    Q_PROPERTY(QVariantList sessions READ sessions NOTIFY changed)
public:
    using Json = nlohmann::ordered_json;
    // The live timer's interval, set once in the constructor.
    static constexpr std::chrono::milliseconds kLiveRefreshPeriod = std::chrono::seconds(30);

    explicit OrvaneConsumptionPageState(QObject* parent = nullptr);

    QVariant device() const;
    void setDevice(const QVariant& device);
    QString deviceName() const { return device_.name; }
    bool loading() const { return loading_; }
    bool exporting() const { return exporting_; }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    QString body() const;
    QString range() const { return range_; }
    QString rangeLine() const;
    QStringList gangTotals() const;
    QVariantList days() const;
    QVariantList sessions() const;

    // Starts the load and returns at once; the outcome arrives through changed.
    Q_INVOKABLE void loadSummary() { _loadSummary(); }
    // Another range loads its summary; the chosen one does nothing.
    Q_INVOKABLE void chooseRange(const QString& range);
    Q_INVOKABLE void refreshLiveSessions() { _refreshLiveSessions(); }
    Q_INVOKABLE void exportCsv() { _exportCsv(); }
    Q_INVOKABLE void copyRange();

    // Read-only access to the timer, for example to see whether it is running.
    const QTimer& liveTimer() const { return liveTimer_; }

signals:
    void changed();
    void deviceChanged();

private:
    void initState() override;
    void dispose() override;

    QCoro::Task<> _loadSummary();
    void _scheduleLiveRefresh();
    QCoro::Task<> _refreshLiveSessions();
    QCoro::Task<> _exportCsv();
    std::optional<QString> summaryText(const char* key) const;

    core::ApiService* api_ = nullptr;
    core::Device device_;
    // Starts true, so the page shows loading until the first answer or error.
    bool loading_ = true;
    bool exporting_ = false;
    std::optional<QString> errorMessage_;
    // Absent until a load succeeds; once set, it survives later failed loads.
    std::optional<Json> summary_;
    QList<Json> activeSessions_;
    // The range sent with each summary request; "day" until chooseRange picks another.
    QString range_ = QStringLiteral("day");
    QTimer liveTimer_;
    // Set while a live request runs, and cleared when it ends, unless the object was destroyed
    // meanwhile.
    bool liveRefreshRunning_ = false;
};

} // namespace devices
