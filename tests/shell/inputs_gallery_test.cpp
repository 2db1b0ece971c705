// Pictures of the input components, the tooltip and the expansion tile at both
// window sizes, in their states, with the facts a cashier relies on checked
// on the pixels.
#include "features/common/presentation/widgets/app_check_box.h"
#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"
#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/app_date_picker_sheet.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/common/presentation/widgets/choose_box.h"
#include "features/common/presentation/widgets/mandatory_titled_frame.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/common/presentation/widgets/search_field_of_search_dialog.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/turning_icon.h"

#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/virtual_keyboard/app_virtual_keyboard.h"
#include "gallery.h"
#include "shell_test_support.h"
#include "store/nusk.h"
#include "support/temp_dir.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace zorv {
namespace {

using test::GalleryStage;
using test::kScreens;
using test::ScreenSize;

// Builds the picture's file name from the subject and the screen, so "fields" gives
// "inputs_fields_" followed by the screen's name, and each screen size saves a picture of its own.
QString inputsShotName(const QString& what, ScreenSize screen)
{
    return QStringLiteral("inputs_%1_%2").arg(what, screen.name());
}

// Stacks the children top to bottom, with no margins, in a new widget that has no parent; the
// layout makes the box the children's parent, and the caller places the box.
QWidget* spacedColumn(std::initializer_list<QWidget*> children, int spacing = 16)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (auto* child : children)
        layout->addWidget(child);
    return box;
}

// Puts a 12-point caption 4 pixels above the child, so each state in a picture carries its label.
QWidget* captioned(const QString& caption, QWidget* child)
{
    return spacedColumn({new AppText636C79(caption, {.size = 12}), child}, 4);
}

// Sets the dynamic "error" property, then unpolishes and polishes the widget, because a style
// sheet rule keyed on a property is only applied again on a new polish; without it the field keeps
// its normal look.
void markError(QWidget* field)
{
    field->setProperty("error", true);
    field->style()->unpolish(field);
    field->style()->polish(field);
}

// Runs every test once for each screen size in kScreens: each test builds its widgets, shows them
// on a GalleryStage, saves the picture and checks pixels on the saved image.
class InputsGallery : public ::testing::TestWithParam<ScreenSize> {
protected:
    // The application palette and font are saved before the light theme is applied, so that
    // TearDown can restore them and one test's theme does not carry into the next.
    void SetUp() override
    {
        screen_ = GetParam();
        test::applySizing(screen_);
        savedPalette_ = qApp->palette();
        savedFont_ = qApp->font();
        AppTheme::apply(*qApp, AppTheme::lightTheme(), SizeConfig::instance());
    }

    // Empties the style sheet and restores the saved palette and font; the sizing from applySizing
    // is not undone here.
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        qApp->setPalette(savedPalette_);
        qApp->setFont(savedFont_);
    }

    // The window has to be active before setFocus can give a widget the focus and its focused
    // look, which the outline checks read; processEvents lets the activation take effect.
    static void activate(GalleryStage& stage)
    {
        QApplication::setActiveWindow(stage.window());
        QCoreApplication::processEvents();
    }

    // Hovers over the tooltip's target and waits until its bubble has faded fully in.
    static void hover(GalleryStage& stage, AppCustomTooltip* over)
    {
        // Moves the pointer to the centre of the target, mapped into window coordinates, which is
        // where the tooltip reacts to hovering.
        QTest::mouseMove(
            stage.window()->windowHandle(), over->mapTo(stage.window(), over->rect().center()));
        EXPECT_TRUE(
            test::waitUntil([&] { return over->status() == AppCustomTooltip::Status::completed; }));
    }

    // The screen size of the current parameter, set in SetUp and used for every stage and file
    // name.
    ScreenSize screen_ {};
    QPalette savedPalette_;
    QFont savedFont_;
};

