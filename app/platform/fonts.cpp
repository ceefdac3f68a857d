/*
 * Loads font faces into the application's font database on request, looking first in the shipped
 * folder, then in a fonts folder under the support directory, and last downloading from the font
 * service and caching the file. request starts a load for a face not already loaded or loading;
 * load moves it from loading_ into loaded_ or failures_. pendingLoadsDone suspends through
 * IdleAwaiter until loading_ is empty, then throws one failure naming every face that failed.
 * After each await the code reaches the service only through a QPointer, since it may have been
 * destroyed.
 */
#include "platform/fonts.h"

#include "engine/whole_file.h"
#include "failure/failure.h"
#include "platform/app_support_dir.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHostAddress>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#ifndef DRAVIKS_FONT_SERVICE_URL
#error "DRAVIKS_FONT_SERVICE_URL must name the font service"
#endif

namespace platform {

namespace {

// Tried in this order, so a .ttf wins when a folder holds several formats of one face.
const QStringList& fontExtensions()
{
    static const QStringList extensions{QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("woff2"),
                                        QStringLiteral("woff")};
    return extensions;
}

// Adds font data to the application's font database when it holds the face's family.
bool registerFont(const QByteArray& data, const FontFace& face)
{
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return false;
    if (QFontDatabase::applicationFontFamilies(id).contains(face.family))
        return true;
    // Data that holds only other families is removed again, so it does not stay registered for the
    // wrong face.
    QFontDatabase::removeApplicationFont(id);
    return false;
}

// Loads the face from the first file of it in the folder; false when none is there or
// none holds the family.
bool loadFromFolder(const QString& folder, const FontFace& face)
{
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    for (const QString& extension : fontExtensions()) {
        // For family "Noto Sans" at weight 700 the files tried are NotoSans-700.ttf, then .otf,
        // .woff2 and .woff.
        QFile file(dir.filePath(face.fileStem() + QLatin1Char('.') + extension));
        if (file.open(QIODevice::ReadOnly) && registerFont(file.readAll(), face))
            return true;
    }
    return false;
}

bool isLoopback(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Names other than localhost do not parse as an address and count as not local; only literal
    // loopback addresses pass.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString fontCacheDir(const QString& supportDir)
{
    // An empty support directory gives an empty cache path, which loadFromFolder and storeInCache
    // both treat as no cache.
    return supportDir.isEmpty() ? QString() : QDir(supportDir).filePath(QStringLiteral("fonts"));
}

// Writes the downloaded face into the cache whole or not at all; a cache that cannot be
// written costs only a later download.
void storeInCache(const QString& cacheDir, const FontFace& face, const QByteArray& data)
{
    if (cacheDir.isEmpty() || !QDir().mkpath(cacheDir))
        return;
    // Always named .ttf whatever format the service sent; loadFromFolder tries .ttf first, so it
    // finds the file.
    const QString path = QDir(cacheDir).filePath(face.fileStem() + QStringLiteral(".ttf"));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (const auto failure = engine::replaceWholeFile(path, data, ownerOnly))
        qWarning("Could not cache the font %s: %s", qPrintable(face.describe()), qPrintable(*failure));
}

} // namespace

QString FontFace::fileStem() const
{
    QString stem = family;
    stem.remove(QLatin1Char(' '));
    return stem + QLatin1Char('-') + QString::number(weight);
}

QString FontFace::describe() const { return family + QLatin1Char(' ') + QString::number(weight); }

size_t qHash(const FontFace& face, size_t seed) { return qHashMulti(seed, face.family, face.weight); }

FontService::FontService(QString shippedDir, SupportDirProvider supportDir, QUrl serviceUrl, QObject* parent)
    : QObject(parent), shippedDir_(std::move(shippedDir)), supportDir_(std::move(supportDir)),
      serviceUrl_(std::move(serviceUrl))
{
    // Redirects are followed only when they do not step down from HTTPS to HTTP.
    network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

FontService::~FontService()
{
    // Waiters see that the service is gone and end.
    resumeIdleWaiters();
}

// Suspends until no load is pending.
struct FontService::IdleAwaiter {
    FontService* service;
    bool await_ready() const noexcept { return service->loading_.isEmpty(); }
    void await_suspend(std::coroutine_handle<> handle) { service->idleWaiters_.push_back(handle); }
    void await_resume() const noexcept {}
};

void FontService::resumeIdleWaiters()
{
    // From the event loop, so that no waiter runs inside the code that finished a load.
    for (std::coroutine_handle<> waiter : std::exchange(idleWaiters_, {}))
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
}

FontService::SupportDirProvider FontService::appSupportDir()
{
    return []() -> QCoro::Task<QString> { co_return co_await AppSupportDir().path(); };
}

QUrl FontService::defaultServiceUrl() { return QUrl(QStringLiteral(DRAVIKS_FONT_SERVICE_URL)); }

void FontService::request(const FontFace& face)
{
    // A face that failed before is in neither set, so requesting it again retries it and clears
    // its old failure.
    if (loaded_.contains(face) || loading_.contains(face))
        return;
    loading_.insert(face);
    failures_.remove(face);
    // The task is not kept here; the load reports only through the sets and the idle waiters.
    load(face);
}

QCoro::Task<void> FontService::load(FontFace face)
{
    QPointer<FontService> self(this);
    bool loaded = loadFromFolder(shippedDir_, face);
    QString failure;
    if (!loaded) {
        try {
            const QString cacheDir = fontCacheDir(co_await supportDir_());
            // The service may be gone after any await, so members are reached only through self.
            if (!self)
                co_return;
            loaded = loadFromFolder(cacheDir, face);
            if (!loaded) {
                const QByteArray data = co_await self->download(face);
                if (!self)
                    co_return;
                // Data that is not a font, or holds another family, counts as a failure and is not
                // cached.
                if (!registerFont(data, face))
                    throw core::MessageFailure("the font service sent no font of the family " +
                                               face.family.toStdString());
                storeInCache(cacheDir, face, data);
                loaded = true;
            }
        } catch (const std::exception& error) {
            // Any failure on the way, from the support directory, the download or registration,
            // becomes this face's text in failures_.
            failure = QString::fromUtf8(error.what());
        }
        if (!self)
            co_return;
    }
    self->loading_.remove(face);
    if (loaded)
        self->loaded_.insert(face);
    else
        self->failures_.insert(face, failure);
    if (self->loading_.isEmpty())
        self->resumeIdleWaiters();
}

QUrl FontService::downloadUrl(const FontFace& face) const
{
    QUrl url = serviceUrl_;
    // A service path /v1 becomes /v1/NotoSans-700.ttf; the added slash keeps the file name from
    // running into the last segment.
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + face.fileStem() + QStringLiteral(".ttf"));
    return url;
}

QCoro::Task<QByteArray> FontService::download(const FontFace& face)
{
    // Fonts come only over verified HTTPS; plain HTTP is accepted from this computer alone.
    const QUrl url = downloadUrl(face);
    const bool secure = url.scheme() == QStringLiteral("https");
    if (!url.isValid() || !(secure || (url.scheme() == QStringLiteral("http") && isLoopback(url.host()))))
        throw core::MessageFailure("refusing to download fonts from " + url.toString().toStdString());

    QNetworkRequest request(url);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = network_.get(request);
    // The reply is detached from the manager and owned here, so it is deleted when the coroutine
    // ends, on success or on a throw.
    reply->setParent(nullptr);
    std::unique_ptr<QNetworkReply> owned(reply);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Stops transfers larger than kMaxFontBytes; the aborted reply then ends with an error,
        // which is thrown below.
        if (received > kMaxFontBytes)
            reply->abort();
    });
    co_await reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP status arrived, as when the connection failed; that case is left to
    // the error check below.
    if (status != 0 && status != 200)
        throw core::MessageFailure("could not download " + url.toString().toStdString() + ": status " +
                                   std::to_string(status));
    if (reply->error() != QNetworkReply::NoError)
        throw core::MessageFailure("could not download " + url.toString().toStdString() + ": " +
                                   reply->errorString().toStdString());
    co_return reply->readAll();
}

QCoro::Task<void> FontService::pendingLoadsDone()
{
    QPointer<FontService> self(this);
    co_await IdleAwaiter{this};
    // Failures stay recorded until their face is requested again, so each call also reports
    // earlier failures.
    if (!self || self->failures_.isEmpty())
        co_return;
    QStringList faces;
    for (auto failure = self->failures_.cbegin(); failure != self->failures_.cend(); ++failure)
        faces << failure.key().describe() + QStringLiteral(" (") + failure.value() + QLatin1Char(')');
    faces.sort();
    throw core::MessageFailure("Failed to load fonts: " + faces.join(QStringLiteral(", ")).toStdString());
}

} // namespace platform

#include "moc_fonts.cpp"
