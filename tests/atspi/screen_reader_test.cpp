// What a screen reader hears of the till, read where it listens: over the accessibility bus
// (AT-SPI), not inside the process. The till runs in its real window on a virtual display, on
// a fresh data folder with real box files; a reader of its own (bus_reader.py, through
// pyatspi) presses and reads as a screen reader does: the sign-in choosers after a choice, the
// PIN pad's marks, a cell of the grid and a row of the basket, and the quantity field, once in
// each language; on the way, what holds the keyboard's focus on each page (an element with a
// name), the working-mode switch and the pictures of the sign-in fields. The program runs inside
// bus_session.sh, which gives it the display and the buses; each press over the bus is checked by
// what it did in the till.
#include "road/road_steps.h"

#include "app/language_provider.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "features/authentication/presentation/widgets/app_choose_field.h"
#include "features/shift/presentation/widgets/open_shift_level.h"
#include "storage/nusk/nusk_boxes.h"

#include "support/build_folders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <ostream>
#include <vector>

namespace zorv {
namespace {

using namespace test;
using namespace std::chrono_literals;

const QString kReader
    = QString::fromStdString((sourceFolder() / "tests" / "atspi" / "bus_reader.py").string());

// One step of the reader's plan.
QJsonArray press(const QString& role, const QString& name, const QJsonValue& where = {})
{
    return {QStringLiteral("press"), role, name, where};
}
QJsonArray read(const QString& role, const QString& name, int depth = 0,
    const QJsonValue& where = QJsonValue::Null)
{
    return {QStringLiteral("read"), role, name, where, depth};
}
QJsonArray await(const QString& role, const QString& name, int count)
{
    return {QStringLiteral("await"), role, name, QJsonValue::Null, count};
}
// What holds the keyboard's focus.
QJsonArray focused()
{
    return {QStringLiteral("focused"), QStringLiteral("*"), QJsonValue::Null, QJsonValue::Null};
}
QJsonObject described(const QString& pattern)
{
    return {{QStringLiteral("description"), pattern}};
}

// Runs the reader on this process's application and hands back what its "read" steps found.
// Meanwhile the till goes on answering the bus, and its clock goes on about as fast as time.
QJsonArray overTheBus(TillRoad& road, const std::vector<QJsonArray>& steps)
{
    QJsonArray plan;
    for (const QJsonArray& step : steps) {
        plan.append(step);
    }
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
        {kReader, QString::number(QCoreApplication::applicationPid()),
            QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact))});
    // Each question over the bus is answered as soon as it comes (a poll with pauses would
    // make every one wait for the next look); the ticks move the program clock on.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { road.clock().advance(10ms); });
    tick.start(10);
    const QDeadlineTimer bound(600000);
    while (reader.state() != QProcess::NotRunning && !bound.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    tick.stop();
    drainEvents();
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished();
        throw RoadError("the bus reader did not end");
    }
    const QJsonObject said = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0
        || !said.contains(QStringLiteral("reads"))) {
        throw RoadError(
            "the bus reader: " + said.value(QStringLiteral("error")).toString().toStdString() + " "
            + reader.readAllStandardError().toStdString());
    }
    return said.value(QStringLiteral("reads")).toArray();
}

QString text(const QJsonObject& element, const char* key)
{
    return element.value(QLatin1String(key)).toString();
}
QStringList strings(const QJsonObject& element, const char* key)
{
    QStringList all;
    for (const QJsonValue& v : element.value(QLatin1String(key)).toArray()) {
        all << v.toString();
    }
    return all;
}
QList<QJsonObject> childrenOf(const QJsonObject& element)
{
    QList<QJsonObject> all;
    for (const QJsonValue& v : element.value(QStringLiteral("children")).toArray()) {
        all << v.toObject();
    }
    return all;
}
bool hasState(const QJsonObject& element, const char* state)
{
    return strings(element, "states").contains(QLatin1String(state));
}
bool pressable(const QJsonObject& element)
{
    return strings(element, "actions").contains(QStringLiteral("Press"), Qt::CaseInsensitive);
}

struct Language {
    int index;
    const char* tag;
    bool uz() const { return index == LanguageProvider::uzbek; }
    QString of(const char* uz, const char* ru) const
    {
        return QString::fromUtf8(this->uz() ? uz : ru);
    }
};

void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.tag;
}

