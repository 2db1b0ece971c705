#pragma once

// What the markup sweeps share: texts from outside that hold markup (a line break, bold, an
// image of a local file at 3000 × 3000) stored in every record kind, the check that a screen
// shows each as written, and a till per language and screen size to open the screens on.

#include "backoffice_stage.h"
#include "orders_stage.h"

#include "app/api/api_provider.h"
#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/access_level/data/models/employee_model.h"
#include "features/client/data/models/client_model.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/custom_category/data/models/custom_category_model.h"
#include "features/orders/data/models/order_from_socket_model.h"
#include "features/payment/data/models/payment_type_model.h"
#include "features/printing/data/models/printer_model.h"
#include "features/sell/data/models/category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zorv::test {

// A gateway that answers a path as set, refuses every path that starts with one of the given
// texts with its message (paths of a list carry their page), and answers the rest with
// success.
class OutsideGateway final : public ApiBackend {
public:
    std::map<std::string, ResponseModel> replies;
    std::vector<std::pair<std::string, std::string>> refusing; // path prefix, message
    std::vector<std::string> paths;

    QCoro::Task<ResponseModel> get(std::string path) override { co_return answer(path); }
    QCoro::Task<ResponseModel> post(std::string path, Json) override { co_return answer(path); }
    QCoro::Task<ResponseModel> patch(std::string path, Json) override { co_return answer(path); }

    static ResponseModel refusal(const std::string& message)
    {
        ResponseModel reply;
        reply.success = false;
        reply.error.message = message;
        reply.error.code = 500;
        return reply;
    }

private:
    ResponseModel answer(const std::string& path)
    {
        paths.push_back(path);
        if (const auto found = replies.find(path); found != replies.end()) {
            return found->second;
        }
        for (const auto& [prefix, message] : refusing) {
            if (path.rfind(prefix, 0) == 0) {
                return refusal(message);
            }
        }
        return ResponseModel::successReply();
    }
};

// A picture on disk that a label reading its text as markup would load and lay out at the
// size the tag asks for.
inline QString bigPicture(const std::filesystem::path& folder)
{
    const QString path = QString::fromStdString((folder / "big.png").string());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
}

// The markup each record kind holds.
struct Markup {
    QString product; // an image tag and a line break
    QString otherProduct;
    QString category;
    QString client;
    QString surname;
    QString paymentType;
    QString organization;
    QString store;
    QString cashBox;
    QString cashier;
    QString printer;
    QString comment;
    QString remoteOrder;
    QString backOffice;
    QString catalogue; // a local catalogue the cashier named
    QString employee; // who opened the shift
    QString typed; // what the cashier types: a comment, a client's name

    explicit Markup(const QString& picture)
        : product(QStringLiteral("<img src=\"%1\" width=\"3000\" height=\"3000\">Choy<br>1L")
                      .arg(picture))
        , otherProduct(QStringLiteral("<b>Non</b> & <i>sut</i>"))
        , category(QStringLiteral("Suv<br>1L"))
        , client(QStringLiteral("<b>Ali</b>"))
        , surname(QStringLiteral("<i>Valiyev</i>"))
        , paymentType(QStringLiteral("<u>Naqd</u>"))
        , organization(QStringLiteral("<h1>Tashkilot</h1>"))
        , store(QStringLiteral("<s>Chilonzor</s><br>2"))
        , cashBox(QStringLiteral("<big>Kassa</big>"))
        , cashier(QStringLiteral("<b>Dilnoza</b>"))
        , printer(QStringLiteral("<b>Printer</b><br>1"))
        , comment(QStringLiteral("<h2>Izoh</h2>"))
        , remoteOrder(QStringLiteral("Stol <b>4</b>"))
        , backOffice(QStringLiteral("<font color=\"red\">Kassa</font><br>yopiq"))
        , catalogue(QStringLiteral("<b>Katalog</b>"))
        , employee(QStringLiteral("<b>Jasur</b> <i>aka</i>"))
        , typed(QStringLiteral("<i>Yangi</i> <b>mijoz</b>"))
    { }

    QStringList all() const
    {
        return {product, otherProduct, category, client, surname, paymentType, organization, store,
            cashBox, cashier, printer, comment, remoteOrder, backOffice, catalogue, employee,
            typed};
    }
};

