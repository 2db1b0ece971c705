#pragma once

// Pictures shipped with the program, named by their asset path
// ("assets/icons/setting.svg"; the resource form ":/assets/..." is taken too).
#include <QPixmap>
#include <QString>

class QLabel;
class QSvgWidget;
class QWidget;

namespace zorv::ToImageExtention {

// The resource the program reads for an asset path.
QString resourcePath(const QString& assetPath);

// A vector picture drawn in its own colours, at its own size.
QSvgWidget* toSvgAsset(const QString& assetPath, QWidget* parent = nullptr);

// A raster picture at its own size.
QLabel* toImageAsset(const QString& assetPath, QWidget* parent = nullptr);

// The picture as a background source; the painter chooses the fit.
QPixmap toBgImage(const QString& assetPath);

// A vector picture drawn at the size in one colour (its shapes keep their coverage), for a
// mark that takes the colour of the text beside it.
QPixmap toTintedSvg(const QString& assetPath, QSize size, const QColor& colour);

} // namespace zorv::ToImageExtention
