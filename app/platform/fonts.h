#pragma once

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <coroutine>
#include <functional>
#include <vector>

namespace platform {

// One face of a font family: "Manrope" at weight 600, upright.
struct FontFace {
    QString family;
    int weight = 400;

    // The file name of the face without extension, e.g. "Manrope-600" or
    // "MaterialSymbolsOutlined-400", in the shipped folder, the cache and the font service.
    QString fileStem() const;
    QString describe() const;
    bool operator==(const FontFace&) const = default;
};

size_t qHash(const FontFace& face, size_t seed = 0);

// Serves font faces to the application's font database: from the copy shipped with the
// bundle, else from the cache in the application-support folder, else downloaded from the
// font service into that cache.
class FontService : public QObject {
    Q_OBJECT
public:
    // Gives the application-support folder; the default asks the AppSupportDir facade.
    using SupportDirProvider = std::function<QCoro::Task<QString>()>;

    FontService(QString shippedDir, SupportDirProvider supportDir = appSupportDir(),
                QUrl serviceUrl = defaultServiceUrl(), QObject* parent = nullptr);
    ~FontService() override;

    // Starts loading a face, unless it is loaded or already loading.
    void request(const FontFace& face);
    // Completes once no load is pending; raises core::MessageFailure when any requested
    // face could not be loaded.
    QCoro::Task<void> pendingLoadsDone();

    bool isLoaded(const FontFace& face) const { return loaded_.contains(face); }

    static SupportDirProvider appSupportDir();
    static QUrl defaultServiceUrl();

    // Downloads larger than this are refused.
    static constexpr qint64 kMaxFontBytes = 16 * 1024 * 1024;

private:
    struct IdleAwaiter;
    void resumeIdleWaiters();

    QCoro::Task<void> load(FontFace face);
    QCoro::Task<QByteArray> download(const FontFace& face);
    QUrl downloadUrl(const FontFace& face) const;

    QString shippedDir_;
    SupportDirProvider supportDir_;
    QUrl serviceUrl_;
    QNetworkAccessManager network_;
    QSet<FontFace> loaded_;
    QSet<FontFace> loading_;
    QHash<FontFace, QString> failures_;
    std::vector<std::coroutine_handle<>> idleWaiters_;
};

} // namespace platform
