/*
 * Loads one device's consumption summary for the chosen range and turns it into lists for the
 * page, while a timer refetches the sessions running now. Each network call is a coroutine that
 * checks a QPointer and mounted() after its await, so a page that closed mid-request writes no
 * summary or sessions and shows no message. summary_ and activeSessions_ are the shared state: a
 * summary load sets both, and a live refresh replaces only the sessions. initState must run before
 * any request, because it sets api_.
 */
#include "features/devices/orvane_consumption_page_state.h"

#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "features/devices/consumption_text.h"
#include "features/devices/device_pages.h"
#include "features/devices/device_variant.h"
#include "material/navigation/messenger.h"
#include "material/navigation/snack_bars.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace devices {

namespace {

// A missing key or a non-array value gives an empty list, so the readers below can loop without
// checks.
QList<OrvaneConsumptionPageState::Json> recordsOf(const OrvaneConsumptionPageState::Json& summary, const char* key)
{
    QList<OrvaneConsumptionPageState::Json> records;
    const auto list = summary.is_object() ? summary.find(key) : summary.end();
    if (list == summary.end() || !list->is_array())
        return records;
    for (const auto& record : *list)
        records.append(record);
    return records;
}

} // namespace

OrvaneConsumptionPageState::OrvaneConsumptionPageState(QObject* parent) : ScreenState(parent)
{
    liveTimer_.setInterval(kLiveRefreshPeriod);
    // Each tick starts a live refresh; while one is already running, the tick does nothing.
    connect(&liveTimer_, &QTimer::timeout, this, [this] { _refreshLiveSessions(); });
}

QVariant OrvaneConsumptionPageState::device() const { return QVariant::fromValue(device_); }

void OrvaneConsumptionPageState::setDevice(const QVariant& device)
{
    // Setting the device does not reload anything; its id is read at the next request.
    device_ = deviceOf(device);
    emit deviceChanged();
}

void OrvaneConsumptionPageState::initState()
{
    // api_ is set here and nowhere earlier, so every request path relies on initState having run.
    api_ = &providers().read<core::ApiService>();
    _loadSummary();
    _scheduleLiveRefresh();
}

void OrvaneConsumptionPageState::dispose() { liveTimer_.stop(); }

// Loading outranks an error, and an error outranks a missing summary. While an error is set, an
// earlier summary stays loaded but is not shown.
QString OrvaneConsumptionPageState::body() const
{
    if (loading_)
        return QStringLiteral("loading");
    if (errorMessage_)
        return QStringLiteral("error");
    if (!summary_)
        return QStringLiteral("empty");
    return QStringLiteral("summary");
}

