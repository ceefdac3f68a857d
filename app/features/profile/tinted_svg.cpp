/*
 * Paints an SVG as a one-colour silhouette in a Qt Quick item. Setting the source reloads the
 * renderer, while setting the colour only schedules a repaint. Paint draws the shapes into an
 * offscreen image at the window's pixel ratio, then recolours that image and draws it into the
 * item.
 */
#include "features/profile/tinted_svg.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>

namespace profile {

TintedSvg::TintedSvg(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void TintedSvg::setSource(const QUrl& source)
{
    if (source == source_)
        return;
    source_ = source;
    // A qrc URL becomes a ':'-prefixed resource path, because the renderer takes file names; any
    // other URL goes through toLocalFile.
    const QString file =
        source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path() : source.toLocalFile();
    renderer_.load(file);
    emit sourceChanged();
    update();
}

void TintedSvg::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged();
    update();
}

void TintedSvg::paint(QPainter* painter)
{
    if (!renderer_.isValid() || width() <= 0 || height() <= 0)
        return;
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage shapes((QSizeF(width(), height()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    shapes.setDevicePixelRatio(scale);
    shapes.fill(Qt::transparent);
    QPainter canvas(&shapes);
    canvas.setRenderHint(QPainter::Antialiasing);
    renderer_.render(&canvas, QRectF(0, 0, width(), height()));
    // Source-in keeps each pixel's alpha from the SVG and replaces only its colour, so antialiased
    // edges stay soft in the tint.
    canvas.setCompositionMode(QPainter::CompositionMode_SourceIn);
    canvas.fillRect(QRectF(0, 0, width(), height()), color_);
    canvas.end();
    painter->drawImage(QRectF(0, 0, width(), height()), shapes);
}

} // namespace profile

#include "moc_tinted_svg.cpp"
