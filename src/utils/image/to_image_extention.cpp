/*
 * Turns asset paths into widgets and pixmaps read from the program's resources. Each entry point
 * maps the path through resourcePath first, so a plain path and a ":/" path load the same
 * resource.
 */
#include "utils/image/to_image_extention.h"

#include "features/common/presentation/widgets/texts/plain_text_label.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QSvgWidget>

namespace zorv::ToImageExtention {

QString resourcePath(const QString& assetPath)
{
    if (assetPath.startsWith(QLatin1String(":/")))
        return assetPath;
    return QStringLiteral(":/") + assetPath;
}

QSvgWidget* toSvgAsset(const QString& assetPath, QWidget* parent)
{
    auto* picture = new QSvgWidget(resourcePath(assetPath), parent);
    // The fixed size is set only when the picture parsed; otherwise the widget keeps its default
    // size.
    if (picture->renderer()->isValid())
        picture->setFixedSize(picture->renderer()->defaultSize());
    return picture;
}

QLabel* toImageAsset(const QString& assetPath, QWidget* parent)
{
    auto* picture = new PlainTextLabel(parent);
    picture->setPixmap(QPixmap(resourcePath(assetPath)));
    picture->setFixedSize(picture->pixmap().size());
    return picture;
}

QPixmap toBgImage(const QString& assetPath)
{
    return QPixmap(resourcePath(assetPath));
}

QPixmap toTintedSvg(const QString& assetPath, QSize size, const QColor& colour)
{
    // Drawn at twice the size, so it stays sharp on a screen of a higher density.
    constexpr qreal kDensity = 2;
    QImage image(size * kDensity, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QSvgRenderer(resourcePath(assetPath)).render(&painter);
        // SourceIn replaces each pixel's colour with the fill while keeping the alpha the picture
        // left there.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
    }
    // The painter's scope has closed, so all drawing on the image is finished before it is copied.
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(kDensity);
    return pixmap;
}

} // namespace zorv::ToImageExtention
