// The orders dialog tells what the back office made of its requests: a receipt search, a
// remote order's read and the upload button, each refused, unanswered, answered without the
// order and answered with one that does not read, through the real widgets in both languages.
// A receipt is called not found only when the back office found nothing.
#include "backoffice_stage.h"
#include "orders_stage.h"

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/orders/domain/orders_use_case.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/orders/presentation/widgets/remote_orders_list.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include <stdexcept>

namespace zorv {
namespace {

using test::click;
using test::key;
using test::TillStage;

// The back office's own words, markup and all: they are shown as written.
constexpr const char* kRefusal = "Ruxsat yo'q <b>403</b>";

// How the back office fails, at the gateway's interface.
enum class Way {
    refuses, // an unsuccessful reply with its message
    saysNothing, // an unsuccessful reply without a word
    throws, // no reply at all: the call fails
    withoutTheOrder, // a successful reply without the order (the gateway's own empty reply)
    unreadableOrder, // a successful reply whose order does not read
};

const char* wayName(Way way)
{
    switch (way) {
    case Way::refuses:
        return "refuses";
    case Way::saysNothing:
        return "says_nothing";
    case Way::throws:
        return "throws";
    case Way::withoutTheOrder:
        return "without_the_order";
    case Way::unreadableOrder:
        break;
    }
    return "unreadable_order";
}

// Fails every read in its way; posts fail the same way from the post numbered refuseFrom on
// (1: the first), and are accepted before it.
class FailingBackOffice final : public ApiBackend {
public:
    explicit FailingBackOffice(Way way)
        : way_(way)
    { }

    std::vector<std::string> paths;
    int posts = 0;
    int refuseFrom = 1;
    std::string refusal = kRefusal;

    QCoro::Task<ResponseModel> get(std::string path) override
    {
        paths.push_back(path);
        co_return answer();
    }
    QCoro::Task<ResponseModel> post(std::string path, Json) override
    {
        paths.push_back(path);
        if (++posts < refuseFrom) {
            co_return ResponseModel::successReply();
        }
        co_return answer();
    }
    QCoro::Task<ResponseModel> patch(std::string path, Json) override
    {
        paths.push_back(path);
        co_return answer();
    }

private:
    ResponseModel answer() const
    {
        ResponseModel reply;
        switch (way_) {
        case Way::refuses:
            reply.error = ErrorModel {refusal, 403};
            break;
        case Way::saysNothing:
            break;
        case Way::throws:
            throw std::runtime_error("Connection reset by peer");
        case Way::withoutTheOrder:
            reply = ResponseModel::successReply();
            break;
        case Way::unreadableOrder:
            reply = ResponseModel::successReply();
            reply.data["orders"] = Json::array({Json {{"id", 5}, {"total_price", "ko'p"}}});
            reply.data["order"] = Json {{"id", 77}, {"total_price", "ko'p"}};
            break;
        }
        return reply;
    }

