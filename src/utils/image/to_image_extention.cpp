#include "utils/image/to_image_extention.h"

#include <QLabel>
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
    if (picture->renderer()->isValid())
        picture->setFixedSize(picture->renderer()->defaultSize());
    return picture;
}

QLabel* toImageAsset(const QString& assetPath, QWidget* parent)
{
    auto* picture = new QLabel(parent);
    picture->setPixmap(QPixmap(resourcePath(assetPath)));
    picture->setFixedSize(picture->pixmap().size());
    return picture;
}

QPixmap toBgImage(const QString& assetPath)
{
    return QPixmap(resourcePath(assetPath));
}

} // namespace zorv::ToImageExtention