std::optional<QString> OrvaneConsumptionPageState::summaryText(const char* key) const
{
    if (!summary_)
        return std::nullopt;
    // A non-string value, such as a number, reads as absent.
    const auto value = summary_->find(key);
    if (value == summary_->end() || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

QString OrvaneConsumptionPageState::rangeLine() const
{
    const QString start = summaryText("start_date").value_or(QString());
    const QString end = summaryText("end_date").value_or(QString());
    // Equal dates show once, and two missing dates give empty text. Different dates are joined by
    // an arrow.
    return start == end ? start : start + QStringLiteral(" → ") + end;
}

QStringList OrvaneConsumptionPageState::gangTotals() const
{
    QStringList totals;
    if (summary_) {
        for (const Json& total : recordsOf(*summary_, "gang_totals"))
            totals.append(gangHoursText(total, "total_hours"));
    }
    return totals;
}

QVariantList OrvaneConsumptionPageState::days() const
{
    QVariantList days;
    if (!summary_)
        return days;
    for (const Json& day : recordsOf(*summary_, "series")) {
        QStringList chips;
        for (const Json& gang : recordsOf(day, "gangs")) {
            // Only gangs with positive hours become chips. A day with no such gang still appears,
            // with no chips.
            if (numberOr0(gang, "hours") > 0)
                chips.append(gangHoursText(gang, "hours"));
        }
        days.append(QVariantMap{{QStringLiteral("date"), textOrEmpty(day, "date")}, {QStringLiteral("chips"), chips}});
    }
    return days;
}

QVariantList OrvaneConsumptionPageState::sessions() const
{
    QVariantList sessions;
    for (const Json& session : activeSessions_) {
        sessions.append(QVariantMap{
            {QStringLiteral("title"), consumptionGangLabel(session)},
            {QStringLiteral("activeFor"), QStringLiteral("Active for ") +
                                              minutesText(numberOr0(session, "duration_minutes")) +
                                              QStringLiteral(" min")},
            {QStringLiteral("turnedOnAt"),
             QStringLiteral("Turned on at ") + formatToIST(textOrEmpty(session, "started_at"))},
        });
    }
    return sessions;
}

void OrvaneConsumptionPageState::chooseRange(const QString& range)
{
    // Choosing the current range again skips the reload.
    if (range == range_)
        return;
    range_ = range;
    _loadSummary();
}

QCoro::Task<> OrvaneConsumptionPageState::_loadSummary()
{
    if (!mounted())
        co_return;
    // self detects destruction during the await; mounted() cannot be asked of a deleted object.
    QPointer<OrvaneConsumptionPageState> self(this);
    loading_ = true;
    // Clearing the old error first lets body() report loading instead of the previous failure.
    errorMessage_.reset();
    emit changed();
    try {
        QCoro::Task<Json> request = api_->getOrvaneConsumptionSummary(device_.id, range_);
        Json answer = co_await std::move(request);
        if (!self || !mounted())
            co_return;
        // The sessions come from the same answer, so a summary load also replaces what the live
        // refresh showed.
        activeSessions_ = recordsOf(answer, "active_sessions");
        summary_ = std::move(answer);
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        // The earlier summary stays in place; body() reports error while errorMessage_ is set.
        errorMessage_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
    }
    loading_ = false;
    emit changed();
}

void OrvaneConsumptionPageState::_scheduleLiveRefresh()
{
    // Stopping first makes the period count from now, even when the timer was already running.
    liveTimer_.stop();
    liveTimer_.start();
}

QCoro::Task<> OrvaneConsumptionPageState::_refreshLiveSessions()
{
    // The running flag keeps overlapping ticks or presses from stacking requests.
    if (liveRefreshRunning_ || !mounted())
        co_return;
    QPointer<OrvaneConsumptionPageState> self(this);
    liveRefreshRunning_ = true;
    try {
        QCoro::Task<QList<Json>> request = api_->getOrvaneConsumptionLive(device_.id);
        QList<Json> live = co_await std::move(request);
        if (!self)
            co_return;
        // A page that unmounted while the request ran drops the answer but still clears the flag
        // below.
        if (mounted()) {
            activeSessions_ = std::move(live);
            emit changed();
        }
    } catch (const std::exception&) {
        // Retried at the next tick.
        if (!self)
            co_return;
    }
    liveRefreshRunning_ = false;
}

QCoro::Task<> OrvaneConsumptionPageState::_exportCsv()
{
    // A second export while one is running is ignored.
    if (exporting_)
        co_return;
    QPointer<OrvaneConsumptionPageState> self(this);
    exporting_ = true;
    emit changed();
    try {
        QCoro::Task<QString> request =
            api_->exportOrvaneConsumptionCsv(device_.id, summaryText("start_date"), summaryText("end_date"));
        const QString csv = co_await std::move(request);
        // The export the user asked for reaches the clipboard even when the page has closed
        // meanwhile; only the message goes with the page.
        QGuiApplication::clipboard()->setText(csv);
        if (!self || !mounted())
            co_return;
        messenger().showSnackBar(
            material::plainSnackBar(QStringLiteral("CSV copied to clipboard. Paste it into any editor or sheet app.")));
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        messenger().showSnackBar(
            withSignInOffer(material::errorSnackBar(QStringLiteral("Export failed: ") +
                                                    core::NetworkErrorHandler::getUserFriendlyErrorMessage(error)),
                            error));
    }
    exporting_ = false;
    emit changed();
}

void OrvaneConsumptionPageState::copyRange()
{
    // Uses the loaded summary's dates, not the range name; missing dates leave empty text around
    // the arrow.
    const QString text = QStringLiteral("Range ") + summaryText("start_date").value_or(QString()) +
                         QStringLiteral(" → ") + summaryText("end_date").value_or(QString()) + QStringLiteral(" • ") +
                         device_.name;
    QGuiApplication::clipboard()->setText(text);
    messenger().showSnackBar(material::plainSnackBar(QStringLiteral("Date range copied")));
}

} // namespace devices

#include "moc_orvane_consumption_page_state.cpp"