TEST_P(InputsGallery, FieldsEmptyFocusedFilledErrorAndDisabled)
{
    // Each state gets its own field, so all states appear side by side in one picture; the
    // disabled phone field is built disabled rather than disabled later.
    auto* phoneEmpty = new AppPhoneTextField;
    auto* phoneFocused = new AppPhoneTextField;
    auto* phoneFilled = new AppPhoneTextField;
    auto* phoneError = new AppPhoneTextField;
    auto* phoneDisabled = new AppPhoneTextField({.enabled = false});
    auto* amountEmpty = new AppSummaTextField;
    auto* amountFilled = new AppSummaTextField;
    auto* amountError = new AppSummaTextField;
    auto* search = new SearchFieldOfSearchDialog({});
    QWidget* page = spacedColumn({
        captioned("phone: empty", phoneEmpty),
        captioned("phone: focused", phoneFocused),
        captioned("phone: filled", phoneFilled),
        captioned("phone: error", phoneError),
        captioned("phone: disabled, filled", phoneDisabled),
        captioned("amount: empty", amountEmpty),
        captioned("amount: filled", amountFilled),
        captioned("amount: error", amountError),
        captioned("search row", search),
        new MandatoryTitledFrame("Mijoz", true, new AppText99A0A8("titled frame child")),
    });
    GalleryStage stage(screen_, page, 520);
    activate(stage);
    // Texts, error marks and focus are set only after the stage exists and its window is active.
    // The three filled phone fields share one number, so only their state tells them apart.
    for (AppPhoneTextField* f : {phoneFilled, phoneError, phoneDisabled})
        f->setText("(90) 123-45-67");
    amountFilled->setText("1 250 000");
    amountError->setText("12 500");
    markError(phoneError);
    markError(amountError);
    // A window has a single focus, so only this phone field shows the focused look here; the
    // focused amount field gets a stage of its own further down.
    phoneFocused->setFocus();
    // Handles the focus change and the repaints it causes before the shot is taken.
    QCoreApplication::processEvents();

    const QImage shot
        = test::saveToGallery(stage.shotOfComponent(), inputsShotName("fields", screen_));
    // The colours along the top edge of a field, a pixel either side of it.
    const auto outlineOf = [&](QWidget* field) {
        // Takes the field's horizontal middle at its top edge, shifted by the (8, 8) offset used
        // throughout to go from component coordinates to shot pixels, and samples rows y-1, y and
        // y+1 at pixel centres. For example, a 300-wide field whose top-left is at (0, 40) gives
        // top (158, 48) and samples at y 47.5, 48.5 and 49.5, so an outline drawn a pixel off is
        // still found.
        QList<QColor> colours;
        const QPoint top
            = field->mapTo(stage.component(), QPoint(field->width() / 2, 0)) + QPoint(8, 8);
        for (int dy = -1; dy <= 1; ++dy)
            colours << test::pixelAt(shot, QPointF(top.x(), top.y() + dy + 0.5));
        return colours;
    };
    // The focused and error colours must each appear among the three samples. The empty field must
    // not show the focused colour, so the focused outline is only drawn on the focused field.
    EXPECT_TRUE(outlineOf(phoneFocused).contains(QColor(0xFF3B81F4))) << "focused outline";
    EXPECT_TRUE(outlineOf(phoneError).contains(QColor(0xFFEB4143))) << "error outline";
    EXPECT_FALSE(outlineOf(phoneEmpty).contains(QColor(0xFF3B81F4)));
    const auto textColourAt = [&](QWidget* label) {
        // The darkest pixel of the label: its glyphs' colour.
        const QRect r(label->mapTo(stage.component(), QPoint(0, 0)) + QPoint(8, 8), label->size());
        // Starts from white, so any darker pixel replaces it and a label with nothing darker than
        // white yields white; when two pixels are equally light, the first one scanned is kept.
        QColor darkest(Qt::white);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (QColor c = shot.pixelColor(x, y); c.lightness() < darkest.lightness())
                    darkest = c;
        return darkest;
    };
    // Prefix and suffix labels must be grey while their field is empty or disabled, and black once
    // it holds text.
    EXPECT_EQ(textColourAt(phoneEmpty->prefixLabel()), QColor(0xFF99A0A8))
        << "+998 grey while empty";
    EXPECT_EQ(textColourAt(phoneDisabled->prefixLabel()), QColor(0xFF99A0A8))
        << "+998 grey while disabled";
    EXPECT_EQ(textColourAt(phoneFilled->prefixLabel()), QColor(Qt::black));
    EXPECT_EQ(textColourAt(amountEmpty->suffixLabel()), QColor(0xFF99A0A8))
        << "UZS grey while empty";
    EXPECT_EQ(textColourAt(amountFilled->suffixLabel()), QColor(Qt::black));

    // One focus per window: the amount field's focused look on a stage of its own.
    auto* focusedAmount = new AppSummaTextField({.focusNode = true});
    // The focused amount field is built with focusNode set and put on a second stage, which is
    // activated before it takes the focus, just like the first stage.
    GalleryStage focusStage(screen_, captioned("amount: focused", focusedAmount), 520);
    activate(focusStage);
    focusedAmount->setFocus();
    QCoreApplication::processEvents();
    const QImage focusShot = test::saveToGallery(
        focusStage.shotOfComponent(), inputsShotName("amount_focused", screen_));
    // The suffix label's top-left corner in focusShot, using the same (8, 8) offset.
    const QPoint suffix
        = focusedAmount->suffixLabel()->mapTo(focusStage.component(), QPoint(0, 0)) + QPoint(8, 8);
    // The same darkest-pixel search as textColourAt, run over the suffix label's width and height
    // in the second shot.
    QColor darkest(Qt::white);
    for (int y = 0; y < focusedAmount->suffixLabel()->height(); ++y)
        for (int x = 0; x < focusedAmount->suffixLabel()->width(); ++x)
            if (QColor c = focusShot.pixelColor(suffix.x() + x, suffix.y() + y);
                c.lightness() < darkest.lightness())
                darkest = c;
    // The suffix must be black under focus even though this field holds no text.
    EXPECT_EQ(darkest, QColor(Qt::black)) << "UZS black while focused";
}

