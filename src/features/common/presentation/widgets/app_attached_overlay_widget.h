#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QVariantAnimation;

namespace zorv {

class AppTap;
class AppText99A0A8;
class AppCheckListTile;
class TurningIcon;

// The untyped part of AppAttachedOverlayWidget: the framed box with the shown
// text and the arrow, and the list of choices that opens on the window right
// under it, as wide as it. Each row's check box is ticked when the row says so
// (AppAttachedOverlayWidget: when its value is absent); the choice the box
// shows is not marked in the list.
class AttachedOverlayBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 200;

    ~AttachedOverlayBase() override;

    bool isOpen() const { return list_ != nullptr; }
    // The open list, or null.
    QWidget* list() const { return list_; }
    // The rows of the open list, in the order of the choices.
    const QList<AppTap*>& rows() const { return rows_; }
    AppTap* frame() const { return tap_; }
    QString shownText() const { return shownText_; }
    // Another text in the box (the choice made), in place.
    void setShownText(const QString& text);
    double arrowTurns() const;

protected:
    AttachedOverlayBase(
        const QString& shownText, QStringList texts, QList<bool> ticked, QWidget* parent);
    virtual void choose(int index) = 0;

    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();
    void open();
    void close();
    void placeList();
    void turnArrow(double to);

    QString shownText_;
    AppText99A0A8* shownLabel_ = nullptr;
    QStringList texts_;
    QList<bool> ticked_;
    AppTap* tap_;
    TurningIcon* arrow_;
    QVariantAnimation* turn_;
    QPointer<QWidget> list_;
    QList<AppTap*> rows_;
};

namespace detail {
template <typename T> struct IsOptional : std::false_type { };
template <typename U> struct IsOptional<std::optional<U>> : std::true_type { };

// Whether a choice stands for no value: an empty optional or a null pointer.
template <typename T> bool isAbsentChoice(const T& value)
{
    if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (std::is_pointer_v<T>) {
        return value == nullptr;
    } else {
        return false;
    }
}
} // namespace detail

// A choice field over values of T: a tap on the box opens the list of
// choices, a second tap closes it; tapping a row closes the list and hands the
// row's value to the change action. A row is ticked only when its value is
// absent (an empty optional, a null pointer), never for being the choice the
// box shows. Removing or hiding the field closes an open list.
template <typename T> class AppAttachedOverlayWidget : public AttachedOverlayBase {
public:
    struct Params {
        QString shownText;
        std::vector<std::pair<QString, T>> choices; // the text listed, the value it stands for
        std::function<void(const T&)> onChanged;
        bool flag = true; // no visible effect
    };

    explicit AppAttachedOverlayWidget(Params params, QWidget* parent = nullptr)
        : AttachedOverlayBase(
            params.shownText, textsOf(params.choices), tickedOf(params.choices), parent)
        , params_(std::move(params))
    { }

protected:
    void choose(int index) override
    {
        // The action may remove this field: nothing of it is touched after.
        const auto onChanged = params_.onChanged;
        const T value = params_.choices[static_cast<std::size_t>(index)].second;
        if (onChanged)
            onChanged(value);
    }

private:
    static QStringList textsOf(const std::vector<std::pair<QString, T>>& choices)
    {
        QStringList texts;
        for (const auto& [text, value] : choices)
            texts << text;
        return texts;
    }
    static QList<bool> tickedOf(const std::vector<std::pair<QString, T>>& choices)
    {
        QList<bool> ticked;
        for (const auto& [text, value] : choices)
            ticked << detail::isAbsentChoice(value);
        return ticked;
    }

    Params params_;
};

} // namespace zorv
