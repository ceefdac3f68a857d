/*
 * Queues snack bars and stacks modal pages for one QML engine, and QML reaches them through the
 * Messenger registered for that engine. A snack bar runs through shownTimer_ for its display time,
 * then exitTimer_ for its exit animation; only then is the next one taken from the queue. Each
 * modal carries a Completion that open() awaits. close() marks a modal closing, which makes
 * topModal skip it, and removes and deletes it after kModalExitMs. A Messenger must be constructed
 * for the engine before QML asks for the singleton, since create() aborts otherwise.
 */
#include "material/navigation/messenger.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace material {

namespace {

// One Messenger per engine; the constructor inserts its entry, which replaces any earlier one.
QHash<QQmlEngine*, Messenger*>& messengers()
{
    static QHash<QQmlEngine*, Messenger*> registry;
    return registry;
}

const QString kIsoDate = QStringLiteral("yyyy-MM-dd");
const QString kIsoTime = QStringLiteral("HH:mm");

Page datePickerPage(QDate initial, QDate first, QDate last)
{
    return Page{QUrl(QStringLiteral("qrc:/Draviks/Material/DatePickerDialog.qml")),
                {{QStringLiteral("initialDate"), initial.toString(kIsoDate)},
                 {QStringLiteral("firstDate"), first.toString(kIsoDate)},
                 {QStringLiteral("lastDate"), last.toString(kIsoDate)}}};
}

Page timePickerPage(QTime initial)
{
    return Page{QUrl(QStringLiteral("qrc:/Draviks/Material/TimePickerDialog.qml")),
                {{QStringLiteral("initialTime"), initial.toString(kIsoTime)}}};
}

} // namespace

Messenger::Messenger(QQmlEngine& engine) : engine_(engine), modals_(this)
{
    registerQmlTaskType();
    messengers().insert(&engine_, this);
    shownTimer_.setSingleShot(true);
    exitTimer_.setSingleShot(true);
    exitTimer_.setInterval(kSnackBarExitMs);
    connect(&shownTimer_, &QTimer::timeout, this, &Messenger::hideCurrentSnackBar);
    // Once the exit animation has run, the shown bar is dropped and the next queued one, if any,
    // is shown.
    connect(&exitTimer_, &QTimer::timeout, this, [this] {
        current_.reset();
        hiding_ = false;
        showNextSnackBar();
    });
}

Messenger::~Messenger()
{
    // The entry is removed only while it is still this one, so a newer Messenger for the same
    // engine keeps its registration.
    if (messengers().value(&engine_) == this)
        messengers().remove(&engine_);
    // The removals that close schedules are bound to this object, so they do not run once it is
    // gone; qDeleteAll deletes the modals instead.
    closeAllModals();
    qDeleteAll(modals_.items());
}

Messenger* Messenger::of(QQmlEngine* engine) { return messengers().value(engine); }

Messenger* Messenger::create(QQmlEngine* engine, QJSEngine*)
{
    Messenger* messenger = of(engine);
    if (!messenger)
        qFatal("No Messenger was made for this QML engine");
    // CppOwnership keeps the JS engine from deleting the Messenger it hands out as a singleton.
    QJSEngine::setObjectOwnership(messenger, QJSEngine::CppOwnership);
    return messenger;
}

void Messenger::showSnackBar(SnackBar snackBar)
{
    queue_.push_back(std::move(snackBar));
    // A new bar is shown at once only when none is current; otherwise it waits for the current
    // one's exit to finish.
    if (!current_)
        showNextSnackBar();
}

void Messenger::showSnackBar(const QString& text, int durationMs, const QColor& backgroundColor,
                             const QColor& textColor)
{
    SnackBar snackBar;
    snackBar.text = text;
    snackBar.durationMs = durationMs;
    snackBar.backgroundColor = backgroundColor;
    snackBar.textColor = textColor;
    showSnackBar(std::move(snackBar));
}

void Messenger::showNextSnackBar()
{
    // The signal is emitted even with an empty queue, so views see that current_ was cleared.
    if (queue_.empty()) {
        emit snackBarChanged();
        return;
    }
    current_ = std::move(queue_.front());
    queue_.pop_front();
    shownTimer_.start(current_->durationMs);
    emit snackBarChanged();
}

void Messenger::hideCurrentSnackBar()
{
    // The hiding_ check keeps the exit timer from being restarted, which would delay the next bar.
    if (!current_ || hiding_)
        return;
    shownTimer_.stop();
    hiding_ = true;
    exitTimer_.start();
    emit snackBarChanged();
}

