#include "features/common/presentation/widgets/network_image/network_image_loader.h"

#include "app/api/my_http_overrides.h"
#include "utils/time/clock.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace zorv {

namespace {

constexpr qint64 kReadStepBytes = 64 * 1024;

QPointer<NetworkImageLoader>& sharedSlot()
{
    static QPointer<NetworkImageLoader> loader;
    return loader;
}

// Runs on a decoder thread: touches nothing but its arguments. A picture whose size the
// format cannot tell before decoding, or that is larger than the limits, is refused unread.
QImage decodePicture(const QByteArray& body, const NetworkImageLimits& limits)
{
    QBuffer buffer;
    buffer.setData(body);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > limits.maxSide
        || size.height() > limits.maxSide) {
        return {};
    }
    if (size.width() > limits.keptSide || size.height() > limits.keptSide) {
        reader.setScaledSize(size.scaled(limits.keptSide, limits.keptSide, Qt::KeepAspectRatio));
    }
    return reader.read();
}

// Appends what the reply holds to the body, straight into room kept for the longest body the
// limit lets through (or for the length the reply gives): the body is never copied as it grows,
// and a long one costs the screen thread its bytes once.
void readInto(QNetworkReply& reply, QByteArray& body, qint64 maxBytes)
{
    // Past the limit one byte is enough to refuse it.
    const qint64 available = std::min(reply.bytesAvailable(), maxBytes + 1 - body.size());
    if (available <= 0) {
        return;
    }
    if (body.capacity() == 0) {
        const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        const qint64 expected = length.isValid() ? length.toLongLong() : maxBytes;
        body.reserve(static_cast<qsizetype>(std::clamp<qint64>(expected, 0, maxBytes) + 1));
    }
    const qsizetype at = body.size();
    body.resize(at + static_cast<qsizetype>(available));
    const qint64 read = reply.read(body.data() + at, available);
    body.resize(at + static_cast<qsizetype>(std::max<qint64>(read, 0)));
}

// The host a request's connections go to.
QString hostOf(const QString& address)
{
    const QUrl url(address);
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':')
        + QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

} // namespace

struct NetworkImageLoader::Load {
    QString address;
    QString host;
    bool sent = false; // holds one of its host's turns
    QNetworkReply* reply = nullptr; // none while waiting or decoding
    QByteArray body;
    bool tooLarge = false;
};

NetworkImageLoader::NetworkImageLoader(
    std::filesystem::path cacheFolder, NetworkImageLimits limits, QObject* parent)
    : QObject(parent)
    , cacheFolder_(std::move(cacheFolder))
    , limits_(limits)
    , network_(MyHttpOverrides::current().createHttpClient(this))
{
    if (!cacheFolder_.empty()) {
        diskCache_ = new QNetworkDiskCache(network_);
        diskCache_->setCacheDirectory(QString::fromStdString(cacheFolder_.string()));
        diskCache_->setMaximumCacheSize(kDiskCacheBytes);
        network_->setCache(diskCache_);
    }
    pictures_.setMaxCost(kMemoryCacheKiB);
    decoders_.setMaxThreadCount(2);
}

NetworkImageLoader::~NetworkImageLoader()
{
    for (const auto& load : std::as_const(loads_)) {
        if (load->reply) {
            disconnect(load->reply, nullptr, this, nullptr);
            load->reply->abort();
        }
    }
    // A decoder that is still running posts its picture to this object; the posted call is
    // dropped with the object, after the decoder has let go of everything.
    decoders_.waitForDone();
}

NetworkImageLoader& NetworkImageLoader::shared()
{
    if (!sharedSlot()) {
        sharedSlot() = new NetworkImageLoader({}, {}, QCoreApplication::instance());
    }
    return *sharedSlot();
}

void NetworkImageLoader::useCacheFolder(
    const std::filesystem::path& folder, NetworkImageLimits limits)
{
    delete sharedSlot().data();
    sharedSlot() = new NetworkImageLoader(folder, limits, QCoreApplication::instance());
}

