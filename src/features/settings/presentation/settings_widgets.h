#pragma once

#include "features/settings/presentation/bloc/settings_bloc.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace zorv {

class AppButton;
class AppTap;

// The icon of a section and its title, blue when `selected`.
QWidget* settingsTypeEntry(SettingsType type, bool selected);

// The top of the printers and the general settings: the section on the left and, on the
// right, the control handed in; without one, a back arrow and the sub-page's title while a
// sub-page is shown.
class HeaderOfSettingsContent : public QWidget {
    Q_OBJECT
public:
    HeaderOfSettingsContent(SettingsType type, QWidget* trailing,
        std::optional<SettingsSubContent> subContent = std::nullopt,
        std::function<void()> onBack = {}, QWidget* parent = nullptr);

    AppTap* backButton() const { return back_; }

private:
    AppTap* back_ = nullptr;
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
        QString title;
        std::optional<QString> trailingText = {};
        std::optional<bool> switchValue = {};
        std::function<void()> onTap = {};
    };
    explicit SettingsRow(Params params, QWidget* parent = nullptr);

    AppTap* tap() const { return tap_; }
    SettingSwitch* toggle() const { return switch_; }
    const QString& title() const { return title_; }

private:
    AppTap* tap_ = nullptr;
    SettingSwitch* switch_ = nullptr;
    QString title_;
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