// Only checks that a picture was produced; the look itself is judged from the saved image.
TEST_P(InputsGallery, CheckBoxesRadiosAndTiles)
{
    // Lays the children left to right, 24 pixels apart, with a stretch after them so they keep
    // their natural widths and stay at the left.
    auto row = [](std::initializer_list<QWidget*> children) {
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(24);
        for (auto* child : children)
            layout->addWidget(child);
        layout->addStretch(1);
        return box;
    };
    // The tile's selectedRule ignores the value it gets and returns the fixed flag, so each tile's
    // selected state is set here; onChanged does nothing.
    auto radioTile = [](QString value, bool selected, AppRadioTileLook look) {
        return new AppRadioTile<QString>({.value = value,
            .labelRule = [](const QString& v) { return v; },
            .selectedRule = [selected](const QString&) { return selected; },
            .onChanged = [](const QString&) {},
            .look = look});
    };
    // The last radio tile passes a look with a border and a white colour; the two above it use the
    // default look.
    QWidget* page = spacedColumn({
        row({new AppCheckBox(true), new AppCheckBox(false), new AppRadio(true, 16),
            new AppRadio(false, 16), new AppRadio(true, 20)}),
        new AppCheckListTile(true, "Naqt"),
        new AppCheckListTile(false, "Karta"),
        radioTile("O'zbekcha", true, {}),
        radioTile("Русский", false, {}),
        radioTile("Oq fon, chegara bilan", true,
            {.border = AppBorder {QColor(0xFFE0E3E6), 1}, .colour = QColor(Qt::white)}),
    });
    GalleryStage stage(screen_, page, 420);
    const QImage shot = test::saveToGallery(
        stage.shotOfComponent(), inputsShotName("checks_and_radios", screen_));
    EXPECT_FALSE(shot.isNull());
}

