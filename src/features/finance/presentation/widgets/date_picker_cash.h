#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "features/common/presentation/widgets/app_date_picker_sheet.h"

namespace zorv {

class AppBaseText;
class AppTap;

// The date field of the finance dialogs: "Gacha" with its mandatory mark over a framed box
// with a grey text and a calendar icon. A tap opens the date sheet as a modal bottom sheet;
// when the sheet closes, the date last picked on it (if any) goes to the date action and the
// box shows it. A sheet that closes after the field went hands nothing on.
class DatePickerCash : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const QDateTime&)> onDate;
    };

    explicit DatePickerCash(Params params, QWidget* parent = nullptr);

    AppTap* box() const { return tap_; }
    QString shownText() const;
    // The open sheet, or null.
    AppDatePickerSheet* sheet() const { return sheet_; }
    std::optional<QDateTime> picked() const { return picked_; }

private:
    void open();

    Params params_;
    AppTap* tap_ = nullptr;
    AppBaseText* text_ = nullptr;
    QPointer<AppDatePickerSheet> sheet_;
    std::optional<QDateTime> picked_;
};

} // namespace zorv