    Way way_;
};

struct Told {
    const char* uz;
    const char* ru;
    QString in(int language) const { return QString::fromUtf8(language == test::kUzbek ? uz : ru); }
};

const Told kNoAnswer {"server javob bermadi. Internet aloqasini tekshirib, qayta urinib ko'ring.",
    "сервер не ответил. Проверьте подключение к интернету и попробуйте снова."};
const Told kUnreadable {"server javobini o'qib bo'lmadi. Qayta urinib ko'ring; xato "
                        "takrorlansa, administratorga murojaat qiling.",
    "ответ сервера не удалось прочитать. Попробуйте снова; если ошибка повторится, обратитесь "
    "к администратору."};

// What the cashier reads for a way, after the request's own words; none: nothing is told.
std::optional<QString> reasonFor(Way way, int language, bool remote)
{
    switch (way) {
    case Way::refuses:
        return QString::fromUtf8(kRefusal);
    case Way::saysNothing:
    case Way::throws:
        return kNoAnswer.in(language);
    case Way::withoutTheOrder:
        if (!remote) {
            return std::nullopt; // the back office found nothing
        }
        return Told {"server buyurtmani yubormadi.", "сервер не прислал заказ."}.in(language);
    case Way::unreadableOrder:
        break;
    }
    return kUnreadable.in(language);
}

constexpr Way kWays[]
    = {Way::refuses, Way::saysNothing, Way::throws, Way::withoutTheOrder, Way::unreadableOrder};

struct Dialog {
    explicit Dialog(int language)
        : till(language)
    {
        test::storeSales({test::sale("ZV-0010"), test::sale("ZV-0011"), test::sale("ZV-0012")});
        NuskBoxes::getRemoteOrders().add(OrderFromSocketModel {77, 1, "Stol 4"});
        dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    }
    // The notice's text, empty while it is hidden.
    QString notice() const
    {
        return dialog->notice()->isVisibleTo(dialog) ? dialog->notice()->text() : QString();
    }
    bool saysNotFound() const
    {
        return (dialog->listMessage()->isVisible() && !dialog->listMessage()->text().isEmpty())
            || dialog->notFound()->isVisible();
    }
    TillStage till;
    OrdersDialog* dialog = nullptr;
};

// A receipt search (Enter on a number the stored sales do not hold) and a remote order's read,
// each over every way the back office fails: the cashier reads what happened, the dialog is
// not left busy, and "not found" shows only when the back office found nothing.
TEST(OrdersBackOffice, ASearchAndARemoteOrderTellWhatTheBackOfficeMadeOfThem)
{
    for (const int language : {test::kUzbek, test::kRussian}) {
        for (const bool remote : {false, true}) {
            for (const Way way : kWays) {
                const QString name
                    = QStringLiteral("orders_%1_%2")
                          .arg(remote ? QStringLiteral("remote") : QStringLiteral("search"),
                              QLatin1String(wayName(way)));
                SCOPED_TRACE(
                    name.toStdString() + ", " + test::languageName(language).toStdString());
                Dialog d(language);
                FailingBackOffice office(way);
                ScopedApiBackend scoped(office);
                if (remote) {
                    click(d.dialog->sortButton(OrderSortType::newOrders));
                    d.till.settle();
                    ASSERT_EQ(d.dialog->remoteList()->items().size(), 1u);
                    click(d.dialog->remoteList()->items()[0]->tap());
                } else {
                    test::type(d.dialog->searchField(), QStringLiteral("zv-0099"));
                    ASSERT_TRUE(d.saysNotFound()) << "the stored sales hold no such receipt";
                    key(d.dialog->searchField(), Qt::Key_Return);
                }
                ASSERT_TRUE(test::waitUntil([&] {
                    return d.dialog->bloc().state().status != SubmissionStatus::inProgress;
                })) << "the dialog stays busy";
                d.till.settle();
                EXPECT_EQ(office.paths,
                    std::vector<std::string> {
                        remote ? "/orders/77" : "/orders?external_id=ZV-0099"});
                EXPECT_TRUE(d.dialog->listBusy()->isHidden());
                if (remote) {
                    EXPECT_EQ(d.dialog->remoteList()->items()[0]->mark(), RemoteOrderMark::none);
                    EXPECT_FALSE(d.dialog->bloc().state().currentRemoteOrder.has_value());
                }
                const std::optional<QString> reason = reasonFor(way, language, remote);
                if (!reason) {
                    EXPECT_EQ(d.notice(), QString());
                    EXPECT_TRUE(d.dialog->listMessage()->isVisible());
                    EXPECT_EQ(d.dialog->listMessage()->text(), QStringLiteral("No Checks yet!"));
                    EXPECT_TRUE(d.dialog->notFound()->isVisible());
                    continue;
                }
                const QString request = language == test::kUzbek
                    ? (remote ? QStringLiteral("Buyurtmani ochib bo'lmadi: ")
                              : QStringLiteral("Chekni qidirib bo'lmadi: "))
                    : (remote ? QString::fromUtf8("Не удалось открыть заказ: ")
                              : QString::fromUtf8("Не удалось выполнить поиск чека: "));
                EXPECT_EQ(d.notice(), request + *reason);
                EXPECT_EQ(d.dialog->notice()->textFormat(), Qt::PlainText);
                EXPECT_FALSE(d.saysNotFound()) << "the back office did not say so";
                d.till.shot(name);
                if (!remote) {
                    // Typing again searches the stored sales; the refusal has been told.
                    key(d.dialog->searchField(), Qt::Key_Backspace);
                    d.till.settle();
                    EXPECT_EQ(d.notice(), QString());
                    EXPECT_TRUE(d.saysNotFound());
                }
            }
        }
    }
}

TEST(OrdersBackOffice, ASearchShorterThanSevenIsToldAndAsksNothing)
{
    for (const int language : {test::kUzbek, test::kRussian}) {
        SCOPED_TRACE(test::languageName(language).toStdString());
        Dialog d(language);
        test::RecordingGateway gateway;
        ScopedApiBackend scoped(gateway);
        test::type(d.dialog->searchField(), QStringLiteral("zv-099"));
        key(d.dialog->searchField(), Qt::Key_Return);
        d.till.settle();
        EXPECT_TRUE(gateway.paths.empty());
        EXPECT_EQ(d.notice(),
            language == test::kUzbek
                ? QStringLiteral("Check raqami kamida 7 ta belgidan iborat bo'lishi kerak")
                : QString::fromUtf8("Номер чека должен содержать не менее 7 символов"));
        EXPECT_FALSE(d.saysNotFound());
        d.till.shot(QStringLiteral("orders_search_too_short"));

        // The notice follows the language.
        const int other = language == test::kUzbek ? test::kRussian : test::kUzbek;
        LanguageProvider::instance()->changeLanguage(other);
        d.till.settle();
        EXPECT_EQ(d.notice(),
            other == test::kUzbek
                ? QStringLiteral("Check raqami kamida 7 ta belgidan iborat bo'lishi kerak")
                : QString::fromUtf8("Номер чека должен содержать не менее 7 символов"));
    }
}

// The upload button says whether the sales went out, how many, or why not; the sales refused
// stay unsent.
TEST(OrdersBackOffice, TheUploadButtonSaysWhetherTheSalesWentOut)
{
    struct Case {
        const char* name;
        std::optional<Way> way; // none: the back office takes every post
        int refuseFrom; // the first post refused
        int sales;
        Told told; // "%1" is the back office's reason
        int unsentAfter;
    };
    const Told notSent {"Cheklar yuborilmadi: %1", "Чеки не отправлены: %1"};
    const Case cases[] = {
        {"accepted", std::nullopt, 0, 3, {"Cheklar yuborildi: 3 ta", "Чеки отправлены: 3"}, 0},
        {"refused", Way::refuses, 1, 3, notSent, 3},
        {"says_nothing", Way::saysNothing, 1, 3, notSent, 3},
        {"throws", Way::throws, 1, 3, notSent, 3},
        {"second_post_refused", Way::refuses, 2, 12,
            {"10 ta chek yuborildi, qolgan 2 tasi yuborilmadi: %1",
                "Отправлено чеков: 10; остальные 2 не отправлены: %1"},
            2},
    };
    for (const int language : {test::kUzbek, test::kRussian}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + test::languageName(language).toStdString());
            TillStage till(language);
            std::vector<OrderModel> sales;
            for (int i = 1; i <= c.sales; ++i) {
                sales.push_back(test::sale("ZV-" + std::to_string(1000 + i)));
            }
            test::storeSales(sales);
            auto* dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
            ASSERT_NE(dialog, nullptr);
            test::RecordingGateway accepting;
            FailingBackOffice failing(c.way.value_or(Way::refuses));
            failing.refuseFrom = c.refuseFrom;
            ScopedApiBackend scoped(c.way ? static_cast<ApiBackend&>(failing) : accepting);
            const auto notice = [&] {
                return dialog->notice()->isVisibleTo(dialog) ? dialog->notice()->text() : QString();
            };
            click(dialog->syncButton());
            ASSERT_TRUE(test::waitUntil([&] {
                return !notice().isEmpty() && !notice().endsWith(QLatin1String("..."));
            })) << notice().toStdString();
            till.settle();
            const std::optional<QString> reason
                = c.way ? reasonFor(*c.way, language, false) : std::nullopt;
            const QString told = c.told.in(language);
            EXPECT_EQ(notice(), reason ? told.arg(*reason) : told);
            EXPECT_EQ(static_cast<int>(OrdersUseCase::unsentCount()), c.unsentAfter);
            EXPECT_EQ(test::topRoute<OrdersDialog>(till.navigator()), dialog);
            till.shot(QStringLiteral("orders_upload_%1").arg(QLatin1String(c.name)));
            if (c.unsentAfter == 0) {
                click(dialog->syncButton());
                ASSERT_TRUE(test::waitUntil([&] {
                    return notice()
                        == (language == test::kUzbek
                                ? QStringLiteral("Yuborilmagan chek yo'q")
                                : QString::fromUtf8("Неотправленных чеков нет"));
                })) << notice().toStdString();
            }
        }
    }
}

