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

namespace zorv {

namespace {

constexpr int kTransferTimeoutMs = 30000;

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

} // namespace

struct NetworkImageLoader::Load {
    QString address;
    bool fromDiskCache = false;
    QNetworkReply* reply = nullptr; // none while decoding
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
    load->fromDiskCache = fromDiskCache;
    loads_.insert(address, load);

    QNetworkRequest request {QUrl(address)};
    request.setTransferTimeout(kTransferTimeoutMs);
    // The disk cache is read first whatever the age of its entry: a picture's address names
    // one picture, and a till without the network still shows what it has seen.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
        fromDiskCache ? QNetworkRequest::AlwaysCache : QNetworkRequest::AlwaysNetwork);
    if (!fromDiskCache) {
        ++networkRequests_;
    }
    QNetworkReply* reply = network_->get(request);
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
        load->body += load->reply->readAll();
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
    if (loads_.value(load->address) != load) {
        return;
    }
    if (load->tooLarge) {
        fail(load->address);
        return;
    }
    load->body += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool answered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (!answered || load->body.size() > limits_.maxBytes) {
        if (load->fromDiskCache) {
            start(load->address, false); // not in the disk cache: the network then
        } else {
            fail(load->address);
        }
        return;
    }
    // The one place where this program's pictures are decoded: on a decoder thread, so a large
    // picture never holds up a keystroke or a scan.
    QByteArray body = std::move(load->body);
    load->body.clear();
    const bool fromDiskCache = load->fromDiskCache;
    const NetworkImageLimits limits = limits_;
    const QString key = load->address;
    decoders_.start([this, body = std::move(body), limits, key, fromDiskCache] {
        const QImage image = decodePicture(body, limits);
        QMetaObject::invokeMethod(
            this, [this, key, image, fromDiskCache] { decoded(key, image, fromDiskCache); },
            Qt::QueuedConnection);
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