class ScreenReader : public ::testing::TestWithParam<Language> {
protected:
    // A chooser named by its label, as a screen reader meets it once a choice is made: a combo
    // box whose text is the choice, with its list as its one child, the choice selected in it.
    void expectChosen(const QJsonObject& combo, const QString& label, const QStringList& items,
        const QString& chosen)
    {
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(text(combo, "role"), QStringLiteral("combo box"));
        EXPECT_EQ(text(combo, "name"), label);
        EXPECT_TRUE(pressable(combo)) << "its press opens the list";
        EXPECT_EQ(combo.value(QStringLiteral("text")).toString(QStringLiteral("(no text)")), chosen)
            << "the choice is its text";
        const QList<QJsonObject> kids = childrenOf(combo);
        ASSERT_EQ(kids.size(), 1) << "its list is its child";
        EXPECT_EQ(text(kids[0], "role"), QStringLiteral("list"));
        const QList<QJsonObject> rows = childrenOf(kids[0]);
        QStringList names;
        QStringList selected;
        for (const QJsonObject& row : rows) {
            names << text(row, "name");
            EXPECT_EQ(text(row, "role"), QStringLiteral("list item"));
            EXPECT_TRUE(hasState(row, "selectable")) << text(row, "name").toStdString();
            EXPECT_TRUE(pressable(row)) << text(row, "name").toStdString();
            if (hasState(row, "selected")) {
                selected << text(row, "name");
            }
        }
        EXPECT_EQ(names, items);
        EXPECT_EQ(selected, QStringList {chosen}) << "the choice is the one selected";
    }
};

QStringList numbered(const char* stem, int count)
{
    QStringList all;
    for (int i = 0; i < count; ++i) {
        all << QString::fromLatin1(stem) + QString::number(i);
    }
    return all;
}

