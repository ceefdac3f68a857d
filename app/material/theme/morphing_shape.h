#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace material {

// The outline of the expressive loading indicator: a closed polygon that morphs through a
// fixed sequence of soft shapes while it turns. `progress` runs from 0 to shapeCount (one
// unit per morph); `points` fit in a `size` by `size` box.
class MorphingShape : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY pointsChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY pointsChanged)
    Q_PROPERTY(QList<QPointF> points READ points NOTIFY pointsChanged)
    Q_PROPERTY(int shapeCount READ shapeCount CONSTANT)
public:
    using QObject::QObject;

    qreal progress() const { return progress_; }
    void setProgress(qreal progress);
    qreal size() const { return size_; }
    void setSize(qreal size);
    QList<QPointF> points() const;
    static int shapeCount();

    // Radius (0..1) of shape `index` in direction `angle` (radians).
    static double radius(int index, double angle);

signals:
    void pointsChanged();

private:
    qreal progress_ = 0;
    qreal size_ = 38;
};

} // namespace material
