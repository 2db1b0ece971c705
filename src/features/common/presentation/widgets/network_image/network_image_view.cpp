/*
 * Paints the picture of a network address fitted into the widget, asking the shared loader at each
 * paint and drawing the fallback unless the loader reports the picture ready. setAddress starts
 * the load and keeps one connection to the loader's finished signal, repainting only when the
 * finished address is the one shown.
 */
#include "features/common/presentation/widgets/network_image/network_image_view.h"

#include "utils/image/to_image_extention.h"

#include <QPainter>

namespace zorv {

NetworkImageView::NetworkImageView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void NetworkImageView::setAddress(const QString& address)
{
    if (address == address_) {
        return;
    }
    address_ = address;
    // One connection to the loader of the moment; the answer is compared with the address
    // shown when it comes, so an answer for an earlier address changes nothing here.
    disconnect(answers_);
    // An address that is not a network one gets no connection and no load, so paintEvent draws the
    // fallback.
    if (NetworkImageLoader::isNetworkAddress(address_)) {
        NetworkImageLoader& loader = NetworkImageLoader::shared();
        answers_
            = connect(&loader, &NetworkImageLoader::finished, this, [this](const QString& done) {
                  if (done == address_) {
                      update();
                  }
              });
        loader.picture(address_); // starts the load now, not at the first paint
    }
    update();
}

NetworkImageLoader::Status NetworkImageView::status() const
{
    return NetworkImageLoader::shared().status(address_);
}

const QPixmap& NetworkImageView::fallback()
{
    // A function-local static, so it is built on the first call and shared by every view.
    static const QPixmap picture = ToImageExtention::toBgImage(QString::fromLatin1(kFallbackAsset));
    return picture;
}

void NetworkImageView::drawFitted(
    QPainter& painter, const QRectF& area, const QPixmap& picture, bool cover)
{
    if (picture.isNull() || area.isEmpty()) {
        return;
    }
    // Example: a 100×50 picture in a 40×40 area fits as 40×20, or covers it as 80×40, and is then
    // centred on the area.
    const QSizeF size
        = QSizeF(picture.size())
              .scaled(area.size(), cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(area.center());
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
}

void NetworkImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    NetworkImageLoader::Picture shown;
    if (NetworkImageLoader::isNetworkAddress(address_)) {
        // picture() also restarts a load whose failure is older than the retry time, so a repaint
        // can send a new request.
        shown = NetworkImageLoader::shared().picture(address_);
    }
    drawFitted(painter, QRectF(rect()),
        shown.status == NetworkImageLoader::Status::ready ? shown.pixmap : fallback(), false);
}

} // namespace zorv
