/*
 * Supports picture tests. applySizing sets the design scaling for a screen, and GalleryStage
 * places one component in a hidden window of that screen's size. Its shots settle animations
 * first, so pictures show a resting state. saveToGallery writes images under the build folder's
 * gallery directory, and pixelAt reads a colour at a logical position. Sizing must be applied
 * before the component is made.
 */
#include "gallery.h"

#include "support/build_folders.h"
#include "utils/format/size_config.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDir>
#include <QPalette>

namespace zorv::test {

void applySizing(ScreenSize screen)
{
    SizeConfig::init(screen.width, screen.height);
}

void settleAnimations(QObject* root)
{
    // Settling one animation can start another (a finished grow-in makes way
    // for nothing, but a press runs after its release); a few rounds suffice.
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        for (auto* animation : root->findChildren<QAbstractAnimation*>()) {
            // Skips stopped animations and endless ones, whose loop count of -1 leaves no end time
            // to jump to.
            if (animation->state() != QAbstractAnimation::Running || animation->loopCount() < 0) {
                continue;
            }
            any = true;
            const bool forward = animation->direction() == QAbstractAnimation::Forward;
            // A forward animation jumps to its total duration and a backward one to 0, which is
            // its end.
            animation->setCurrentTime(forward ? animation->totalDuration() : 0);
        }
        // Processing events lets finished animations start follow-up ones for the next round to
        // settle. The loop stops early once a round finds nothing running.
        QCoreApplication::processEvents();
        if (!any) {
            break;
        }
    }
}

GalleryStage::GalleryStage(ScreenSize screen, QWidget* component, int width)
    : screen_(screen)
    , window_(std::make_unique<QWidget>())
    , component_(component)
{
    // The window never appears on screen, yet show() still lays it out and allows it to be
    // grabbed.
    window_->setAttribute(Qt::WA_DontShowOnScreen);
    window_->setFixedSize(screen.width, screen.height);
    window_->setAutoFillBackground(true);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF8));
    window_->setPalette(palette);

    component_->setParent(window_.get());
    if (width > 0) {
        component_->setFixedWidth(width);
    }
    window_->show();
    // The larger of the size hint and the minimum size hint is used, read after the window has
    // been shown.
    const QSize hint = component_->sizeHint().expandedTo(component_->minimumSizeHint());
    const int w = width > 0 ? width : hint.width();
    // With a width of 300 and height-for-width support, the height is heightForWidth(300), so
    // wrapped content gets its full height.
    const int h = component_->hasHeightForWidth() ? component_->heightForWidth(w) : hint.height();
    component_->setGeometry(24, 24, w, h);
    component_->show();
    QCoreApplication::processEvents();
}

GalleryStage::~GalleryStage() = default;

QImage GalleryStage::shotOfComponent()
{
    settleAnimations(window_.get());
    // The component sits at (24, 24), so an 8-pixel margin starts the grab at (16, 16) and puts
    // the component at (8, 8) in the picture.
    const QRect area = component_->geometry().adjusted(-8, -8, 8, 8);
    return window_->grab(area).toImage();
}

QImage GalleryStage::shotOfWindow()
{
    settleAnimations(window_.get());
    return window_->grab().toImage();
}

QImage saveToGallery(const QImage& image, const QString& name)
{
    const QString folder = QString::fromStdString((test::buildFolder() / "gallery").string());
    // mkpath creates any missing parent folders and succeeds if the folder already exists.
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

QColor pixelAt(const QImage& image, QPointF logical)
{
    const qreal ratio = image.devicePixelRatio();
    // At a device pixel ratio of 2, logical (10.5, 4) reads image pixel (21, 8).
    return image.pixelColor((logical * ratio).toPoint());
}

} // namespace zorv::test
