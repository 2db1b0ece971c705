#pragma once

#include <QImage>
#include <QWidget>

namespace zorv {

class AppCopyableText;
class AppTap;

// The drawer's header on its background picture: the cashier's name with the
// copyable "ID: 000001" and the close button, then the organization and the
// cash box. It reads the preferences when it is made; the drawer is made anew
// each time it opens.
class DrawerTop : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kBackground = ":/assets/images/drawer_header_bg.png";

    explicit DrawerTop(QWidget* parent = nullptr);

    QString cashierName() const;
    QString organizationName() const;
    QString cashBoxName() const;
    AppTap* closeButton() const { return close_; }
    AppCopyableText* idText() const { return id_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage background_;
    AppTap* close_;
    AppCopyableText* id_;
};

} // namespace zorv
