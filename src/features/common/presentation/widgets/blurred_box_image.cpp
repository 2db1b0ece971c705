/*
 * Renders and caches a blurred rounded-rectangle shadow image. of() draws the shape, grown by
 * spread, into an alpha mask with a margin wide enough for the blur, blurs the mask with three
 * horizontal and vertical box passes, then tints a same-sized image with the colour through the
 * mask. The result is kept until the size or any parameter changes, so repeated paints reuse it.
 */
#include "features/common/presentation/widgets/blurred_box_image.h"

#include "app/theme/app_colors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorv {

namespace {

// Three box blurs approximate a Gaussian of the given sigma on the alpha channel: three blurs
// of radius r spread as a Gaussian of sigma sqrt(r (r + 1)).
void blurAlpha(QImage& image, double sigma)
{
    // Solves r(r + 1) = sigma² for the radius, at least 1: sigma 2 gives (√17 − 1) / 2 ≈ 1.56,
    // rounded to 2.
    const int radius
        = std::max(1, static_cast<int>(std::lround((std::sqrt(1 + 4 * sigma * sigma) - 1) / 2)));
    const int w = image.width();
    const int h = image.height();
    // Each row or column is copied out first because results are written back in place while the
    // window still needs the old values.
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            // Maps a position along the line to its pixel byte; Alpha8 holds one byte per pixel.
            auto at = [&](int i) -> uchar& {
                const int x = horizontal ? i : o;
                const int y = horizontal ? o : i;
                return image.scanLine(y)[x];
            };
            for (int i = 0; i < inner; ++i) {
                line[static_cast<std::size_t>(i)] = at(i);
            }
            int sum = 0;
            // The first window is primed by repeating the edge pixel for positions before the
            // start.
            for (int i = -radius; i <= radius; ++i) {
                sum += line[static_cast<std::size_t>(std::clamp(i, 0, inner - 1))];
            }
            for (int i = 0; i < inner; ++i) {
                // Rounded, not cut: three passes of cutting would pale the shadow.
                at(i) = static_cast<uchar>((sum + radius) / (2 * radius + 1));
                // Slides the window one step: adds the pixel entering at the right and removes the
                // one leaving at the left, both clamped to the line's edges.
                sum += line[static_cast<std::size_t>(std::min(i + radius + 1, inner - 1))];
                sum -= line[static_cast<std::size_t>(std::max(i - radius, 0))];
            }
        }
    };
    // Three rounds of both passes approximate the Gaussian.
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
}

} // namespace

const QImage& BlurredBoxImage::of(
    QSize size, QColor colour, double radius, double blur, double spread)
{
    // Colour, radius, blur and spread form the cache key; size is compared separately.
    const QString key
        = QStringLiteral("%1/%2/%3/%4").arg(colour.rgba()).arg(radius).arg(blur).arg(spread);
    // Rebuilds only on a first call or a change; otherwise the cached image is returned, a
    // reference that a later call with other inputs overwrites.
    if (image_.isNull() || size_ != size || key_ != key) {
        // The margin around the shape so the blur's tail is not clipped by the image edge.
        const double m = reachOf(blur, spread);
        QImage alpha(size.width() + 2 * static_cast<int>(m),
            size.height() + 2 * static_cast<int>(m), QImage::Format_Alpha8);
        alpha.fill(0);
        {
            QPainter p(&alpha);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::black);
            // Spread grows the shape on every side and its corner radius by the same amount.
            const QRectF shape = QRectF(m, m, size.width(), size.height())
                                     .adjusted(-spread, -spread, spread, spread);
            p.drawRoundedRect(shape, radius + spread, radius + spread);
        }
        if (blur > 0) {
            blurAlpha(alpha, sigmaOf(blur));
        }
        image_ = QImage(alpha.size(), QImage::Format_ARGB32_Premultiplied);
        image_.fill(colour);
        QPainter p(&image_);
        // DestinationIn keeps the colour fill only where the mask is opaque, scaled by its alpha.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
        size_ = size;
        key_ = key;
    }
    return image_;
}

double BlurredBoxImage::reachOf(double blur, double spread)
{
    // Spread plus two sigmas, rounded up to whole pixels.
    return std::ceil(spread + 2 * sigmaOf(blur));
}

} // namespace zorv
