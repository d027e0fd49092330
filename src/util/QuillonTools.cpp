#include "util/QuillonTools.h"

#include "util/UtilsClass.h"
#include "platform/audio/WaveOutDevices.h"
#include "platform/os/OsServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

#include <cstdio>

namespace QuillonTools {

namespace {
QMutex g_presenterMutex;
MessagePresenter g_presenter;

const char *typeName(TMsgDlgType t)
{
    switch (t) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return "Message";
    }
}
} // namespace

MessagePresenter SetMessagePresenter(MessagePresenter presenter)
{
    QMutexLocker lock(&g_presenterMutex);
    std::swap(g_presenter, presenter);
    return presenter;
}

int ResultOfButton(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrHelp;
    case mbClose: return mrClose;
    }
    return mrNone;
}

int DefaultResult(TMsgDlgButtons buttons)
{
    if (buttons & btn(mbOK))
        return mrOk;
    if (buttons & btn(mbYes))
        return mrYes;
    if (buttons & btn(mbRetry))
        return mrRetry;
    for (int b = mbYes; b <= mbClose; ++b)
        if (buttons & (1u << b))
            return ResultOfButton(static_cast<TMsgDlgBtn>(b));
    return mrNone;
}

int MessageDialog(const QString &text, const QString &caption, TMsgDlgType type, TMsgDlgButtons buttons,
                  QObject *owner)
{
    MessageRequest req;
    req.text = text;
    req.caption = caption;
    req.type = type;
    req.buttons = buttons;
    req.owner = owner;
    return MessageDialog(req);
}

int MessageDialog(const MessageRequest &req)
{
    MessagePresenter presenter;
    {
        QMutexLocker lock(&g_presenterMutex);
        presenter = g_presenter;
    }
    const QString &text = req.text;
    const QString &caption = req.caption;
    const TMsgDlgType type = req.type;
    if (presenter)
        return presenter(req);
    const QString line = QStringLiteral("%1%2: %3")
                             .arg(QString::fromLatin1(typeName(type)),
                                  caption.isEmpty() ? QString() : QStringLiteral(" (") + caption + QLatin1Char(')'),
                                  text);
    UtilsClass::LogMessageW(QStringLiteral("MessageDialog: ") + line);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    return req.defaultResult != 0 ? req.defaultResult : DefaultResult(req.buttons);
}

QString WaveMapperName()
{
    return QCoreApplication::translate("QuillonTools", "WAVE_MAPPER");
}

int WavDeviceNameToDeviceID(const QString &name)
{
    try {
        if (name == WaveMapperName() || name == QLatin1String("WAVE_MAPPER"))
            return -1;
        const QList<audio::WaveOutDevice> devices = audio::waveOutDevices();
        for (qsizetype i = 0; i < devices.size(); ++i)
            if (devices[i].name == name)
                return static_cast<int>(i);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("WavDeviceNameToDeviceID Exception: ") + QString::fromUtf8(e.what()));
    }
    return -1;
}

QString WavDeviceIDToDeviceName(int id)
{
    try {
        const QList<audio::WaveOutDevice> devices = audio::waveOutDevices();
        if (id >= 0 && id < devices.size())
            return devices[id].name;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("WavDeviceIDToDeviceName Exception: ") + QString::fromUtf8(e.what()));
    }
    return WaveMapperName();
}

int TestWaveDevice(const QString &name)
{
    const int id = WavDeviceNameToDeviceID(name);
    QString sink;
    if (id >= 0) {
        const QList<audio::WaveOutDevice> devices = audio::waveOutDevices();
        if (id < devices.size())
            sink = devices[id].sinkName;
    }
    return audio::testWaveOut(sink);
}

bool OpenDocument(const QString &pathOrUrl)
{
    QUrl url;
    if (pathOrUrl.startsWith(QLatin1Char('/'))) {
        url = QUrl::fromLocalFile(pathOrUrl);
    } else {
        url = QUrl(pathOrUrl, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                               scheme != QLatin1String("mailto"))) {
            UtilsClass::LogMessageW(QStringLiteral("OpenDocument: refused address ") + pathOrUrl);
            return false;
        }
    }
    return os::openUrl(url);
}

} // namespace QuillonTools