// What a label shows: its text as written, or what its markup renders to.
inline QString rendered(const QString& text, bool rich)
{
    if (!rich) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

inline bool readsAsRich(const QLabel* label)
{
    return label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Every text under the root that shows one of the records' texts shows it as written: a label
// or a tooltip holding it (or its escaped form) renders it with its tags; no label is laid out
// at the picture's size. Returns what the screen shows, for the caller to look for its data.
inline QStringList expectShownAsWritten(
    QWidget* root, const QStringList& data, const QString& screen)
{
    SCOPED_TRACE(screen.toStdString());
    QStringList shown;
    const auto check = [&](const QString& raw, bool rich, const QString& what) {
        const QString seen = rendered(raw, rich);
        shown << seen;
        for (const QString& d : data) {
            if (raw.contains(d) || raw.contains(d.toHtmlEscaped())) {
                EXPECT_TRUE(seen.contains(d))
                    << what.toStdString() << " reads \"" << d.toStdString()
                    << "\" as markup and shows \"" << seen.toStdString() << "\"";
            }
        }
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets << root;
    for (QWidget* w : widgets) {
        const QString where = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
            + w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A label left to guess its format would take the next text that looks like
            // markup for it: each says whether it is plain or rich.
            EXPECT_NE(label->textFormat(), Qt::AutoText)
                << "the label " << where.toStdString() << " guesses its format";
            check(label->text(), readsAsRich(label), QStringLiteral("the label ") + where);
            if (!label->text().isEmpty()) {
                EXPECT_LT(label->sizeHint().height(), 1000)
                    << "the label " << where.toStdString() << " lays out \""
                    << label->text().toStdString() << "\"";
            }
        }
        if (!w->toolTip().isEmpty()) {
            check(w->toolTip(), Qt::mightBeRichText(w->toolTip()),
                QStringLiteral("the tooltip of ") + where);
        }
        if (auto* text = qobject_cast<AppBaseText*>(w)) {
            shown << text->text();
        }
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            shown << field->text();
        }
    }
    // Painted rows and cells say what they show to the accessibility layer.
    std::function<void(QAccessibleInterface*, int)> visit
        = [&](QAccessibleInterface* iface, int depth) {
              if (!iface || depth > 40) {
                  return;
              }
              shown << iface->text(QAccessible::Name) << iface->text(QAccessible::Description);
              for (int i = 0; i < iface->childCount(); ++i) {
                  visit(iface->child(i), depth + 1);
              }
          };
    visit(QAccessible::queryAccessibleInterface(root), 0);
    return shown;
}

// Each of the texts is seen on the screen, as written.
inline void expectSeen(const QStringList& shown, const QStringList& texts, const QString& screen)
{
    for (const QString& t : texts) {
        EXPECT_TRUE(std::any_of(
            shown.cbegin(), shown.cend(), [&](const QString& s) { return s.contains(t); }))
            << screen.toStdString() << " does not show \"" << t.toStdString() << "\" as written";
    }
}

inline ProductModel product(std::int64_t id, const QString& name, std::string barcode)
{
    ProductModel p = ProductModel().getMock(id);
    p.id = id;
    p.name = name.toStdString();
    p.barcode = std::move(barcode);
    ProductStoreModel s = p.productStore;
    s.price = 1250000;
    s.stock = 20;
    p.productStore = s;
    p.box = BoxModel::empty();
    return p;
}

// The records of every kind, stored as the back office would deliver them.
inline void storeRecords(const Markup& m)
{
    Pref::setString(PrefKeys::current_cashier_name, m.cashier.toStdString());
    Pref::setString(PrefKeys::current_store_name, m.store.toStdString());
    Pref::setString(PrefKeys::cashBoxName, m.cashBox.toStdString());
    Pref::setBool(PrefKeys::askForCount, false);
    Pref::setString(PrefKeys::currentShiftOpenedByWhom, m.employee.toStdString());
    EmployeeModel employee = EmployeeModel::empty().getMock(1);
    employee.name = m.employee.toStdString();
    employee.fullName = m.employee.toStdString();
    NuskBoxes::getEmployees().put(store::Key(employee.id), employee);
    auto products = NuskBoxes::getProducts();
    products.put(store::Key(1), product(1, m.product, "4601"));
    products.put(store::Key(2), product(2, m.otherProduct, "4602"));
    NuskBoxes::getCategories().put(
        store::Key(1), CategoryModel(1, m.category.toStdString(), nullptr, 2, {}));
    PaymentTypeModel cash = PaymentTypeModel().getMockList().front();
    cash.name = m.paymentType.toStdString();
    NuskBoxes::getPaymentTypes().put(store::Key(cash.id), cash);
    ClientModel client = ClientModel().getMock(5);
    client.name = m.client.toStdString();
    client.surname = m.surname.toStdString();
    NuskBoxes::getClients().put(store::Key(client.id), client);
    NuskBoxes::getPrinters().add(PrinterModel(m.printer.toStdString(), "ipp://localhost/x",
        m.printer.toStdString(), m.comment.toStdString(), m.comment.toStdString(), 80));
    NuskBoxes::getRemoteOrders().add(OrderFromSocketModel {77, 1, m.remoteOrder.toStdString()});
    NuskBoxes::getCustomCategories().put(
        store::Key(std::int64_t {1}), CustomCategoryModel(1, m.catalogue.toStdString(), {2}));

    OrderModel order = test::sale("ZV-0040", "finished", {Number(1), Number(2)});
    order.store.name = m.store.toStdString();
    order.cashier.name = m.cashier.toStdString();
    order.cashBox.name = m.cashBox.toStdString();
    order.clientFullName = (m.client + QLatin1Char(' ') + m.surname).toStdString();
    order.comment = m.comment.toStdString();
    order.items[0].productName = m.product.toStdString();
    order.items[1].productName = m.otherProduct.toStdString();
    order.payments[0].name = m.paymentType.toStdString();
    test::storeSales({order});
}

class MarkupSweep : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    MarkupSweep()
        : till(std::get<0>(GetParam()), kScreens[std::get<1>(GetParam())])
        , markup(bigPicture(till.dataFolder().parent_path()))
    {
        storeRecords(markup);
        till.settle();
    }

    // Checks the window as it is and saves its picture.
    QStringList sweep(const QString& screen)
    {
        till.settle();
        till.shot(QStringLiteral("markup_") + screen);
        return expectShownAsWritten(&till.window(), markup.all(), screen);
    }

    SellPage* openSell()
    {
        spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell)));
        till.settle();
        return qobject_cast<SellPage*>(AppNavigation::navigator().topRoute());
    }

    TillStage till;
    Markup markup;
};

// Both languages at both screen sizes.
inline std::string markupSweepName(const ::testing::TestParamInfo<std::tuple<int, int>>& info)
{
    const ScreenSize screen = kScreens[std::get<1>(info.param)];
    return (std::get<0>(info.param) == kUzbek ? std::string("Uzbek") : std::string("Russian")) + "_"
        + std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

} // namespace zorv::test
