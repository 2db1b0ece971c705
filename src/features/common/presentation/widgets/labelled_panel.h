#pragma once

#include "l10n/text_pair.h"

#include <QWidget>

class QVBoxLayout;

namespace zorv {

class AppBaseText;

// A display of the access screen: its caption, grey and centred, above what it shows, both in
// a white box of V(110) with corners of 10. The caption follows the language. What the panel
// shows goes into body(), under the caption after the given gap.
class LabelledPanel : public QWidget {
    Q_OBJECT

public:
    LabelledPanel(const TextPair& caption, int gap, QWidget* parent = nullptr);

    AppBaseText* caption() const { return caption_; }
    // Another caption, followed through changes of language as the first was.
    void setCaption(const TextPair& caption);
    QVBoxLayout* body() const { return body_; }

private:
    TextPair captionText_;
    AppBaseText* caption_;
    QVBoxLayout* body_;
};

} // namespace zorv
