#pragma once

#include "features/settings/presentation/bloc/settings_bloc.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QSvgWidget;

namespace zorv {

class AppButton;
class AppTap;

// The icon of a section and its title in the language of the moment, blue while selected.
class SettingsTypeEntry : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTypeEntry(SettingsType type, bool selected, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

private:
    SettingsType type_;
    bool selected_;
    QSvgWidget* icon_;
    QLabel* title_;
};

// The top of the printers and the general settings: the section on the left and, on the
// right, the control handed in; without one, a back arrow and the sub-page's title while a
// sub-page is shown. Its words follow the language.
class HeaderOfSettingsContent : public QWidget {
    Q_OBJECT
public:
    HeaderOfSettingsContent(SettingsType type, QWidget* trailing,
        std::optional<SettingsSubContent> subContent = std::nullopt,
        std::function<void()> onBack = {}, QWidget* parent = nullptr);

    // The back arrow while a sub-page is shown; null otherwise.
    AppTap* backButton() const;
    // Shows the sub-page's arrow and title, or hides them on the list.
    void setSubContent(SettingsSubContent subContent);

private:
    AppTap* back_ = nullptr;
    QWidget* gap_ = nullptr;
    QLabel* subTitle_ = nullptr;
};

// An on/off switch drawn as a track with a knob; a press asks for the opposite value, the
// owner decides what is shown.
class SettingSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingSwitch(bool on, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One row of the settings list: the title at the left and, at the right, a grey text or a
// switch. A tap anywhere on the row runs its action.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString title = {};
        std::optional<QString> trailingText = {};
        std::optional<bool> switchValue = {};
        std::function<void()> onTap = {};
    };
    explicit SettingsRow(Params params, QWidget* parent = nullptr);

    AppTap* tap() const { return tap_; }
    SettingSwitch* toggle() const { return switch_; }
    const QString& title() const { return title_; }
    // In place, so the row the cashier is on stays the same object.
    void setOnTap(std::function<void()> onTap);
    void setTitle(const QString& title);
    void setTrailingText(const QString& text);
    void setSwitchValue(bool on);

private:
    AppTap* tap_ = nullptr;
    SettingSwitch* switch_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* trailing_ = nullptr;
    QString title_;
    QString trailingText_;
    std::function<void()> onTap_;
};

// The scale-barcode prefix: two digits, 28 at every opening, kept nowhere.
class TaroziPrefixDialog : public QWidget {
    Q_OBJECT
public:
    explicit TaroziPrefixDialog(QWidget* parent = nullptr);

    int prefix() const { return prefix_; }
    bool isValid() const { return isValid_; }
    QLineEdit* field() const { return field_; }
    AppButton* saveButton() const { return save_; }

private:
    void textChanged(const QString& text);

    int prefix_ = 28;
    bool isValid_ = true;
    QLineEdit* field_ = nullptr;
    AppButton* save_ = nullptr;
};

} // namespace zorv
