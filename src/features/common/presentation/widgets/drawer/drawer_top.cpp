/*
 * Builds the drawer's header. The top row holds the cashier's name and a copyable ID beside a
 * round close field. Below come an information heading and two label–value rows, for the
 * enterprise and the cash box. The names are read from preferences once, in the constructor, while
 * the labels follow language changes. paintEvent draws the background picture to cover the header,
 * or a plain splash colour when the picture could not be loaded.
 */
#include "features/common/presentation/widgets/drawer/drawer_top.h"

#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/texts/app_copyable_text.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "l10n/texts/common.h"
#include "l10n/texts/drawer.h"
#include "utils/image/to_image_extention.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorv {

namespace {

QString pref(const char* key, const char* fallback)
{
    // Preference strings come back as std::string and are decoded from UTF-8. The fallback is
    // handed to Pref as the default for that key.
    return QString::fromStdString(Pref::getString(key, fallback));
}

// The round white-tinted field holding the close button.
class CloseField : public QWidget {
public:
    explicit CloseField(QWidget* button)
    {
        // A 56×56 field with corner radius 28 draws as a full circle.
        setFixedSize(56, 56);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(button, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor white = AppColors::white;
        // White at 12 % opacity only tints the background picture behind the button.
        white.setAlphaF(0.12);
        painter.setBrush(white);
        painter.drawRoundedRect(QRectF(rect()), 28, 28);
    }
};

// A header row: the label and ":" at the left, the value at the right.
QWidget* rowText(const TextPair& label, const QString& value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The label keeps its whole width: beside a long value, the value wraps, never the label
    // (it broke "Korxona" inside the word).
    auto* labelText = new AppWhiteText({}, {.weight = 700});
    followLanguage(labelText, [labelText, label] {
        labelText->setText(localized(label) + QLatin1Char(':'));
        // The minimum width is taken again after each text, since the label's length differs
        // between languages.
        labelText->setMinimumWidth(labelText->sizeHint().width());
    });
    layout->addWidget(labelText);
    // The stretch pushes the value to the right edge of the row.
    layout->addStretch();
    layout->addWidget(new AppWhiteText(value, {.alignment = Qt::AlignRight, .weight = 700}));
    return row;
}

} // namespace

DrawerTop::DrawerTop(QWidget* parent)
    : QWidget(parent)
    , background_(ToImageExtention::toBgImage(QString::fromLatin1(kBackground)).toImage())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 22);
    column->setSpacing(0);

    auto* first = new QWidget;
    auto* firstRow = new QHBoxLayout(first);
    firstRow->setContentsMargins(0, 0, 0, 0);
    auto* names = new QWidget;
    auto* namesColumn = new QVBoxLayout(names);
    namesColumn->setContentsMargins(0, 0, 0, 0);
    namesColumn->setSpacing(0);
    namesColumn->addWidget(new AppWhiteText(cashierName(), {.weight = 700, .size = 36}));
    namesColumn->addWidget(new VSizedBox(8));
    id_ = new AppCopyableText(QStringLiteral("ID: 000001"));
    namesColumn->addWidget(id_, 0, Qt::AlignLeft);
    firstRow->addWidget(names, 1);
    // Popping the navigation closes the drawer.
    close_ = new CancelButton({.onTap = [] { AppNavigation::pop(); },
        .colour = AppColors::white,
        .radius = 10,
        .barColour = AppColors::primary,
        .barLength = 10});
    // Aligned to the top, level with the cashier's name, rather than centred against the taller
    // block of names.
    firstRow->addWidget(new CloseField(close_), 0, Qt::AlignTop);
    column->addWidget(first);

    column->addWidget(new VSizedBox(27));
    column->addWidget(
        inLanguage(new AppWhiteText({}, {.weight = 700, .size = 20}), texts::kInformation));
    column->addWidget(new VSizedBox(27));
    column->addWidget(rowText(texts::kEnterprise, organizationName()));
    column->addWidget(new VSizedBox(27));
    column->addWidget(rowText(texts::kCashBox, cashBoxName()));
}

QString DrawerTop::cashierName() const
{
    // Reads the preference on every call; the constructor calls it once, so the header keeps the
    // value from when it was built.
    return pref(PrefKeys::current_cashier_name, PrefDefaults::current_cashier_nameInDrawer);
}

QString DrawerTop::organizationName() const
{
    return pref(PrefKeys::organizationLegalName, PrefDefaults::organizationLegalNameInDrawer);
}

QString DrawerTop::cashBoxName() const
{
    return pref(PrefKeys::cashBoxName, PrefDefaults::cashBoxNameInDrawer);
}

void DrawerTop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (background_.isNull()) {
        painter.fillRect(rect(), AppColors::splash);
        return;
    }
    // Scaled to cover the header, the overflow cut evenly from both sides.
    const QSizeF picture = background_.size();
    // The larger of the two ratios covers both sides. For a 400×200 header and an 800×800 picture,
    // the ratios are 0.5 and 0.25, so the scale is 0.5. The picture is drawn 400×400 at y −100,
    // and 100 pixels are cut at the top and at the bottom.
    const double scale = std::max(width() / picture.width(), height() / picture.height());
    const QSizeF covered = picture * scale;
    const QRectF target((width() - covered.width()) / 2, (height() - covered.height()) / 2,
        covered.width(), covered.height());
    painter.drawImage(target, background_);
}

} // namespace zorv
