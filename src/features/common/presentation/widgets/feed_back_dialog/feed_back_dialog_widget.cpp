/*
 * Builds the feedback dialog's content: a plain-text field that edits the caller's document, a gap
 * sized from the window's height, and a button that only pops the navigation. The field works out
 * its height again on every change of the document, counting wrapped lines. It turns its scroll
 * bar on only once the text needs more room than its capped height gives. After the base class has
 * placed the widgets, the constructor finds the field and the button again by type.
 */
#include "features/common/presentation/widgets/feed_back_dialog/feed_back_dialog_widget.h"

#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "l10n/texts/drawer.h"
#include "utils/format/size_config.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace zorv {

namespace {

// A field that grows with its text up to 9 lines and V(220), and scrolls beyond.
class FeedbackField : public QPlainTextEdit {
public:
    explicit FeedbackField(QTextDocument* document)
    {
        // QPlainTextEdit works only with a QPlainTextDocumentLayout, so a document that comes with
        // another layout gets one, parented to the document so it lives as long as the document.
        if (!qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout())) {
            document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        }
        setDocument(document);
        setPlaceholderText(localized(texts::kTypeMessageHint));
        setAccessibleName(placeholderText());
        setFont(appFont(16, 500));
        setFrameShape(QFrame::NoFrame);
        const int inset = vPx(16);
        // With no document margin, the stylesheet's padding is the only inset, which is the 2 *
        // vPx(16) that sizeHint and fit count.
        document->setDocumentMargin(0);
        setStyleSheet(
            QStringLiteral("QPlainTextEdit { background: %1; border: 1px solid "
                           "%2; border-radius: 5px; padding: %3px; }"
                           "QPlainTextEdit:focus { border-color: %4; }")
                .arg(AppColors::css(AppColors::white), AppColors::css(AppColors::quietBorder))
                .arg(inset)
                .arg(AppColors::css(AppColors::primary)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(document, &QTextDocument::contentsChanged, this, [this] { fit(); });
        fit();
    }

    int lines() const
    {
        // Wrapped lines count as lines.
        int lines = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            // A block not laid out yet, or with no lines, still counts as one line, so an empty
            // document gives 1.
            lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        }
        return lines;
    }

    QSize sizeHint() const override
    {
        // With 12 lines, 9 are shown: height is 9 * lineSpacing plus the chrome, then capped at
        // vPx(220).
        const int shown = std::clamp(lines(), 1, FeedBackDialogWidget::kMaxLines);
        const int lineHeight = fontMetrics().lineSpacing();
        const int chrome = 2 * vPx(16) + 2; // the inset on both sides and the outline
        const int height = shown * lineHeight + chrome;
        return {QPlainTextEdit::sizeHint().width(), std::min(height, vPx(220))};
    }

private:
    // Grows with the text; only a text beyond what the field shows scrolls.
    void fit()
    {
        // This uses the uncapped count: 12 lines need more than the 9-line hint, so the bar
        // appears; with 5 lines needed equals the hint and it stays off.
        const int needed = lines() * fontMetrics().lineSpacing() + 2 * vPx(16) + 2;
        setVerticalScrollBarPolicy(
            needed > sizeHint().height() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        updateGeometry();
    }
    // Keeping the minimum equal to the hint stops a layout from squeezing the field below its
    // text.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// A gap of a share of the window's height, fixed when the dialog is made.
QWidget* heightShareGap(double percent)
{
    auto* gap = new QWidget;
    // Rounded to the nearest pixel: a v() of 7.5 times 3 gives 22.5, which becomes 23.
    gap->setFixedHeight(static_cast<int>(std::lround(SizeConfig::instance().v() * percent)));
    return gap;
}

} // namespace

FeedBackDialogWidget::FeedBackDialogWidget(QTextDocument* controller, QWidget* parent)
    : AppDialogBgWidget({new FeedbackField(controller), heightShareGap(3),
                            new AppButton({.onTap = [] { AppNavigation::pop(); },
                                .label = localized(texts::kSendFeedback)})},
        {.padding = QMargins(20, 20, 20, 20)}, parent)
{
    // The base class takes the widgets passed to it; findChild returns the first of its
    // descendants that matches the type.
    field_ = findChild<QPlainTextEdit*>();
    send_ = findChild<AppButton*>();
}

} // namespace zorv
