#pragma once

#include <QWidget>

#include <functional>

namespace zorv {

class AppBlackText;
class AppButton;

// The view shown where a list of employees is wanted and none is stored: "Xodimlar mavjud emas"
// in large black letters above the primary button "Get them", which runs the given callback.
// Both stand centred in whatever room the parent gives. The texts follow the language setting.
class NoEmployeeWidget : public QWidget {
    Q_OBJECT

public:
    explicit NoEmployeeWidget(std::function<void()> onGetThem, QWidget* parent = nullptr);

    AppBlackText* message() const { return message_; }
    AppButton* button() const { return button_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    AppBlackText* message_;
    AppButton* button_;
};

} // namespace zorv
