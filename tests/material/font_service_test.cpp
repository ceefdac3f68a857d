// The font service: a face from the shipped folder, from the cache, downloaded from a font
// service on 127.0.0.1 into the cache, and the failures that the wait reports.
#include "platform/fonts.h"

#include "failure/failure.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

#include "full_disk.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::FontFace;
using platform::FontService;

// Reads a file from the test font folder. If the file cannot be opened, the current test fails
// with the file's name and the function returns an empty array rather than stopping.
QByteArray shippedFile(const QString& name)
{
    QFile file(QDir(QStringLiteral(DRAVIKS_TEST_FONT_DIR)).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Turns a fixed path into the support-folder provider the service takes: a coroutine that finishes
// at once with that path. The lambda captures the path by value, so it does not depend on the
// caller's argument.
FontService::SupportDirProvider folder(QString path)
{
    return [path]() -> QCoro::Task<QString> { co_return path; };
}

// A font service on 127.0.0.1 that serves the given files by path.
class FontServer {
public:
    explicit FontServer(std::map<std::string, QByteArray> files) : files_(std::move(files))
    {
        // One route matches every path. A path found in the map is served with the stored bytes,
        // and any other path answers 404. Every request is counted, hits and misses alike, and
        // that count is what the tests compare.
        server_.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            ++requests_;
            const auto file = files_.find(request.path);
            if (file == files_.end()) {
                response.status = 404;
                return;
            }
            response.set_content(file->second.toStdString(), "font/ttf");
        });
        // Binding to a free port on the loopback address before listening lets url() report the
        // real port. It also means tests never compete for one fixed port.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks, so it runs on its own thread. The loop below spins until the
        // server runs, so a service built right after construction never finds it closed.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    // stop() makes listen_after_bind return, and join waits for that. The handler captures this,
    // so the thread has to end before the members are destroyed.
    ~FontServer()
    {
        server_.stop();
        thread_.join();
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/fonts").arg(port_)); }
    int requests() const { return requests_; }

private:
    std::map<std::string, QByteArray> files_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // This is atomic because the handler counts on the server thread while the test reads the
    // count on the main thread.
    std::atomic<int> requests_{0};
};

// Runs the wait and gives the failure text, empty when it succeeded. (QCoro::waitFor never
// returns from a task that raises.)
std::string waitForLoads(FontService& service)
{
    std::string failure;
    bool done = false;
    // The coroutine catches the failure itself and always sets done. qWaitFor keeps the event loop
    // turning until then, and task keeps the coroutine alive meanwhile. If the wait is not over
    // within 10 seconds, the test fails and the failure text set so far is returned.
    auto wait = [&]() -> QCoro::Task<void> {
        try {
            co_await service.pendingLoadsDone();
        } catch (const core::Failure& error) {
            failure = error.what();
        }
        done = true;
    };
    auto task = wait();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    return failure;
}

TEST(FontService, LoadsTheShippedCopyFirst)
{
    // The server has no files, so any download would be a counted miss. Both faces come from the
    // shipped folder, which the zero request count and the registered family confirm.
    FontServer server({});
    FontService service(QStringLiteral(DRAVIKS_TEST_FONT_DIR), folder({}), server.url());
    const FontFace faces[] = {{QStringLiteral("Manrope"), 600}, {QStringLiteral("Material Symbols Outlined"), 400}};
    for (const FontFace& face : faces)
        service.request(face);
    EXPECT_EQ(waitForLoads(service), "");
    for (const FontFace& face : faces)
        EXPECT_TRUE(service.isLoaded(face)) << face.describe().toStdString();
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Material Symbols Outlined")));
}

TEST(FontService, LoadsACachedCopy)
{
    // A shipped copy is placed at fonts/Prata-400.ttf under the support folder. The service has no
    // shipped folder, so only the cache can give it the face.
    QTemporaryDir support;
    QDir(support.path()).mkpath(QStringLiteral("fonts"));
    QFile cached(QDir(support.path()).filePath(QStringLiteral("fonts/Prata-400.ttf")));
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    cached.write(shippedFile(QStringLiteral("Prata-400.ttf")));
    cached.close();

    FontServer server({});
    FontService service(QString(), folder(support.path()), server.url());
    service.request({QStringLiteral("Prata"), 400});
    EXPECT_EQ(waitForLoads(service), "");
    EXPECT_TRUE(service.isLoaded({QStringLiteral("Prata"), 400}));
    EXPECT_EQ(server.requests(), 0);
}

TEST(FontService, DownloadsAMissingFaceIntoTheCache)
{
    QTemporaryDir support;
    const QByteArray manrope = shippedFile(QStringLiteral("Manrope-700.ttf"));
    FontServer server({{"/fonts/Manrope-700.ttf", manrope}});
    FontService service(QString(), folder(support.path()), server.url());
    service.request({QStringLiteral("Manrope"), 700});
    // Two requests for the same face still make only one download, so the server counts 1.
    service.request({QStringLiteral("Manrope"), 700}); // one load per face
    EXPECT_EQ(waitForLoads(service), "");
    EXPECT_TRUE(service.isLoaded({QStringLiteral("Manrope"), 700}));
    EXPECT_EQ(server.requests(), 1);

    QFile cached(QDir(support.path()).filePath(QStringLiteral("fonts/Manrope-700.ttf")));
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), manrope);

    // A second run finds it in the cache.
    FontService again(QString(), folder(support.path()), server.url());
    again.request({QStringLiteral("Manrope"), 700});
    EXPECT_EQ(waitForLoads(again), "");
    EXPECT_EQ(server.requests(), 1);
}