TEST_P(InputsGallery, ChoiceBoxClosedAndOpen)
{
    auto* box = new ChooseBox<int>({.label = "To'lov turi",
        .shownText = "Karta",
        .choices = {{"Naqt", 1}, {"Karta", 2}, {"Click", 3}},
        .onChanged = [](const int&) {},
        .mandatory = true});
    GalleryStage stage(screen_, spacedColumn({box, new AppText99A0A8("under the box")}), 420);
    // The closed box is saved before the click so that both states are pictured.
    test::saveToGallery(stage.shotOfComponent(), inputsShotName("choice_closed", screen_));

    // Clicking the field's frame opens the list; the assertion stops the test if it did not open.
    QTest::mouseClick(box->field()->frame(), Qt::LeftButton);
    ASSERT_TRUE(box->field()->isOpen());
    // The open state is taken from the whole window, cropped to its top-left 520 by 400 pixels,
    // not from the component.
    const QImage open = test::saveToGallery(
        stage.shotOfWindow().copy(0, 0, 520, 400), inputsShotName("choice_open", screen_));
    QWidget* list = box->field()->list();
    // The pixel at the centre of the list's geometry must be white, which shows the open card is
    // painted over the "under the box" text.
    EXPECT_EQ(test::pixelAt(open, QPointF(list->geometry().center())), QColor(Qt::white))
        << "the card covers the text";
}

TEST_P(InputsGallery, DateSheet)
{
    auto* sheet = new AppDatePickerSheet([](const QDateTime&) {});
    // The sheet is as wide as the screen less 48 pixels.
    GalleryStage stage(screen_, sheet, screen_.width - 48);
    const QImage shot
        = test::saveToGallery(stage.shotOfComponent(), inputsShotName("date_sheet", screen_));
    // Both samples are 2 pixels in from the left: 2 pixels down, the corner pixel must be the
    // given background colour, because the top corner is rounded; 260 pixels down in the same
    // column it must be white, because the bottom corner is square.
    EXPECT_EQ(test::pixelAt(shot, QPointF(8 + 2, 8 + 2)), QColor(0xFFF7F7F8))
        << "rounded top corner";
    EXPECT_EQ(test::pixelAt(shot, QPointF(8 + 2, 8 + 260)), QColor(Qt::white))
        << "square bottom corner";
}

TEST_P(InputsGallery, TooltipAboveAndBelowItsTarget)
{
    // Each tooltip wraps a text label as its target and shows the given message on a dark
    // decoration; the five-second show duration keeps the bubble up through the checks that
    // follow.
    auto makeTooltip = [](const QString& message, const QString& target) {
        AppCustomTooltip::Params p;
        p.message = message;
        p.decoration = {QColor(0xFF1C232C), 4};
        p.showDuration = std::chrono::milliseconds(5000);
        auto* label = new AppBlackText(target);
        return new AppCustomTooltip(p, label);
    };
    // The holder has a fixed 600 by 300 size, so the targets stay where they are placed: one at
    // the top edge, with no room above it, and one at y 200, with room above.
    auto* holder = new QWidget;
    holder->setFixedSize(600, 300);
    AppCustomTooltip* below = makeTooltip("Bu mahsulot omborda qolmagan", "Mahsulot (top edge)");
    below->setParent(holder);
    below->setGeometry(0, 0, 220, 20);
    AppCustomTooltip* above = makeTooltip("Coca-Cola 1,5 l", "Mahsulot (room above)");
    above->setParent(holder);
    above->setGeometry(200, 200, 220, 24);

    GalleryStage stage(screen_, holder);
    // Moves the component to the origin of its parent, dropping any offset the stage gave it,
    // before bubble and target positions are compared.
    stage.component()->move(0, 0);
    hover(stage, below);
    ASSERT_NE(below->bubble(), nullptr);
    // The bubble's top must lie below the target's top, both in window coordinates.
    EXPECT_GT(below->bubble()->y(), below->mapTo(stage.window(), QPoint(0, 0)).y())
        << "below its target";
    test::saveToGallery(
        stage.shotOfWindow().copy(0, 0, 640, 340), inputsShotName("tooltip_below", screen_));

    hover(stage, above);
    ASSERT_NE(above->bubble(), nullptr);
    // The bubble's bottom must lie above the target's top plus 12 pixels of slack.
    EXPECT_LT(
        above->bubble()->geometry().bottom(), above->mapTo(stage.window(), QPoint(0, 0)).y() + 12)
        << "above its target";
    const QImage shot = test::saveToGallery(
        stage.shotOfWindow().copy(0, 0, 640, 340), inputsShotName("tooltip_above", screen_));
    // Two pixels above the bubble's bottom, at its horizontal centre, the pixel must have the
    // decoration's colour; that is where the pointer is drawn.
    const QRect bubble = above->bubble()->geometry();
    EXPECT_EQ(
        test::pixelAt(shot, QPointF(bubble.center().x(), bubble.bottom() - 2)), QColor(0xFF1C232C))
        << "the pointer under the bubble";
}

