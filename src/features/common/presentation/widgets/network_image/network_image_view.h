#pragma once

#include "features/common/presentation/widgets/network_image/network_image_loader.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;

namespace zorv {

// The picture of a network address, fitted into the view (aspect kept, centred); while there
// is no address, while it loads and when it fails, the fallback: our own
// "assets/images/logo_sign.png". The picture comes from the process's loader.
class NetworkImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kFallbackAsset = "assets/images/logo_sign.png";

    explicit NetworkImageView(QWidget* parent = nullptr);

    void setAddress(const QString& address);
    const QString& address() const { return address_; }
    // The state of the shown address (none without one).
    NetworkImageLoader::Status status() const;
    bool showsFallback() const { return status() != NetworkImageLoader::Status::ready; }

    QSize sizeHint() const override { return {48, 48}; }

    // The fallback picture, read once.
    static const QPixmap& fallback();
    // Draws the picture in the rectangle, aspect kept and centred; `cover` fills the rectangle
    // (what overflows is cut by the caller's clip), otherwise it fits inside.
    static void drawFitted(
        QPainter& painter, const QRectF& area, const QPixmap& picture, bool cover);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString address_;
    QMetaObject::Connection answers_;
};

} // namespace zorv