// The support folder sits on a 64 KiB filesystem. The face still loads and the wait reports no
// failure, but the fonts folder ends up empty rather than holding a partial file. The test is
// skipped where that filesystem cannot be made.
TEST(FontService, ACacheOnAFullDiskKeepsNoPartOfTheFace)
{
    QTemporaryDir support;
    const testsupport::SmallFilesystem disk(QFile::encodeName(support.path()).toStdString(), 64 * 1024);
    if (!disk.unavailable().empty())
        GTEST_SKIP() << disk.unavailable();
    ASSERT_TRUE(QDir(support.path()).mkpath(QStringLiteral("fonts")));
    disk.fill(0);
    const QByteArray manrope = shippedFile(QStringLiteral("Manrope-700.ttf"));
    FontServer server({{"/fonts/Manrope-700.ttf", manrope}});

    FontService service(QString(), folder(support.path()), server.url());
    service.request({QStringLiteral("Manrope"), 700});
    EXPECT_EQ(waitForLoads(service), "");
    EXPECT_TRUE(service.isLoaded({QStringLiteral("Manrope"), 700}));
    EXPECT_EQ(QDir(QDir(support.path()).filePath(QStringLiteral("fonts"))).entryList(QDir::Files), QStringList());
}

TEST(FontService, TheWaitFailsForFacesThatCouldNotBeLoaded)
{
    QTemporaryDir support;
    // Prata is answered with a body that is not a font, and Manrope 300 is not served, so it gets
    // 404. One failure text has to name both faces.
    FontServer server({{"/fonts/Prata-400.ttf", QByteArray("<html>not a font</html>")}});
    FontService service(QString(), folder(support.path()), server.url());
    service.request({QStringLiteral("Prata"), 400});
    service.request({QStringLiteral("Manrope"), 300});
    const std::string failure = waitForLoads(service);
    EXPECT_NE(failure.find("Exception: Failed to load fonts: "), std::string::npos) << failure;
    EXPECT_NE(failure.find("Manrope 300"), std::string::npos) << failure;
    EXPECT_NE(failure.find("status 404"), std::string::npos) << failure;
    EXPECT_NE(failure.find("Prata 400"), std::string::npos) << failure;
    EXPECT_FALSE(service.isLoaded({QStringLiteral("Prata"), 400}));
    // Nothing that is not a font reaches the cache.
    EXPECT_FALSE(QFile::exists(QDir(support.path()).filePath(QStringLiteral("fonts/Prata-400.ttf"))));
}

TEST(FontService, RefusesPlainHttpToOtherHosts)
{
    QTemporaryDir support;
    // No server is started here. The refused URL shows how a download address is formed: the base
    // URL, then /Family-weight.ttf.
    FontService service(QString(), folder(support.path()), QUrl(QStringLiteral("http://fonts.example.com")));
    service.request({QStringLiteral("Prata"), 400});
    const std::string failure = waitForLoads(service);
    EXPECT_NE(failure.find("refusing to download fonts from http://fonts.example.com/Prata-400.ttf"), std::string::npos)
        << failure;
}

} // namespace
