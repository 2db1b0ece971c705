/*
 * Helpers for line edits: one runs each user edit through a formatter and reports the result, and
 * the other focuses a field on its first show through an event filter that then removes itself.
 */
#include "features/common/presentation/widgets/masked_input.h"

#include "utils/format/form_validator.h"

#include <QEvent>
#include <QLineEdit>

namespace zorv {

void attachFormatter(QLineEdit* field, const TextInputFormatter& formatter,
    std::function<void(const QString&)> onChanged)
{
    // textEdited fires only on user edits, so the setText below does not run this handler again.
    QObject::connect(field, &QLineEdit::textEdited, field,
        [field, &formatter, onChanged = std::move(onChanged)](const QString& text) {
            const QString formatted = QString::fromStdString(formatter.format(text.toStdString()));
            if (formatted != text)
                field->setText(formatted);
            if (onChanged)
                onChanged(formatted);
        });
}

namespace {

class FocusOnFirstShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first Show focuses, because the filter then unhooks and deletes itself later;
        // returning false lets the widget still handle the event.
        if (event->type() == QEvent::Show) {
            static_cast<QWidget*>(watched)->setFocus(Qt::OtherFocusReason);
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

void focusWhenFirstShown(QLineEdit* field)
{
    field->installEventFilter(new FocusOnFirstShow(field));
}

} // namespace zorv
