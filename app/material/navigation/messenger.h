#pragma once

#include "material/navigation/modal.h"
#include "material/navigation/page.h"
#include "material/navigation/snack_bar.h"

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QTime>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace material {

// Snack bars, dialogs and modal bottom sheets for one window. State classes call it (and
// tests read it) without a window; the QML host (NavigatorHost) shows what it holds.
// QML sees the engine's messenger as the singleton Messenger.
class Messenger : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool snackBarVisible READ snackBarVisible NOTIFY snackBarChanged)
    Q_PROPERTY(material::SnackBarView snackBar READ snackBarView NOTIFY snackBarChanged)
    Q_PROPERTY(QAbstractListModel* modals READ modals CONSTANT)
    Q_PROPERTY(int modalCount READ modalCount NOTIFY modalCountChanged)
    // Space kept free under floating snack bars (a navigation bar's height).
    Q_PROPERTY(qreal bottomInset READ bottomInset WRITE setBottomInset NOTIFY bottomInsetChanged)
    // Further space kept free above that by a shown floating action button.
    Q_PROPERTY(
        qreal actionButtonInset READ actionButtonInset WRITE setActionButtonInset NOTIFY actionButtonInsetChanged)
public:
    // How long a snack bar or modal takes to leave the screen.
    static constexpr int kSnackBarExitMs = 250;
    static constexpr int kModalExitMs = 200;

    explicit Messenger(QQmlEngine& engine);
    ~Messenger() override;

    static Messenger* of(QQmlEngine* engine);
    static Messenger* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Shows the snack bar once those before it have gone.
    void showSnackBar(SnackBar snackBar);
    // Starts hiding the snack bar on screen; the next one follows.
    Q_INVOKABLE void hideCurrentSnackBar();
    void clearSnackBars();
    const std::optional<SnackBar>& currentSnackBar() const { return current_; }
    qsizetype queuedSnackBars() const { return qsizetype(queue_.size()); }

    // Opens a dialog whose component draws the whole dialog; completes with the value it
    // is closed with (empty when dismissed).
    QCoro::Task<QVariant> showDialog(Page page, Modal::Options options = {});
    // Opens a modal bottom sheet holding the page; completes like showDialog.
    QCoro::Task<QVariant> showModalBottomSheet(Page page, Modal::Options options = {});
    // The toolkit's pickers; nothing when cancelled.
    QCoro::Task<std::optional<QDate>> showDatePicker(QDate initial, QDate first, QDate last);
    QCoro::Task<std::optional<QTime>> showTimePicker(QTime initial);

    bool hasModal() const;
    Modal* topModal() const;
    void closeTopModal(const QVariant& result = {});
    // The Escape key and the scrim: closes the top modal unless it refuses to be dismissed.
    Q_INVOKABLE void dismissTopModal();
    void closeAllModals();

    // For QML.
    Q_INVOKABLE void showSnackBar(const QString& text, int durationMs = 4000, const QColor& backgroundColor = {},
                                  const QColor& textColor = {});
    Q_INVOKABLE void triggerSnackBarAction();
    Q_INVOKABLE QCoro::QmlTask openDialog(const QVariant& component, const QVariantMap& properties = {});
    Q_INVOKABLE QCoro::QmlTask openBottomSheet(const QVariant& component, const QVariantMap& properties = {},
                                               bool fullHeight = false);

    bool snackBarVisible() const { return current_.has_value() && !hiding_; }
    SnackBarView snackBarView() const;
    QAbstractListModel* modals() { return &modals_; }
    int modalCount() const { return int(modals_.items().size()); }
    qreal bottomInset() const { return bottomInset_; }
    void setBottomInset(qreal inset);
    qreal actionButtonInset() const { return actionButtonInset_; }
    void setActionButtonInset(qreal inset);

signals:
    void snackBarChanged();
    void modalCountChanged();
    void bottomInsetChanged();
    void actionButtonInsetChanged();

private:
    friend class Modal;
    QCoro::Task<QVariant> open(Modal::Kind kind, Page page, Modal::Options options);
    void close(Modal* modal, const QVariant& result);
    void showNextSnackBar();

    QQmlEngine& engine_;
    std::optional<SnackBar> current_;
    std::deque<SnackBar> queue_;
    bool hiding_ = false;
    QTimer shownTimer_;
    QTimer exitTimer_;
    ModalList modals_;
    qreal bottomInset_ = 0;
    qreal actionButtonInset_ = 0;
};

} // namespace material
