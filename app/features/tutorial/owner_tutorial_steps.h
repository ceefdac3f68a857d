#pragma once

#include "features/tutorial/owner_tutorial_action.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tutorial {

// Which showcase a slide ends with.
enum class OwnerTutorialSlideType { units, devices, control, automation };

struct OwnerTutorialHighlight {
    QString title;
    QString description;
};

struct OwnerTutorialStepData {
    QString title;
    QString subtitle;
    QString description;
    QString icon; // an outlined symbol name
    QString callToActionLabel;
    OwnerTutorialAction action;
    QColor gradientStart; // top left
    QColor gradientEnd;   // bottom right
    OwnerTutorialSlideType slideType;
    QList<OwnerTutorialHighlight> highlights;
};

// The four steps of the tour, in order.
QList<OwnerTutorialStepData> _buildSteps();

// A step as the slide view reads it.
QVariantMap toVariant(const OwnerTutorialStepData& step);
QString toString(OwnerTutorialSlideType type);

} // namespace tutorial
