// The plain alternatives to the till's start: a Qt Widgets program that shows one maximised,
// empty main window and writes the same line as the till when its first frame is out. Given an
// SQLite file of the shop, it first reads every row of its tables and decodes each value with
// the till's own record adapters, keeping them in memory as the boxes keep their records;
// given "--boxes" and a data folder, it first opens the till's fourteen boxes there instead.
#include "storage/nusk/init_nusk.h"
#include "store/nusk.h"

#include <sqlite3.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>

#include <chrono>

namespace {

Q_LOGGING_CATEGORY(lcStartup, "zorv.startup", QtInfoMsg)

const auto programBegan = std::chrono::steady_clock::now();

class Canvas : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0xFF2B5278u));
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, this, [] {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - programBegan);
                qCInfo(lcStartup, "First frame of the window %lld ms after the program began",
                    static_cast<long long>(ms.count()));
            });
        }
    }

private:
    bool painted_ = false;
};

std::vector<zorv::store::Value> loadShop(const char* file)
{
    zorv::nusk::nuskRegisterAdapters();
    std::vector<zorv::store::Value> kept;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        qFatal("cannot open %s", file);
    }
    for (const char* table : {"products", "categories", "clients", "orders"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db, (std::string("SELECT v FROM ") + table + " ORDER BY k").c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, 0));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(st, 0));
            zorv::store::BinaryReader reader(std::span(data, size), zorv::store::Nusk());
            kept.push_back(reader.read());
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return kept;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::vector<zorv::store::Value> shop;
    if (argc > 2 && std::string(argv[1]) == "--boxes") {
        zorv::nusk::initNusk(argv[2]);
    } else if (argc > 1) {
        shop = loadShop(argv[1]);
    }
    QMainWindow window;
    window.setCentralWidget(new Canvas);
    window.setWindowTitle(QStringLiteral("Zorv POS"));
    window.showMaximized();
    return app.exec();
}