// A refusal of any length takes at most three lines from the list, and is kept whole.
TEST(OrdersBackOffice, ALongRefusalLeavesTheListItsRoom)
{
    TillStage till;
    test::storeSales({test::sale("ZV-0010"), test::sale("ZV-0011"), test::sale("ZV-0012")});
    auto* dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    const int listHeight = dialog->list()->height();
    FailingBackOffice office(Way::refuses);
    std::string words;
    for (int i = 0; i < 300; ++i) {
        words += "Savdo qabul qilinmadi ";
    }
    office.refusal = words;
    ScopedApiBackend scoped(office);
    click(dialog->syncButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog->notice()->text().contains("Savdo"); }));
    till.settle();
    EXPECT_EQ(dialog->notice()->text(),
        QStringLiteral("Cheklar yuborilmadi: ") + QString::fromStdString(words));
    EXPECT_LE(dialog->notice()->height(), dialog->notice()->fontMetrics().lineSpacing() * 3);
    EXPECT_GE(
        dialog->list()->height(), listHeight - dialog->notice()->fontMetrics().lineSpacing() * 5)
        << "before " << listHeight;
    till.shot(QStringLiteral("orders_upload_long_refusal"));
}

// A press while another upload runs says so; the upload running tells nothing of it.
TEST(OrdersBackOffice, AnUploadPressedWhileOneRunsSaysTheSalesAreBeingSent)
{
    TillStage till;
    test::storeSales({test::sale("ZV-0010")});
    auto* dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    test::RecordingGateway gateway;
    ScopedApiBackend scoped(gateway);
    Pref::setBool(PrefKeys::isSendOrdersInProgress, true);
    click(dialog->syncButton());
    till.settle();
    EXPECT_EQ(dialog->notice()->text(), QStringLiteral("Cheklar allaqachon yuborilmoqda"));
    EXPECT_TRUE(gateway.paths.empty());
    EXPECT_EQ(OrdersUseCase::unsentCount(), 1u);
}

} // namespace
} // namespace zorv
