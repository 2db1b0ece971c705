#pragma once

#include "features/common/presentation/widgets/app_container.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace zorv {

class AppTap;
class AppBlackText;

// A ring size × size: blue and size / 4 wide when selected, light grey and 1
// wide when not. A change of look animates over 300 ms.
class AppRadio : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 300;

    AppRadio(bool selected, double size, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    // A change animates unless told otherwise.
    void setSelected(bool selected, bool animate = true);
    // The ring's look at this moment of its animation.
    QColor borderColour() const;
    double borderWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    double size_;
    double t_; // 0 the unselected look, 1 the selected one
    QVariantAnimation* animation_;
};

struct AppRadioTileLook {
    std::optional<AppBorder> border = {};
    std::optional<QColor> colour = {}; // none: light grey when selected, white when not
    std::optional<QMargins> margin = {};
};

// The untyped part of AppRadioTile: a box holding the label and a radio,
// tappable only when it has a change action.
class AppRadioTileBase : public QWidget {
    Q_OBJECT
public:
    AppContainer* box() const { return box_; }
    AppRadio* radio() const { return radio_; }
    AppTap* tap() const { return tap_; }
    QString label() const;

protected:
    AppRadioTileBase(AppRadioTileLook look, bool tappable, QWidget* parent);
    void present(const QString& label, bool selected);
    virtual void tapped() = 0;

private:
    AppRadioTileLook look_;
    AppContainer* box_;
    AppBlackText* label_;
    AppRadio* radio_;
    AppTap* tap_ = nullptr;
    bool presented_ = false;
};

// A choice among values of T: the value's label and a radio showing whether
// the selected rule picks it; a tap (with a change action) hands the value on.
// Call refresh() when what the rules answer has changed.
template <typename T> class AppRadioTile : public AppRadioTileBase {
public:
    struct Params {
        T value;
        std::function<QString(const T&)> labelRule;
        std::function<bool(const T&)> selectedRule;
        std::function<void(const T&)> onChanged = {};
        AppRadioTileLook look = {};
    };

    explicit AppRadioTile(Params params, QWidget* parent = nullptr)
        : AppRadioTileBase(params.look, static_cast<bool>(params.onChanged), parent)
        , params_(std::move(params))
    {
        refresh();
    }

    void refresh()
    {
        present(params_.labelRule(params_.value), params_.selectedRule(params_.value));
    }
    const T& value() const { return params_.value; }

protected:
    void tapped() override
    {
        if (params_.onChanged)
            params_.onChanged(params_.value);
    }

private:
    Params params_;
};

} // namespace zorv
