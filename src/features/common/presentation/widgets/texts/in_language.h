#pragma once

#include "app/language_provider.h"
#include "l10n/text_pair.h"

namespace zorv {

// Shows the text on the widget (through its setText) in the language of the moment: now, and
// again after every change of language for as long as the widget lives. Returns the widget.
template <class W> W* inLanguage(W* widget, TextPair text)
{
    followLanguage(widget, [widget, text] { widget->setText(localized(text)); });
    return widget;
}

// The same for a button's label (through its setLabel).
template <class W> W* inLanguageLabel(W* button, TextPair text)
{
    followLanguage(button, [button, text] { button->setLabel(localized(text)); });
    return button;
}

} // namespace zorv