TEST_P(ScreenReader, HearsTheChoosersThePinPadTheGridTheBasketAndTheQuantity)
{
    const Language language = GetParam();
    ASSERT_EQ(qgetenv("ZORV_BUS_SESSION"), QByteArray("inside"))
        << "run the program through tests/atspi/bus_session.sh";
    ASSERT_TRUE(waitUntil([] { return QAccessible::isActive(); }, 120000))
        << "the accessibility bridge never came on";
    TempDir home;
    TillRoad road(home.path(), QDateTime(QDate(2026, 12, 15), QTime(10, 4, 0)));
    try {
        ASSERT_EQ(road.start(), QStringLiteral("AuthPage"));
        LanguageProvider::instance()->changeLanguage(language.index);

        // The sign-in page: the working-mode switch says what it switches, and the pictures in
        // front of the code and the password say what they stand for.
        const QJsonArray switchRead = overTheBus(road,
            {read(QStringLiteral("push button"),
                language.of("Ish rejimi: Developer", "Режим работы: Developer"))});
        ASSERT_EQ(switchRead.size(), 1);
        EXPECT_TRUE(pressable(switchRead[0].toObject()));
        auto* phone = road.need<QLineEdit>(QStringLiteral("phoneField"));
        QTest::keyClick(phone, Qt::Key_Return);
        auto* code = road.need<QLineEdit>(QStringLiteral("smsCodeField"));
        const QJsonArray codeIcon = overTheBus(road,
            {read(QStringLiteral("image"), language.of("SMS orqali kelgan kod", "Код из СМС"))});
        ASSERT_EQ(codeIcon.size(), 1);
        EXPECT_FALSE(pressable(codeIcon[0].toObject())) << "a picture offers nothing to press";
        code->selectAll();
        QTest::keyClick(code, Qt::Key_Backspace);
        road.typeText(code, QStringLiteral("705284"));
        QTest::keyClick(code, Qt::Key_Return);
        auto* secret = road.need<QLineEdit>(QStringLiteral("passwordField"));
        const QJsonArray lockIcon = overTheBus(
            road, {read(QStringLiteral("image"), language.of("Maxfiy so‘z", "Пароль"))});
        ASSERT_EQ(lockIcon.size(), 1);
        road.typeText(secret, QStringLiteral("secret77"));
        QTest::keyClick(secret, Qt::Key_Return);
        road.waitFor("the organization choice",
            [&] { return road.topIs(QStringLiteral("ChooseOrganizationPage")); });

        // The organization and the store, chosen over the bus: the press on the combo box
        // opens its list, the press on a list item picks.
        const QString organizationLabel
            = language.of("Organizatsiya tanlang", "Выберите Организация");
        const QString storeLabel
            = language.of("O'z filialingizni tanlang", "Выберите свою заведение");
        const QString organization = QStringLiteral("Organization legal name 2");
        const QString store = QStringLiteral("Store name 3");
        // The keyboard's focus is on the chooser, which says what it chooses.
        const QJsonArray onOrganizations = overTheBus(road, {focused()});
        ASSERT_EQ(onOrganizations.size(), 1);
        EXPECT_EQ(text(onOrganizations[0].toObject(), "name"), organizationLabel);
        EXPECT_EQ(text(onOrganizations[0].toObject(), "role"), QStringLiteral("combo box"));
        // A page may build its chooser anew when it renders: each look finds it again.
        const auto holds = [&](const char* field, const QString& choice) {
            auto* chooser = road.find<AppChooseFieldBase>(QString::fromLatin1(field));
            return chooser && chooser->hasChoice() && chooser->shownText() == choice
                && !chooser->isOpen();
        };
        overTheBus(road,
            {press(QStringLiteral("combo box"), organizationLabel),
                press(QStringLiteral("list item"), organization)});
        road.waitFor(
            "the organization chosen", [&] { return holds("organizationField", organization); });
        overTheBus(road,
            {press(QStringLiteral("combo box"), storeLabel),
                press(QStringLiteral("list item"), store)});
        road.waitFor("the store chosen", [&] { return holds("storeField", store); });
        const QJsonArray chosen = overTheBus(road,
            {read(QStringLiteral("combo box"), organizationLabel, 2),
                read(QStringLiteral("combo box"), storeLabel, 2)});
        ASSERT_EQ(chosen.size(), 2);
        expectChosen(chosen[0].toObject(), organizationLabel,
            numbered("Organization legal name ", 5), organization);
        expectChosen(chosen[1].toObject(), storeLabel, numbered("Store name ", 5), store);

        road.click(QStringLiteral("organizationNextButton"));
        road.waitFor(
            "the cash-box choice", [&] { return road.topIs(QStringLiteral("ChooseCashBoxPage")); });
        const QString cashBoxLabel = language.of("Kassa tanlang", "Выберите кассу");
        const QString cashBox = QStringLiteral("CashBox model 4");
        const QJsonArray onCashBoxes = overTheBus(road, {focused()});
        ASSERT_EQ(onCashBoxes.size(), 1);
        EXPECT_EQ(text(onCashBoxes[0].toObject(), "name"), cashBoxLabel);
        EXPECT_EQ(text(onCashBoxes[0].toObject(), "role"), QStringLiteral("combo box"));
        overTheBus(road,
            {press(QStringLiteral("combo box"), cashBoxLabel),
                press(QStringLiteral("list item"), cashBox)});
        road.waitFor("the cash box chosen", [&] { return holds("ChooseCashBoxField", cashBox); });
        const QJsonArray chosenCashBox
            = overTheBus(road, {read(QStringLiteral("combo box"), cashBoxLabel, 2)});
        ASSERT_EQ(chosenCashBox.size(), 1);
        expectChosen(
            chosenCashBox[0].toObject(), cashBoxLabel, numbered("CashBox model ", 5), cashBox);
        road.click(QStringLiteral("cashBoxNextButton"));
        road.waitFor(
            "the access screen", [&] { return road.topIs(QStringLiteral("AccessLevelPage")); });

        // The PIN pad: two keys pressed over the bus, then how many digits are typed (never
        // which); the other two let the cashier in.
        road.click(AccessLevel::nameFor(AccessLevelEnum::sell));
        auto* pad = road.need<PinCodeLevel>(QStringLiteral("PinCodeLevel"));
        const QString caption = language.of("Kirish kodini kiriting", "Введите код доступа");
        overTheBus(road,
            {press(QStringLiteral("push button"), QStringLiteral("7")),
                press(QStringLiteral("push button"), QStringLiteral("0"))});
        road.waitFor(
            "two marks", [&] { return pad->display()->marks() == QStringLiteral("**--"); });
        const QJsonArray marks = overTheBus(road, {focused()});
        ASSERT_EQ(marks.size(), 1);
        const QJsonObject display = marks[0].toObject();
        EXPECT_EQ(text(display, "name"), caption) << "the focus is on the marks, named";
        EXPECT_EQ(text(display, "role"), QStringLiteral("password text"));
        EXPECT_EQ(display.value(QStringLiteral("text")).toString(QStringLiteral("(no text)")),
            QStringLiteral("**"))
            << "a mark for each digit typed";
        EXPECT_EQ(text(display, "description"),
            language.of("Kiritilgan raqamlar: 2 / 4", "Введено цифр: 2 из 4"));
        for (const QString& said : {text(display, "name"), text(display, "description"),
                 display.value(QStringLiteral("text")).toString()}) {
            EXPECT_FALSE(said.contains(QLatin1Char('7')) || said.contains(QLatin1Char('0')))
                << said.toStdString();
        }
        overTheBus(road,
            {press(QStringLiteral("push button"), QStringLiteral("4")),
                press(QStringLiteral("push button"), QStringLiteral("8"))});
        // The starting cash: the focus is on its display, named by its caption, which offers no
        // value to raise or lower.
        auto* level = road.need<OpenShiftLevel>(QStringLiteral("OpenShiftLevel"));
        road.waitFor("the starting-cash keys", [&] { return level->showsKeys(); });
        const QJsonArray startingCash = overTheBus(road, {focused()});
        ASSERT_EQ(startingCash.size(), 1);
        const QJsonObject cash = startingCash[0].toObject();
        EXPECT_EQ(text(cash, "name"),
            language.of(
                "Savdo uchun minimal naqd pul miqdori", "Минимальная сумма денег для торговли"));
        EXPECT_EQ(text(cash, "role"), QStringLiteral("text"));
        for (const QString& action : strings(cash, "actions")) {
            EXPECT_FALSE(action.contains(QStringLiteral("ncrease"))
                || action.contains(QStringLiteral("ecrease")))
                << action.toStdString();
        }
        openShift(road);

        // The grid and the basket: a category's cell, then a product's, pressed over the bus;
        // the product's line comes into the basket, and the press on it opens the quantity
        // dialog, whose field holds the quantity.
        const QString product = QStringLiteral("Product name 1");
        const QString quantityName = language.of("Barchasi", "Все");
        const QJsonObject inTheBasket = described(QStringLiteral("^№ 1;"));
        const QJsonObject inTheGrid = described(QStringLiteral("^$"));
        const QJsonArray sold = overTheBus(road,
            {press(QStringLiteral("list item"), QStringLiteral("Category name 0 (0)")),
                read(QStringLiteral("list item"), product, 0, inTheGrid),
                press(QStringLiteral("list item"), product, inTheGrid),
                await(QStringLiteral("list item"), product, 2),
                read(QStringLiteral("list item"), product, 0, inTheBasket),
                press(QStringLiteral("list item"), product, inTheBasket),
                read(QStringLiteral("text"), quantityName)});
        ASSERT_EQ(sold.size(), 3);
        const QJsonObject cell = sold[0].toObject();
        EXPECT_EQ(text(cell, "role"), QStringLiteral("list item"));
        EXPECT_TRUE(pressable(cell));
        const QJsonObject row = sold[1].toObject();
        EXPECT_EQ(text(row, "role"), QStringLiteral("list item"));
        EXPECT_TRUE(pressable(row));
        for (const QString& part :
            {language.of("Narxi: 10 000", "Цена: 10 000"), language.of("Miqdor: 1", "Кол-во: 1")}) {
            EXPECT_TRUE(text(row, "description").contains(part))
                << text(row, "description").toStdString();
        }
        const QJsonObject quantity = sold[2].toObject();
        EXPECT_EQ(text(quantity, "name"), quantityName);
        EXPECT_EQ(quantity.value(QStringLiteral("text")).toString(QStringLiteral("(no text)")),
            QStringLiteral("1"));
        road.waitFor("the quantity dialog",
            [&] { return road.topIs(QStringLiteral("OperationOnProductDialog")); });
        EXPECT_EQ(NuskBoxes::getProducts().get(kFirstProductId)->productStore.stock, -1)
            << "the cell's press sold one, as a tap does";

        // Typed on the keys, the quantity reaches the bus as the field's text.
        road.typeDigits(QStringLiteral("3"));
        const QJsonArray typed = overTheBus(road, {read(QStringLiteral("text"), quantityName)});
        ASSERT_EQ(typed.size(), 1);
        EXPECT_EQ(
            typed[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("3"));
        road.key(Qt::Key_Return);
        road.waitFor("three in the basket", [&] {
            return road.topIs(QStringLiteral("SellPage"))
                && NuskBoxes::getProducts().get(kFirstProductId)->productStore.stock == -3;
        });
    } catch (const RoadError& e) {
        FAIL() << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenReader,
    ::testing::Values(Language {LanguageProvider::uzbek, "Uzbek"},
        Language {LanguageProvider::russian, "Russian"}),
    [](const auto& info) { return std::string(info.param.tag); });

} // namespace
} // namespace zorv
