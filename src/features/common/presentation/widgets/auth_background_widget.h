#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zorv {

class AppBackButton;
class AppCopyrightWidget;
class LogoWidget;

// The frame of the sign-in pages (sign-in, organization and cash-box choice, first download):
// the page background, the logo, the content in a white rounded card and the maker's line,
// centred in a column, with a back button or the working-mode button in the top-left corner.
//
// The card is 502/1280 of the window wide; the free height is shared 334 : 52 : 273 : 41
// above the logo, between logo and card, between card and footer, and below the footer. The
// logo is 242 design units wide. Everything follows the window's size.
//
// The frame owns the content and the working-mode button. The corner shows the back button
// while a back action is set, otherwise the working-mode button when there is one, otherwise
// nothing.
class AuthBackgroundWidget : public QWidget {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit AuthBackgroundWidget(QWidget* content, Action onBack = {},
        QWidget* workingModeButton = nullptr, QWidget* parent = nullptr);

    // Sets or (with an empty action) takes away the back action.
    void setOnBack(Action onBack);
    bool hasBackAction() const { return static_cast<bool>(onBack_); }

    QWidget* content() const { return content_; }
    QWidget* card() const { return card_; }
    // The back button while a back action is set, else null.
    AppBackButton* backButton() const { return onBack_ ? backButton_ : nullptr; }
    // The working-mode button given to the frame (shown only without a back action), or null.
    QWidget* workingModeButton() const { return workingModeButton_; }
    LogoWidget* logo() const { return logo_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCorner();
    void relayout();

    Action onBack_;
    QWidget* content_;
    QWidget* card_;
    QWidget* corner_ = nullptr;
    AppBackButton* backButton_ = nullptr;
    QPointer<QWidget> workingModeButton_;
    QPointer<QWidget> modeCorner_; // holds the working-mode button
    LogoWidget* logo_ = nullptr;
    AppCopyrightWidget* footer_;
    int logoWidth_ = -1;
};

} // namespace zorv
