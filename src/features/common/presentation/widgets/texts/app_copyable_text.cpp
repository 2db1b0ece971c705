/*
 * Builds a tap-to-copy text: AppTap wraps an AppBaseText in the bodySmall slot with colour
 * honoured, and each tap copies the text and posts a snack bar in the tapped widget's window.
 */
#include "features/common/presentation/widgets/texts/app_copyable_text.h"

#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zorv {

namespace {

AppBaseText* makeText(const QString& text, const TextParams& params)
{
    return new AppBaseText(text, params, text_slots::bodySmall(), {.colour = true});
}

} // namespace

AppCopyableText::AppCopyableText(const QString& text, const TextParams& params, QWidget* parent)
    : AppTap(makeText(text, params), {}, parent)
    , text_(static_cast<AppBaseText*>(child()))
{
    setOnTap([this] { copyToClipboard(); });
}

void AppCopyableText::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(text_->text());
    // The text is read at tap time, so a later setText is what gets copied. The message queues
    // behind any bar already showing.
    SnackBarHost::of(this).show(QStringLiteral("Copied to clipboard"), kMessageDuration);
}

} // namespace zorv