bool NetworkImageLoader::isNetworkAddress(const QString& address)
{
    if (address.isEmpty()) {
        return false;
    }
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

NetworkImageLoader::Status NetworkImageLoader::status(const QString& address) const
{
    if (!isNetworkAddress(address)) {
        return Status::none;
    }
    if (pictures_.contains(address)) {
        return Status::ready;
    }
    if (loads_.contains(address)) {
        return Status::loading;
    }
    if (const auto it = failedAt_.constFind(address);
        it != failedAt_.constEnd() && Clock::current().monotonic() - *it < kRetryAfter) {
        return Status::failed;
    }
    return Status::none;
}

NetworkImageLoader::Picture NetworkImageLoader::picture(const QString& address)
{
    if (!isNetworkAddress(address)) {
        return {};
    }
    if (const QPixmap* pixmap = pictures_.object(address)) {
        return {Status::ready, *pixmap};
    }
    if (loads_.contains(address)) {
        return {Status::loading, {}};
    }
    if (const auto it = failedAt_.find(address); it != failedAt_.end()) {
        if (Clock::current().monotonic() - *it < kRetryAfter) {
            return {Status::failed, {}};
        }
        failedAt_.erase(it);
    }
    start(address, diskCache_ != nullptr);
    return {Status::loading, {}};
}

void NetworkImageLoader::start(const QString& address, bool fromDiskCache)
{
    auto load = std::make_shared<Load>();
    load->address = address;
    load->host = hostOf(address);
    loads_.insert(address, load);
    if (fromDiskCache) {
        readFromDiskCache(load); // the disk cache opens no connection
    } else {
        send(load);
    }
}

void NetworkImageLoader::readFromDiskCache(const std::shared_ptr<Load>& load)
{
    // Read and decoded on a decoder thread, through a cache object of its own over the same
    // folder (the network layer's is not to be shared between threads): a large picture read
    // from the disk never holds the screen. Entries are written whole (a file renamed into
    // place), so a read meets one whole or none.
    const QString folder = diskCache_->cacheDirectory();
    const NetworkImageLimits limits = limits_;
    const QString key = load->address;
    decoders_.start([this, folder, limits, key, load] {
        QNetworkDiskCache cache;
        cache.setCacheDirectory(folder);
        const std::unique_ptr<QIODevice> device(cache.data(QUrl(key)));
        const bool found = device != nullptr;
        QImage image;
        if (found && device->size() <= limits.maxBytes) {
            image = decodePicture(device->readAll(), limits);
        }
        QMetaObject::invokeMethod(
            this,
            [this, key, load, found, image] {
                if (loads_.value(key) != load) {
                    return; // given up meanwhile
                }
                if (!found) {
                    start(key, false); // not in the disk cache: the network then
                    return;
                }
                decoded(key, image, true);
            },
            Qt::QueuedConnection);
    });
}

int NetworkImageLoader::waitingRequests() const
{
    int waiting = 0;
    for (const auto& queue : waitingForHost_) {
        waiting += static_cast<int>(queue.size());
    }
    return waiting;
}

void NetworkImageLoader::send(const std::shared_ptr<Load>& load)
{
    int& sent = sentToHost_[load->host];
    if (sent >= kRequestsPerHost) {
        waitingForHost_[load->host].append(load);
        return;
    }
    ++sent;
    load->sent = true;
    ++networkRequests_;
    request(load);
}

void NetworkImageLoader::requestEnded(const std::shared_ptr<Load>& load)
{
    if (!load->sent) {
        return;
    }
    load->sent = false;
    if (--sentToHost_[load->host] <= 0) {
        sentToHost_.remove(load->host);
    }
    auto waiting = waitingForHost_.find(load->host);
    while (waiting != waitingForHost_.end() && !waiting->isEmpty()) {
        const std::shared_ptr<Load> next = waiting->takeFirst();
        if (waiting->isEmpty()) {
            waitingForHost_.erase(waiting);
            waiting = waitingForHost_.end();
        }
        if (loads_.value(next->address) == next) {
            send(next);
            return;
        }
    }
}

void NetworkImageLoader::request(const std::shared_ptr<Load>& load)
{
    QNetworkRequest request {QUrl(load->address)};
    request.setTransferTimeout(limits_.transferTimeoutMs);
    // The network is asked only when the disk cache has no picture (readFromDiskCache); what
    // it answers goes into the disk cache.
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = network_->get(request);
    // What the network layer's thread has read waits for the screen thread in steps of this
    // size: a large body then comes in turns between keystrokes and frames, never in one burst
    // that holds the screen.
    reply->setReadBufferSize(kReadStepBytes);
    load->reply = reply;
    const auto tooLarge = [load] {
        if (load->tooLarge || !load->reply) {
            return;
        }
        load->tooLarge = true;
        load->reply->abort(); // finishes the reply at once
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, load, tooLarge] {
        const QVariant length
            = load->reply ? load->reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        if (length.isValid() && length.toLongLong() > limits_.maxBytes) {
            tooLarge();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, load, tooLarge] {
        if (!load->reply || load->tooLarge) {
            return;
        }
        readInto(*load->reply, load->body, limits_.maxBytes);
        if (load->body.size() > limits_.maxBytes) {
            tooLarge();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, load] { replyFinished(load); });
}

void NetworkImageLoader::replyFinished(const std::shared_ptr<Load>& load)
{
    QNetworkReply* reply = load->reply;
    if (!reply) {
        return;
    }
    reply->deleteLater();
    load->reply = nullptr;
    requestEnded(load);
    if (loads_.value(load->address) != load) {
        return;
    }
    if (load->tooLarge) {
        fail(load->address);
        return;
    }
    readInto(*reply, load->body, limits_.maxBytes);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool answered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (!answered || load->body.size() > limits_.maxBytes) {
        fail(load->address);
        return;
    }
    // The one place where this program's pictures are decoded: on a decoder thread, so a large
    // picture never holds up a keystroke or a scan.
    QByteArray body = std::move(load->body);
    load->body.clear();
    const NetworkImageLimits limits = limits_;
    const QString key = load->address;
    decoders_.start([this, body = std::move(body), limits, key] {
        const QImage image = decodePicture(body, limits);
        QMetaObject::invokeMethod(
            this, [this, key, image] { decoded(key, image, false); }, Qt::QueuedConnection);
    });
}

void NetworkImageLoader::decoded(const QString& address, const QImage& image, bool fromDiskCache)
{
    if (image.isNull()) {
        if (fromDiskCache) {
            // A damaged cache entry: drop it and ask the network.
            if (diskCache_) {
                diskCache_->remove(QUrl(address));
            }
            loads_.remove(address);
            start(address, false);
            return;
        }
        fail(address);
        return;
    }
    loads_.remove(address);
    failedAt_.remove(address);
    auto* pixmap = new QPixmap(QPixmap::fromImage(image));
    const qint64 bytes = static_cast<qint64>(image.sizeInBytes());
    pictures_.insert(address, pixmap, static_cast<int>(std::max<qint64>(1, bytes / 1024)));
    emit finished(address);
}

void NetworkImageLoader::fail(const QString& address)
{
    loads_.remove(address);
    failedAt_.insert(address, Clock::current().monotonic());
    // What could not be shown is not kept: the next start asks the network again.
    if (diskCache_) {
        diskCache_->remove(QUrl(address));
    }
    emit finished(address);
}

} // namespace zorv
