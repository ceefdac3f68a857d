/*
 * Declares an open dialog or bottom sheet as an object QML can read, and the list model that
 * exposes the stack of them. A Modal's kind, component, properties and options are set at
 * construction, and their getters only read them. closing changes through markClosing, which is
 * private, so only Messenger (a friend) can call it. Each modal owns a shared Completion that its
 * opener awaits. ModalList exposes its modal pointers through the single "modal" role.
 */
#pragma once

#include "material/navigation/completion.h"

#include <QAbstractListModel>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace material {

class Messenger;

// An open dialog or modal bottom sheet. Its content closes it with close(result); the
// host's barrier and the Escape key call dismiss().
class Modal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened through the Messenger")
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QVariant component READ component CONSTANT)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
    Q_PROPERTY(bool dismissible READ dismissible CONSTANT)
    Q_PROPERTY(bool fullHeight READ fullHeight CONSTANT)
    Q_PROPERTY(qreal maxHeightFraction READ maxHeightFraction CONSTANT)
    Q_PROPERTY(bool showDragHandle READ showDragHandle CONSTANT)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
public:
    enum class Kind { Dialog, BottomSheet };
    Q_ENUM(Kind)

    struct Options {
        // Whether dismiss() (scrim, Escape) may close it; close() ignores this.
        bool dismissible = true;
        bool fullHeight = false; // sheets: the whole window height
        // Sheet height limit as a fraction of the window: 9/16 = 0.5625, so an 800 px window
        // allows 450 px.
        qreal maxHeightFraction = 9.0 / 16.0;
        bool showDragHandle = true;
    };

    Modal(Messenger& messenger, Kind kind, QVariant component, QVariantMap properties, Options options);

    Kind kind() const { return kind_; }
    QVariant component() const { return component_; }
    QVariantMap properties() const { return properties_; }
    bool dismissible() const { return options_.dismissible; }
    bool fullHeight() const { return options_.fullHeight; }
    qreal maxHeightFraction() const { return options_.maxHeightFraction; }
    bool showDragHandle() const { return options_.showDragHandle; }
    bool closing() const { return closing_; }
    // Shared, so an awaiter can hold the completion apart from the modal's own lifetime.
    const std::shared_ptr<Completion>& completion() const { return completion_; }

    Q_INVOKABLE void close(const QVariant& result = {});
    Q_INVOKABLE void dismiss();

signals:
    void closingChanged();

private:
    friend class Messenger;
    void markClosing(const QVariant& result);

    Messenger& messenger_;
    Kind kind_;
    QVariant component_;
    QVariantMap properties_;
    Options options_;
    bool closing_ = false;
    std::shared_ptr<Completion> completion_ = std::make_shared<Completion>();
};

// The open modals, bottom first, for the host's Repeater.
class ModalList : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(Modal* modal);
    void remove(Modal* modal);
    const QList<Modal*>& items() const { return items_; }

private:
    // Bottom first: the last element is the top modal.
    QList<Modal*> items_;
};

} // namespace material
