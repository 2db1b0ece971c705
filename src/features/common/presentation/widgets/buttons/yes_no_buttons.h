#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace zorv {

class AppButton;
class AppSecondaryButton;

// Two buttons of equal width 24 apart: on the left the secondary button with
// the no label, on the right the primary button with the yes label. The users
// give both labels.
class YesNoButtons : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    static constexpr int kGap = 24;

    YesNoButtons(Action onYes, Action onNo, const QString& noLabel, const QString& yesLabel,
        QWidget* parent = nullptr);

    AppSecondaryButton* noButton() const { return no_; }
    AppButton* yesButton() const { return yes_; }

private:
    AppSecondaryButton* no_;
    AppButton* yes_;
};

} // namespace zorv
