/*
 * Declares the QML type behind a rental's scenes screen. Its unit goes in and out as a QVariant,
 * its title follows that unit, and its fixed scene list is read once.
 */
#pragma once

#include "core/models/unit.h"
#include "features/app/screen_state.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace units {

// The guest scenes of a rental property: fixed sample scenes whose buttons only report
// what they would run.
class AirbnbScenesPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant unit READ unit WRITE setUnit NOTIFY unitChanged)
    Q_PROPERTY(QString title READ title NOTIFY unitChanged)
    Q_PROPERTY(QVariantList scenes READ scenes CONSTANT)
public:
    explicit AirbnbScenesPageState(QObject* parent = nullptr);

    QVariant unit() const;
    void setUnit(const QVariant& unit);
    QString title() const;
    QVariantList scenes() const { return scenes_; }

    // The invokables only forward to the private methods defined in the source file.
    Q_INVOKABLE void executeScene(const QString& sceneId) { _executeScene(sceneId); }
    Q_INVOKABLE void showCreateSceneDialog() { _showCreateSceneDialog(); }

signals:
    void unitChanged();

private:
    void _executeScene(const QString& sceneId);
    void _showCreateSceneDialog();

    // Empty until setUnit runs; unit() then returns an invalid QVariant.
    std::optional<core::Unit> unit_;
    // Const and filled once by the constructor, which is why the scenes property can be CONSTANT.
    const QVariantList scenes_;
};

} // namespace units
