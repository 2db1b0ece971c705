#pragma once

// Offscreen pictures of screen components, as a cashier would see them at the
// two window sizes the till is built for. Each picture is written under
// <build folder>/gallery/ so a person can look at it; tests read the returned
// image to check colours and sizes.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace zorv::test {

struct ScreenSize {
    int width;
    int height;
    QString name() const { return QStringLiteral("%1x%2").arg(width).arg(height); }
};

inline constexpr ScreenSize kScreens[] = {{1280, 1024}, {1920, 1080}};

// Sets the process-wide design scaling as the application frame does for a
// window of this size.
void applySizing(ScreenSize screen);

// Brings every running animation under root to where it is heading, so a
// picture shows the state at rest (a pressed element fully shrunk, a grown-in
// element at full size). Endless animations are left running.
void settleAnimations(QObject* root);

// A stand-in window of the screen's size with the page background, holding one
// component. Components read the scaling when they are made: call applySizing
// for the screen before making the component.
class GalleryStage {
public:
    // Places the component at the top left with a margin of 24; a width > 0
    // fixes its width, otherwise it takes its own preferred width.
    GalleryStage(ScreenSize screen, QWidget* component, int width = -1);
    ~GalleryStage();
    GalleryStage(const GalleryStage&) = delete;
    GalleryStage& operator=(const GalleryStage&) = delete;

    QWidget* window() const { return window_.get(); }
    QWidget* component() const { return component_; }
    ScreenSize screen() const { return screen_; }

    // Settles the animations and takes a picture of the component (with a
    // margin of 8 around it, so the component's origin is at (8, 8)) or of the
    // whole window.
    QImage shotOfComponent();
    QImage shotOfWindow();

private:
    ScreenSize screen_;
    std::unique_ptr<QWidget> window_;
    QWidget* component_;
};

// Writes the picture as <build folder>/gallery/<name>.png and returns it.
QImage saveToGallery(const QImage& image, const QString& name);

// The colour at a point, given in the widget's logical coordinates, of a
// picture taken of it (pictures may be taken at a device pixel ratio above 1).
QColor pixelAt(const QImage& image, QPointF logical);

} // namespace zorv::test
