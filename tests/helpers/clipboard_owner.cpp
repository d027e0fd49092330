// Another program that copies: puts data on the CLIPBOARD selection of the X server and
// serves it until another program takes the clipboard or it is ended.
//   clipboard_owner [--secret] [--image] [--files] [--burst N] [--primary | --on-ctrl-c] TEXT-FILE
// --burst N puts N texts ("<text> 1" … "<text> N") 5 ms apart, the last one staying.
// --primary puts the text on the PRIMARY selection instead (text selected in this program).
// --on-ctrl-c shows a window with the keyboard focus that copies the text when Ctrl+C is
//   pressed in it, and counts the copies on standard output ("copied N").

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QRasterWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>

namespace {

// A window that copies its text on Ctrl+C, as an editor with a selection does.
class CopyingWindow : public QRasterWindow {
public:
    std::function<void()> onCopy;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_C && e->modifiers() == Qt::ControlModifier)
            onCopy();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool secret = args.removeAll(QStringLiteral("--secret")) > 0;
    const bool image = args.removeAll(QStringLiteral("--image")) > 0;
    const bool files = args.removeAll(QStringLiteral("--files")) > 0;
    const bool primary = args.removeAll(QStringLiteral("--primary")) > 0;
    const bool onCtrlC = args.removeAll(QStringLiteral("--on-ctrl-c")) > 0;
    int burst = 1;
    if (const qsizetype i = args.indexOf(QStringLiteral("--burst")); i >= 0 && i + 1 < args.size()) {
        burst = args[i + 1].toInt();
        args.remove(i, 2);
    }
    QString text;
    if (!args.isEmpty()) {
        QFile f(args.first());
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args.first()));
            return 2;
        }
        text = QString::fromUtf8(f.readAll());
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto put = [&](const QString &t) {
        auto *data = new QMimeData;
        if (image) {
            QImage pixels(16, 16, QImage::Format_RGB32);
            pixels.fill(Qt::red);
            data->setImageData(pixels);
        } else if (files) {
            data->setUrls({QUrl::fromLocalFile(QStringLiteral("/etc/hostname")), QUrl::fromLocalFile(QStringLiteral("/etc/hosts"))});
        } else {
            data->setText(t);
        }
        if (secret)
            data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
        clipboard->setMimeData(data, primary ? QClipboard::Selection : QClipboard::Clipboard);
    };
    if (onCtrlC) {
        auto *window = new CopyingWindow;
        int copies = 0;
        window->onCopy = [&] {
            put(text);
            std::printf("copied %d\n", ++copies);
            std::fflush(stdout);
        };
        window->resize(200, 100);
        window->show();
        window->requestActivate();
        QTimer focus;
        QObject::connect(&focus, &QTimer::timeout, [&] {
            if (!window->isActive()) {
                window->requestActivate();
                return;
            }
            focus.stop();
            std::printf("ready\n");
            std::fflush(stdout);
        });
        focus.start(20);
        return app.exec();
    }
    int n = 0;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        ++n;
        put(burst > 1 ? text + QStringLiteral(" %1").arg(n) : text);
        if (n >= burst) {
            step.stop();
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    step.start(5);
    // Served until another program owns the clipboard.
    QObject::connect(clipboard, &QClipboard::changed, [&](QClipboard::Mode mode) {
        const QClipboard::Mode mine = primary ? QClipboard::Selection : QClipboard::Clipboard;
        if (mode == mine && n >= burst && !(primary ? clipboard->ownsSelection() : clipboard->ownsClipboard()))
            app.quit();
    });
    return app.exec();
}
