/*
 * Builds the add-new button: a tappable blue rounded container whose row holds a drawn plus disc
 * and an optional white label, pushed left by a stretch. setLabel finds the label later by its
 * object name, so on a button made without a label it changes nothing.
 */
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zorv {

namespace {

// A white disc 20 × 20 with a plus of two blue bars 9 long and 1.5 thick.
class PlusDisc : public QWidget {
public:
    PlusDisc() { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::white);
        painter.drawEllipse(QRectF(rect()));
        painter.setBrush(AppColors::primary);
        // Moves the origin to the disc's centre so one bar centred on it, drawn flat and then
        // turned 90°, makes the plus.
        painter.translate(10, 10);
        const QRectF bar(-4.5, -0.75, 9, 1.5);
        painter.drawRoundedRect(bar, 0.75, 0.75);
        painter.rotate(90);
        painter.drawRoundedRect(bar, 0.75, 0.75);
    }
};

QWidget* buttonRow(const std::optional<QString>& label)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PlusDisc, 0, Qt::AlignVCenter);
    // Without a label the row holds the disc alone before the stretch.
    if (label) {
        layout->addWidget(new HSizedBox(10));
        auto* text = new AppWhiteText(*label);
        // setLabel looks the label up by this name.
        text->setObjectName(QStringLiteral("addNewLabel"));
        layout->addWidget(text, 0, Qt::AlignVCenter);
    }
    layout->addStretch();
    return row;
}

} // namespace

AppAddNewButton::AppAddNewButton(Action onTap, std::optional<QString> label, QWidget* parent)
    : AppTap(new AppContainer(buttonRow(label),
                 {.colour = AppColors::primary,
                     .padding = QMargins(16, 0, 16, 0),
                     .radius = 10,
                     .height = 51}),
        {.onTap = std::move(onTap)}, parent)
    , box_(static_cast<AppContainer*>(child()))
{ }

// Finds the label by its object name; a button made without one has none, and the call does
// nothing.
void AppAddNewButton::setLabel(const QString& label)
{
    if (auto* text = findChild<AppBaseText*>(QStringLiteral("addNewLabel"))) {
        text->setText(label);
    }
}

} // namespace zorv
