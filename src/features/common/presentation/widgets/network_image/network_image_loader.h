#pragma once

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <filesystem>
#include <memory>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

namespace zorv {

// What a reply may be before its picture is refused: a longer body, or a picture wider or
// higher than maxSide, ends as a failure (the views then show the fallback).
struct NetworkImageLimits {
    qint64 maxBytes = 8 * 1024 * 1024;
    int maxSide = 4096;
    // Decoded pictures are kept at most this size (aspect kept): a cell never needs more.
    int keptSide = 512;
    // A request whose host sends nothing for this long ends as a failure. It counts from when
    // the request is sent: a picture waiting for its turn is not late.
    int transferTimeoutMs = 30000;
};

// The platform's network image loading, for product, category and payment-type pictures:
// one HTTP(S) request per address however many views show it, a disk cache that a later start
// reads without the network, pictures read from the disk cache and decoded on a worker of its
// own pool (never on the screen's thread) and kept in a bounded memory cache. The screen thread
// takes a body from the network in steps, straight into room kept for it, so a large one never
// holds it for more than a frame.
//
// Views never hand the loader anything to call back: they ask for an address's picture when
// they paint and listen to `finished`, comparing the address with the one they show at that
// moment. A reply therefore cannot reach a view that was reused for another address or destroyed.
class NetworkImageLoader : public QObject {
    Q_OBJECT
public:
    enum class Status { none, loading, ready, failed };
    struct Picture {
        Status status = Status::none;
        QPixmap pixmap; // set when ready
    };

    // A failed address is asked again after this long (the network may have come back).
    static constexpr std::chrono::minutes kRetryAfter {5};
    // Requests sent to one host at a time, as many as the network layer opens connections to
    // it: the others wait their turn here, where no time-out runs, showing the fallback.
    static constexpr int kRequestsPerHost = 6;
    static constexpr qint64 kDiskCacheBytes = 256LL * 1024 * 1024;
    static constexpr int kMemoryCacheKiB = 96 * 1024;

    // An empty cache folder keeps nothing on disk.
    explicit NetworkImageLoader(std::filesystem::path cacheFolder = {},
        NetworkImageLimits limits = {}, QObject* parent = nullptr);
    // Waits for its decoders; replies still under way are dropped.
    ~NetworkImageLoader() override;
    NetworkImageLoader(const NetworkImageLoader&) = delete;
    NetworkImageLoader& operator=(const NetworkImageLoader&) = delete;

    // The process's loader. Start-up gives it the till's cache folder; until then (and in
    // tests that make screens without start-up) it keeps nothing on disk.
    static NetworkImageLoader& shared();
    // Makes a new process loader over the folder (each start of the till does): what the
    // earlier one held in memory or had under way is dropped, its disk cache stays.
    static void useCacheFolder(const std::filesystem::path& folder, NetworkImageLimits limits = {});

    // Whether the text is an address this loader fetches (http or https with a host).
    static bool isNetworkAddress(const QString& address);

    // The picture of an address. Asking for an address that is neither ready, under way nor
    // recently failed starts its one load; `finished` follows.
    Picture picture(const QString& address);
    Status status(const QString& address) const;

    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
    // Requests that went to the network (answers from the disk cache do not count).
    int networkRequests() const { return networkRequests_; }
    // Requests waiting for their turn at their host.
    int waitingRequests() const;

signals:
    // The load of the address ended, as a picture or as a failure.
    void finished(const QString& address);

private:
    struct Load;
    void start(const QString& address, bool fromDiskCache);
    // Sends the load's request now, or queues it behind its host's requests under way.
    void send(const std::shared_ptr<Load>& load);
    void request(const std::shared_ptr<Load>& load);
    void readFromDiskCache(const std::shared_ptr<Load>& load);
    // The load's request is over (answered, refused or given up): the next of its host goes.
    void requestEnded(const std::shared_ptr<Load>& load);
    void replyFinished(const std::shared_ptr<Load>& load);
    void decoded(const QString& address, const QImage& image, bool fromDiskCache);
    void fail(const QString& address);

    std::filesystem::path cacheFolder_;
    NetworkImageLimits limits_;
    QNetworkAccessManager* network_;
    QNetworkDiskCache* diskCache_ = nullptr;
    QThreadPool decoders_;
    QHash<QString, std::shared_ptr<Load>> loads_; // under way: a reply or a decoder
    QCache<QString, QPixmap> pictures_;
    QHash<QString, std::chrono::milliseconds> failedAt_;
    QHash<QString, int> sentToHost_; // requests under way on the network, by host
    QHash<QString, QList<std::shared_ptr<Load>>> waitingForHost_;
    int networkRequests_ = 0;
};

} // namespace zorv
