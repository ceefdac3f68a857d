#include "engine/view_controller.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

namespace engine {

namespace {

// For start-up measurements: with DRAVIKS_REPORT_FIRST_FRAME set, the moment (steady clock,
// in nanoseconds) at which the first frame that holds App's root reached the screen goes to
// stderr as "draviks: first frame <ns>".
void reportFirstFrameOf(QQuickWindow& window)
{
    static bool reported = false;
    if (reported || qEnvironmentVariableIsEmpty("DRAVIKS_REPORT_FIRST_FRAME"))
        return;
    reported = true;
    auto synced = std::make_shared<std::atomic_bool>(false);
    auto done = std::make_shared<std::atomic_bool>(false);
    QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window, [synced] { *synced = true; }, Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [synced, done] {
            if (!*synced || done->exchange(true))
                return;
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::fprintf(stderr, "draviks: first frame %lld\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stderr);
        },
        Qt::DirectConnection);
}

} // namespace

ViewController::ViewController(AppFiles files, QObject* parent)
    : QObject(parent), files_(std::move(files)), qml_(std::make_unique<QQmlEngine>()), registrar_(messengers_.host())
{
    // App's QML modules live in its resources.
    qml_->addImportPath(QStringLiteral("qrc:/"));

    const QString& path = files_.library;
    library_.setFileName(path);
    if (!library_.load()) {
        std::fprintf(stderr, "draviks: cannot load %s: %s\n", qPrintable(path), qPrintable(library_.errorString()));
        return;
    }
    entry_ = reinterpret_cast<AppEntryFunction>(library_.resolve(kAppEntrySymbol));
    if (!entry_) {
        std::fprintf(stderr, "draviks: %s has no entry function %s: %s\n", qPrintable(path), kAppEntrySymbol,
                     qPrintable(library_.errorString()));
    }
}

ViewController::~ViewController()
{
    // App's items and objects go before the engine they were made with.
    delete root_.data();
    qml_.reset();
}

void ViewController::installInto(QQuickWindow& window)
{
    window_ = &window;
    // Everything drawn under one clip: Qt Quick draws a clipped list's cards through GL
    // pipelines of their own, and the same kinds of item drawn outside any clip (a bar, a
    // tooltip) needed each a second one, about 0.7 MB apiece in Mesa's software rasteriser.
    window.contentItem()->setClip(true);
    placeRoot();
    if (!entry_)
        return;
    QTimer::singleShot(0, this, [this] { entry_(this); });
}

QQmlEngine& ViewController::qmlEngine() { return *qml_; }

QString ViewController::dataDir() const { return files_.dataDir; }

void ViewController::showRoot(QQuickItem* root)
{
    if (root_ && root_ != root)
        root_->deleteLater();
    root_ = root;
    placeRoot();
}

void ViewController::placeRoot()
{
    if (!window_ || !root_)
        return;
    QQuickItem* content = window_->contentItem();
    root_->setParentItem(content);
    root_->setParent(content);
    const auto fit = [root = root_, content] {
        if (root)
            root->setSize(content->size());
    };
    fit();
    connect(content, &QQuickItem::widthChanged, root_, fit);
    connect(content, &QQuickItem::heightChanged, root_, fit);
    reportFirstFrameOf(*window_);
}

} // namespace engine

#include "engine/moc_view_controller.cpp"
