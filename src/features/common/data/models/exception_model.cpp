/*
 * Formats a caught error as a report text with HTML bold labels and symbols, naming the given
 * organization, store, cash box and cashier. The exception text and the stack trace pass through
 * reportEscape, while the other fields are inserted as they are.
 */
#include "features/common/data/models/exception_model.h"

namespace zorv {

std::string reportEscape(const std::optional<std::string>& text)
{
    if (!text) {
        return "-";
    }
    std::string out = *text;
    for (char& c : out) {
        // Each "<" and "&" becomes "^", so the free text cannot open a tag or an entity in the
        // marked-up report; for example, "a<b&c" becomes "a^b^c".
        if (c == '<' || c == '&') {
            c = '^';
        }
    }
    return out;
}

std::string ExceptionModel::reportText(const std::string& organization, const std::string& store,
    const std::string& cashBox, const std::string& cashier) const
{
    // The date and time fields are not zero-padded, so a minute of 5 is shown as "5".
    const std::string when = std::to_string(time.day) + "." + std::to_string(time.month) + "."
        + std::to_string(time.year) + " / " + std::to_string(time.hour) + " : "
        + std::to_string(time.minute) + " : " + std::to_string(time.second);
    std::string text;
    text += "<b>\U0001F552 When :</b> " + when;
    text += " \n\n<b>\U0001F3F0 Organization:</b> " + organization;
    text += "\n\n<b>\U0001F3AF Store:</b> " + store;
    text += "\n\n<b>\U0001F3B0 Cash box:</b> " + cashBox;
    text += "\n\n<b>\U0001F464\uFE0F Employee:</b> " + cashier;
    text += "\n\n<b>\U0001F3F9 Function:</b> " + functionName;
    text += "\n\n<b>\U0001F449 Code line:</b> " + std::to_string(codeLine);
    text += "\n\n<b>\U0001F4C1 File name:</b> " + fileName;
    text += "\n\n<b>\U0001F9E8 Exception:</b> " + reportEscape(exception) + "\n";
    // The stack trace line is added only when a trace is present.
    if (stackTrace) {
        text += "\n<b>\U0001F9ED StackTrace:</b> " + reportEscape(stackTrace) + "!";
    }
    return text;
}

} // namespace zorv