TEST_P(InputsGallery, ExpansionTileClosedAndOpen)
{
    // Builds a tile with two padded options and a trailing arrow whose turns follow the tile's
    // ExpansionTurns through valueChanged, so the arrow turns as the tile opens.
    auto make = [] {
        QList<QWidget*> options;
        for (const char* name : {"Erkak", "Ayol"}) {
            options << new AppContainer(new AppBlackText(QString::fromUtf8(name)),
                {.padding = QMargins(16, 10, 16, 10), .radius = 5});
        }
        return new AppCustomExpansionTile({.title = "Tanlang",
            .trailingBuilder =
                [](ExpansionTurns* turns) {
                    auto* arrow = new TurningIcon(":/assets/icons/arrow_more.svg", QSize(20, 20));
                    QObject::connect(
                        turns, &ExpansionTurns::valueChanged, arrow, &TurningIcon::setTurns);
                    return arrow;
                },
            .onSelected = [](int) {},
            .children = options});
    };
    // Two identical tiles, so one picture shows the closed tile beside the open one.
    AppCustomExpansionTile* closed = make();
    AppCustomExpansionTile* open = make();
    GalleryStage stage(screen_, spacedColumn({closed, open}), 420);
    // The click starts the opening; waiting until heightFactor reaches 1 means the opening has
    // finished before the shot.
    QTest::mouseClick(open->header(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return open->heightFactor() >= 1; }));
    // Resizes the column to its new size hint, so the opened tile is not cut off in the shot.
    stage.component()->adjustSize();
    QCoreApplication::processEvents();
    const QImage shot
        = test::saveToGallery(stage.shotOfComponent(), inputsShotName("expansion_tile", screen_));
    EXPECT_GT(open->height(), closed->height());
    EXPECT_FALSE(shot.isNull());
}

TEST_P(InputsGallery, OnScreenKeyboard)
{
    // The virtual_keyboard flag is set to true in a prefs box opened in a temporary directory,
    // before the keyboard is built.
    test::TempDir dir;
    store::Nusk().openBox<store::Value>("prefs", dir.path() / "prefs");
    Pref::setBool(PrefKeys::virtual_keyboard, true);
    auto* keyboard
        = new AppVirtualKeyboard([](const QString&) {}, [](VirtualKeyboardNotCharKeyEnum) {});
    GalleryStage stage(screen_, keyboard, screen_.width - 48);
    const QImage shot
        = test::saveToGallery(stage.shotOfComponent(), inputsShotName("keyboard", screen_));
    // Closes the store once the shot is taken, before the temporary directory is removed at the
    // end of the test.
    store::Nusk().close();
    EXPECT_EQ(keyboard->height(), 210);
    // The space key's geometry is relative to its parent; translating it by the parent's position
    // gives the key's rectangle one level higher up.
    const QRect key
        = keyboard->spaceKey()->geometry().translated(keyboard->spaceKey()->parentWidget()->pos());
    // Reads 3 pixels in from the key's left edge, at its vertical centre, shifted by the 8-pixel
    // offset into the shot.
    EXPECT_EQ(
        test::pixelAt(shot, QPointF(8 + key.left() + 3, 8 + key.center().y())), QColor(0xFF23272D))
        << "the key's face starts dark at its left edge";
}

// Names each instance after its screen, so test names match the screen part of the picture names.
INSTANTIATE_TEST_SUITE_P(Screens, InputsGallery, ::testing::ValuesIn(kScreens),
    [](const auto& info) { return info.param.name().toStdString(); });

} // namespace
} // namespace zorv
