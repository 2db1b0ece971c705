#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace zorv {

class AppTap;
class PlainTextLabel;
class TurningIcon;

// The chooser of the sign-in pages: the label of the chosen item (or a hint) and a drop-down
// arrow in a white field with a 2-unit border in the primary colour. A click opens a list on
// the window right under the field, one 48-unit row per item; picking a row closes the list
// and runs the action with the row's position. The field is disabled while it has no items.
// For the accessibility layer it is a combo box named by its hint, the choice its value and
// its text; its one child is the list of its items, the chosen one selected, each picked by
// its press, also while the list is closed.
class AppChooseFieldBase : public QWidget {
    Q_OBJECT

public:
    using Picked = std::function<void(int index)>;

    AppChooseFieldBase(
        QStringList labels, const QString& shownText, Picked onPicked, QWidget* parent = nullptr);
    ~AppChooseFieldBase() override;

    // Shows new items and a new label (the choice's, else the hint); an open list closes.
    void setItems(QStringList labels, const QString& shownText, Picked onPicked,
        const QString& hint = {}, bool chosen = false);

    QString shownText() const { return shownText_; }
    // What the field asks for: its label when nothing is chosen.
    QString hint() const { return hint_; }
    bool hasChoice() const { return chosen_; }
    bool isOpen() const { return list_ != nullptr; }
    bool isChoosable() const { return !labels_.isEmpty(); }
    AppTap* frame() const { return tap_; }
    // The rows of the open list, in the order of the items.
    const QList<AppTap*>& rows() const { return rows_; }
    void open();
    void close();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();
    void placeList();
    void render();
    // The hint, else what it shows.
    QString label() const;
    // The position of the chosen item among the labels; -1 for none.
    int chosenIndex() const;
    // What a tap on the row of that item does: the list closes and the action runs.
    void pick(int index);

    QStringList labels_;
    QString shownText_;
    QString hint_;
    bool chosen_ = false;
    Picked onPicked_;
    AppTap* tap_;
    PlainTextLabel* label_;
    TurningIcon* arrow_;
    QPointer<QWidget> list_;
    QList<AppTap*> rows_;
};

// The chooser over items of T, each shown by the label function (which also gives the hint
// for no item chosen).
template <class T> class AppChooseField : public AppChooseFieldBase {
public:
    using Label = std::function<QString(const T* item)>;

    AppChooseField(std::vector<T> items, std::optional<T> chosen,
        std::function<void(const T&)> onChanged, Label label, QWidget* parent = nullptr)
        : AppChooseFieldBase({}, {}, {}, parent)
    {
        set(std::move(items), std::move(chosen), std::move(onChanged), std::move(label));
    }

    void set(std::vector<T> items, std::optional<T> chosen, std::function<void(const T&)> onChanged,
        Label label)
    {
        QStringList labels;
        for (const auto& item : items) {
            labels << label(&item);
        }
        const QString shown = label(chosen ? &*chosen : nullptr);
        setItems(
            labels, shown,
            [items = std::move(items), onChanged = std::move(onChanged)](int index) {
                // The action may remove this field: nothing of it is touched after.
                if (onChanged) {
                    onChanged(items[static_cast<std::size_t>(index)]);
                }
            },
            label(nullptr), chosen.has_value());
    }
};

} // namespace zorv