void Messenger::clearSnackBars()
{
    // Queued bars are dropped, while the current one still plays its exit.
    queue_.clear();
    hideCurrentSnackBar();
}

void Messenger::triggerSnackBarAction()
{
    if (!current_ || hiding_)
        return;
    // The action is copied before hiding, and hiding_ makes a second trigger during the exit do
    // nothing.
    const auto action = current_->onAction;
    hideCurrentSnackBar();
    if (action)
        action();
}

SnackBarView Messenger::snackBarView() const
{
    if (!current_)
        return {};
    return SnackBarView{current_->text,        current_->backgroundColor, current_->textColor,
                        current_->actionLabel, current_->cornerRadius,    current_->leadingIcon};
}

QCoro::Task<QVariant> Messenger::open(Modal::Kind kind, Page page, Modal::Options options)
{
    auto* modal = new Modal(*this, kind, std::move(page.component), std::move(page.properties), options);
    // The shared completion outlives the modal, which is deleted after closing, so the awaiting
    // coroutine can still read the result.
    const std::shared_ptr<Completion> completion = modal->completion();
    modals_.append(modal);
    emit modalCountChanged();
    // A named awaiter and value: g++ 12 frees a temporary awaiter too early across the suspension.
    Completion::Awaiter awaiter{completion};
    QVariant result = co_await awaiter;
    co_return result;
}

QCoro::Task<QVariant> Messenger::showDialog(Page page, Modal::Options options)
{
    return open(Modal::Kind::Dialog, std::move(page), options);
}

QCoro::Task<QVariant> Messenger::showModalBottomSheet(Page page, Modal::Options options)
{
    return open(Modal::Kind::BottomSheet, std::move(page), options);
}

QCoro::Task<std::optional<QDate>> Messenger::showDatePicker(QDate initial, QDate first, QDate last)
{
    // Any result that is not an ISO date string, such as an empty QVariant, gives an invalid date
    // and so nullopt.
    const QVariant picked = co_await showDialog(datePickerPage(initial, first, last));
    const QDate date = QDate::fromString(picked.toString(), kIsoDate);
    co_return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QCoro::Task<std::optional<QTime>> Messenger::showTimePicker(QTime initial)
{
    const QVariant picked = co_await showDialog(timePickerPage(initial));
    const QTime time = QTime::fromString(picked.toString(), kIsoTime);
    co_return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QCoro::QmlTask Messenger::openDialog(const QVariant& component, const QVariantMap& properties)
{
    return showDialog(Page{component, properties});
}

QCoro::QmlTask Messenger::openBottomSheet(const QVariant& component, const QVariantMap& properties, bool fullHeight)
{
    Modal::Options options;
    options.fullHeight = fullHeight;
    return showModalBottomSheet(Page{component, properties}, options);
}

Modal* Messenger::topModal() const
{
    const auto& items = modals_.items();
    // The search starts from the newest modal, and modals already closing are skipped, so stacked
    // modals close from the top down.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (!(*it)->closing())
            return *it;
    }
    return nullptr;
}

bool Messenger::hasModal() const { return topModal() != nullptr; }

void Messenger::closeTopModal(const QVariant& result)
{
    if (Modal* modal = topModal())
        close(modal, result);
}

void Messenger::dismissTopModal()
{
    if (Modal* modal = topModal())
        modal->dismiss();
}

void Messenger::setBottomInset(qreal inset)
{
    if (qFuzzyCompare(inset, bottomInset_))
        return;
    bottomInset_ = inset;
    emit bottomInsetChanged();
}

void Messenger::setActionButtonInset(qreal inset)
{
    if (qFuzzyCompare(inset, actionButtonInset_))
        return;
    actionButtonInset_ = inset;
    emit actionButtonInsetChanged();
}

void Messenger::closeAllModals()
{
    // Each close marks its modal closing, so topModal moves down the stack, and the loop ends once
    // every modal is closing.
    while (Modal* modal = topModal())
        close(modal, QVariant());
}

void Messenger::close(Modal* modal, const QVariant& result)
{
    // A modal closes only once, and its first result stands.
    if (modal->closing())
        return;
    modal->markClosing(result);
    // The host plays the exit animation, then the entry goes.
    QTimer::singleShot(kModalExitMs, this, [this, modal = QPointer<Modal>(modal)] {
        // A modal deleted in the meantime leaves the QPointer null, and the removal is skipped.
        if (!modal)
            return;
        modals_.remove(modal);
        modal->deleteLater();
        emit modalCountChanged();
    });
}

} // namespace material

#include "moc_messenger.cpp"
