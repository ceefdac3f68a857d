#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QSvgRenderer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace profile {

// An SVG image drawn in one colour: its shapes keep their outline and opacity and take
// `color`. Drawn with the SVG renderer, so it looks the same on every scene-graph backend.
class TintedSvg : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY sourceChanged)
public:
    explicit TintedSvg(QQuickItem* parent = nullptr);

    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool loaded() const { return renderer_.isValid(); }

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void colorChanged();

private:
    QUrl source_;
    QColor color_ = Qt::black;
    QSvgRenderer renderer_;
};

} // namespace profile
