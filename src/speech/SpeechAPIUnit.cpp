#include "speech/SpeechAPIUnit.h"

#include "settings/PreferenceUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/MyRegExprUnit.h"
#include "text/TTSFilter.h"
#include "util/FileUtils.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/os/TextCodec.h"

#include <algorithm>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

std::function<qint64(const QString &)> TSpeechAPI::FreeSpaceProbe = [](const QString &path) {
    return TFileUtils::DiskFreeBytes(path);
};


// ---- TTTSStreamObject -----------------------------------------------------------

TTTSStreamObject::TTTSStreamObject(std::unique_ptr<QIODevice> source, bool isFile, const TVoiceEntry *voice)
    : Voice(voice), m_source(std::move(source)), m_isFile(isFile)
{
    UtilsClass::LogMessageW(QStringLiteral("%1 %2").arg(BufferSize).arg(kLookaheadSize));
    if (m_isFile) {
        ReadByteOrderMark();
    } else {
        AnsiText = false;
        m_encoding = Encoding::Utf16LE;
        m_decoder = QStringDecoder(QStringDecoder::Utf16LE);
    }
}

TTTSStreamObject::~TTTSStreamObject() { UtilsClass::LogMessage("Entered TTSFileStream.Destroy"); }

void TTTSStreamObject::ReadByteOrderMark()
{
    const qint64 remaining = m_source->size() - m_source->pos();
    const QByteArray head = m_source->peek(3);
    AnsiText = false;
    if (remaining >= 2 && head.startsWith("\xFF\xFE")) {
        m_source->read(2);
        m_encoding = Encoding::Utf16LE;
    } else if (remaining >= 2 && head.startsWith("\xFE\xFF")) {
        m_source->read(2);
        m_encoding = Encoding::Utf16BE;
    } else if (remaining >= 3 && head.startsWith("\xEF\xBB\xBF")) {
        m_source->read(3);
        m_encoding = Encoding::Utf8;
    } else {
        AnsiText = true;
        chooseDecoder();
    }
    switch (m_encoding) {
    case Encoding::Utf16LE: m_decoder = QStringDecoder(QStringDecoder::Utf16LE); break;
    case Encoding::Utf16BE: m_decoder = QStringDecoder(QStringDecoder::Utf16BE); break;
    case Encoding::Utf8: m_utf8 = os::Utf8Decoder(); break;
    case Encoding::Cp1252: break;
    }
    m_pending.clear();
    m_sourceDone = false;
    EndOfStream = false;
    m_sentence.reset();
}

// 8-bit text is UTF-8 when all of it is valid UTF-8, else Windows-1252: one
// pass over the rest of the file decides, holding a small piece at a time.
void TTTSStreamObject::chooseDecoder()
{
    const qint64 start = m_source->pos();
    os::Utf8Decoder probe;
    for (;;) {
        const QByteArray piece = m_source->read(1 << 16);
        if (piece.isEmpty())
            break;
        probe(piece);
    }
    probe.finish();
    m_source->seek(start);
    m_encoding = probe.Utf8Like() ? Encoding::Utf8 : Encoding::Cp1252;
}

QString TTTSStreamObject::readChars(int count)
{
    while (m_pending.size() < count && !m_sourceDone) {
        const QByteArray bytes = m_source->read(16384);
        if (bytes.isEmpty()) {
            auto *file = qobject_cast<QFileDevice *>(m_source.get());
            if (file && file->error() != QFileDevice::NoError)
                throw Exception(QStringLiteral("File stream read error:") + file->errorString());
            if (m_encoding == Encoding::Utf8)
                m_pending += m_utf8.finish();
            m_sourceDone = true;
            break;
        }
        const qsizetype from = m_pending.size();
        if (m_encoding == Encoding::Cp1252)
            m_pending += os::fromWindows1252(bytes);
        else if (m_encoding == Encoding::Utf8)
            m_pending += m_utf8(bytes); // keeps split sequences for the next piece
        else
            m_pending += m_decoder(bytes);
        // A NUL in a text file is a blank: nothing after it may be lost.
        std::replace(m_pending.begin() + from, m_pending.end(), QChar(u'\0'), QChar(u' '));
    }
    qsizetype take = std::min<qsizetype>(count, m_pending.size());
    // Never part a surrogate pair.
    if (take > 0 && take < m_pending.size() && m_pending[take - 1].isHighSurrogate())
        --take;
    const QString out = m_pending.left(take);
    m_pending.remove(0, take);
    return out;
}

void TTTSStreamObject::recordLength(int n)
{
    if (FirstBufferLength == -1)
        FirstBufferLength = n;
    else
        LastBufferLength = n;
}

int TTTSStreamObject::ReadTTSBuf_2(QString &text)
{
    const int n = readBuffer(text);
    if (Transcript && n > 0)
        *Transcript += text;
    return n;
}

int TTTSStreamObject::readBuffer(QString &text)
{
    try {
        text.clear();
        if (EndOfStream)
            return 0;
        if (LookaheadUsed < LookaheadLength)
            text = Lookahead.mid(LookaheadUsed, LookaheadLength - LookaheadUsed);
        Lookahead.clear();
        LookaheadLength = LookaheadUsed = 0;
        if (text.size() < BufferSize)
            text += readChars(BufferSize - static_cast<int>(text.size()));
        // Short only at the end of the source (a surrogate pair held back for
        // the next buffer does not end it).
        if (text.size() < BufferSize && m_sourceDone && m_pending.isEmpty()) {
            recordLength(static_cast<int>(text.size()));
            UtilsClass::LogMessage("ReachedEOF(1)");
            EndOfStream = true;
            return static_cast<int>(text.size());
        }
        Lookahead = readChars(kLookaheadSize);
        LookaheadLength = static_cast<int>(Lookahead.size());
        LookaheadUsed = 0;
        if (LookaheadLength == 0) {
            EndOfStream = true;
            recordLength(static_cast<int>(text.size()));
            return static_cast<int>(text.size());
        }

        int cut = -1;
        // The terminators and the expression of one and the same language.
        const TPreferences *prefs = TPreferences::Instance();
        const int language = Voice && Voice->Engine ? Voice->Engine->Language : 1033;
        QString terminators = QStringLiteral(".?!;");
        QString expression;
        if (prefs) {
            terminators = AnsiText ? prefs->Switches.SentenceTerminators : prefs->SentenceTerminatorsFor(language);
            expression = AnsiText ? prefs->EndSentenceExpression() : prefs->EndSentenceExpressionW(language);
        }
        if (!expression.isEmpty()) {
            if (!m_sentence) {
                m_sentence = std::make_unique<TMyRegExpr>(AnsiText ? -1 : -2);
                m_sentence->SetModifier('S', false);
                m_sentence->SetModifier('M', true);
            }
            m_sentence->SetExpression(expression);
            if (m_sentence->Exec(Lookahead)) {
                const QString match = m_sentence->Match(0);
                bool found = false;
                for (QChar t : terminators) {
                    const qsizetype p = match.indexOf(t);
                    if (p >= 0) {
                        cut = m_sentence->MatchPos(0) + static_cast<int>(p);
                        found = true;
                        break;
                    }
                }
                if (!found && !terminators.isEmpty())
                    throw Exception(QStringLiteral("End of Sentence string <") + match +
                                    QStringLiteral("> does not contain a valid SentenceTerminator <") + terminators +
                                    u'>');
            }
        }
        if (LookaheadLength < kLookaheadSize) {
            cut = LookaheadLength;
            EndOfStream = true;
        }
        if (cut == -1) {
            qsizetype smallest = -1;
            for (QChar t : terminators) {
                const qsizetype p = Lookahead.indexOf(t);
                if (p >= 0 && (smallest < 0 || p < smallest))
                    smallest = p;
            }
            if (smallest >= 0 && smallest + 1 < 5000)
                cut = static_cast<int>(smallest + 1);
        }
        qsizetype lt = 0;
        bool ltFound = false;
        if (cut == -1 && Lookahead.contains(u'>')) {
            const qsizetype g = Lookahead.indexOf(u'>') + 1;
            lt = Lookahead.indexOf(u'<') + 1;
            ltFound = lt > 0;
            if (lt == 0 || g < lt)
                cut = static_cast<int>(g + 1);
        }
        if (cut == -1 && ltFound) {
            const qsizetype blank = Lookahead.indexOf(u' ') + 1;
            cut = static_cast<int>(blank > lt ? lt - 1 : blank);
        }
        if (cut >= 1) {
            cut = std::min(cut, LookaheadLength);
            text += Lookahead.left(cut);
            LookaheadUsed = cut;
        } else {
            LookaheadUsed = 0;
        }
        recordLength(static_cast<int>(text.size()));
        UtilsClass::LogMessageW(QStringLiteral("Buffer Size: ") + QString::number(text.size()));
        return static_cast<int>(text.size());
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("ReadTTSBuf_2 Exception: ") + ExceptionText(e));
        throw;
    }
}

// ---- TSpeechAPI -------------------------------------------------------------------

TSpeechAPI::TSpeechAPI(QObject *owner) : QObject(owner)
{
    UtilsClass::LogMessage("Entered TSpeechAPI Create");
    FinishTimer = new QTimer(this);
    FinishTimer->setInterval(500);
    FinishTimer->setSingleShot(true);
    connect(FinishTimer, &QTimer::timeout, this, [this] {
        FinishTimer->stop();
        if (OnTTSFinished)
            OnTTSFinished(this);
    });
}

void TSpeechAPI::startFinishTimer()
{
    // The speakers get half a second to play out what they hold; a file is complete once its
    // stream is closed, and a batch of files would otherwise wait that long for each one.
    FinishTimer->setInterval(WritesFile() ? 0 : 500);
    FinishTimer->start();
}

TSpeechAPI::~TSpeechAPI() { UtilsClass::LogMessage("Entered TSpeechAPI Destroy"); }

void TSpeechAPI::SetActive(bool active)
{
    Active = active;
    if (active) {
        ResetRequested = false;
        ErrorCode = 0;
    }
    const TPreferences *prefs = TPreferences::Instance();
    if (prefs && prefs->Switches.BoostProcessingPriority) {
        if (active) {
            UtilsClass::LogMessage("Setting processing priority to above-normal");
            UtilsClass::SetProcessPriority(0x8000, true);
        } else {
            UtilsClass::LogMessage("Setting processing priority to normal");
            UtilsClass::SetProcessPriority(0x20, true);
        }
    }
}

void TSpeechAPI::soundCardCheck(const QString &adapter)
{
    TPreferences *prefs = TPreferences::Instance();
    const QString device = prefs ? prefs->TTS_AudioDeviceName() : QuillonTools::WaveMapperName();
    UtilsClass::LogMessageW(adapter + QStringLiteral(": Sound Card Check, device: ") + device);
    const int rc = QuillonTools::TestWaveDevice(device);
    if (rc == 1) {
        UtilsClass::LogMessage("Detected Sound Card Busy");
        throw Exception(QCoreApplication::translate("TSpeechAPI", "Sound card is busy.  Wait and try again."));
    }
    if (rc != 0 && (!prefs || prefs->TTS_SoundCardCheckErr())) {
        QuillonTools::MessageRequest req;
        req.caption = QCoreApplication::translate("TSpeechAPI", "Sound Card Error Detected");
        req.text = QCoreApplication::translate(
            "TSpeechAPI",
            "Lectavox was unable to verify access to your sound card. This may mean a configuration problem, or a "
            "sound card that does not support some commands.\n\nChoose Proceed to continue; if problems follow, "
            "please contact support.\n\nTick the box below to stop this message when Lectavox otherwise works.");
        req.type = QuillonTools::mtWarning;
        req.buttons = QuillonTools::btn(QuillonTools::mbOK) | QuillonTools::btn(QuillonTools::mbCancel);
        req.buttonCaptions = {QCoreApplication::translate("TSpeechAPI", "Proceed"),
                              QCoreApplication::translate("TSpeechAPI", "Cancel")};
        req.defaultResult = QuillonTools::mrCancel;
        req.checkBox = QCoreApplication::translate("TSpeechAPI", "Disable Sound Card Check in the Future");
        bool disable = false;
        req.checkBoxValue = &disable;
        const int result = QuillonTools::MessageDialog(req);
        if (prefs)
            prefs->SetTTS_SoundCardCheckErr(!disable);
        if (result != QuillonTools::mrOk)
            throw ETTSCancelException();
    }
    UtilsClass::LogMessage("Sound Card Check Complete");
}

int TSpeechAPI::WavDeviceNameToDeviceID(const QString &name) { return QuillonTools::WavDeviceNameToDeviceID(name); }

void TSpeechAPI::Activate(TVoiceEntry *)
{
    const TPreferences *prefs = TPreferences::Instance();
    SetAudioDevice(prefs ? WavDeviceNameToDeviceID(prefs->TTS_AudioDeviceName()) : -1);
    FinishedSignalled = ResetRequested = EngineFinished = false;
    m_finishPending = false;
    ErrorCode = 0;
    OutputFileName.clear();
}

void TSpeechAPI::Play(const QString &, TVoiceEntry *)
{
    UtilsClass::LogMessage("Entered TSpeechAPI Play");
    SetActive(false);
    TextLength = CompletedBuffersLength = LastEnginePosition = 0;
    BufferLengths.clear();
}

void TSpeechAPI::PlayText(const QString &) { FinishedSignalled = false; }

bool TSpeechAPI::PlayStream(const QString &fileName, TVoiceEntry *voice, int startOffset)
{
    UtilsClass::LogMessage("Entered TSpeechAPI PlayStream");
    try {
        auto file = std::make_unique<QFile>(fileName);
        if (!file->open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file->errorString()));
        return PlayStream(std::move(file), voice, startOffset);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("PlayStream Exception: ") + ExceptionText(e));
        QuillonTools::MessageDialog(QCoreApplication::translate("TSpeechAPI", "PlayStream Exception: ") + ExceptionText(e),
                                    QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
        return false;
    }
}

bool TSpeechAPI::openStream(std::unique_ptr<QIODevice> stream, TVoiceEntry *voice, int startOffset, bool spoken,
                            QString &firstBuffer)
{
    const bool isFile = qobject_cast<QFile *>(stream.get()) != nullptr;
    const qint64 size = stream->size();
    StreamObject = std::make_unique<TTTSStreamObject>(std::move(stream), isFile, voice);
    StreamObject->Transcript = StreamTranscript;
    UtilsClass::LogMessageW(QStringLiteral("FileSize: ") + QString::number(size));
    // Spoken text from memory, and AT&T voices, go in small buffers.
    if (spoken && (!isFile || (voice && voice->Engine && voice->Engine->Vendor == QLatin1String("AT&T Labs"))))
        StreamObject->BufferSize = 1024;
    if (startOffset > 0) {
        StreamObject->Source()->seek(startOffset);
        if (isFile)
            StreamObject->ReadByteOrderMark();
    }
    BuffersStarted = BuffersFinished = 0;
    EngineFinished = false;
    TextLength = static_cast<int>(size / 2);
    if (StreamObject->ReadTTSBuf_2(firstBuffer) <= 0)
        return false;
    BuffersStarted = 1;
    BufferLengths.append(static_cast<int>(firstBuffer.size()));
    StreamCharacters = static_cast<int>(firstBuffer.size());
    if (OnStreamBuffer)
        OnStreamBuffer(0, firstBuffer);
    return true;
}

bool TSpeechAPI::PlayStream(std::unique_ptr<QIODevice> stream, TVoiceEntry *voice, int startOffset)
{
    UtilsClass::LogMessage("Entered TSpeechAPI PlayStream");
    TextLength = CompletedBuffersLength = LastEnginePosition = 0;
    BufferLengths.clear();
    FinishedSignalled = false;
    try {
        Activate(voice);
        QString buffer;
        if (openStream(std::move(stream), voice, startOffset, true, buffer)) {
            PlayText(buffer);
            return true;
        }
        freeStreamObject();
        return false;
    } catch (const EOleSysError &e) {
        freeStreamObject();
        UtilsClass::LogException(this, QStringLiteral("SpeechAPI PlayStream"), e);
        QuillonTools::MessageDialog(e.Message(), QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
        return false;
    } catch (const std::exception &e) {
        freeStreamObject();
        if (!dynamic_cast<const ETTSCancelException *>(&e))
            QuillonTools::MessageDialog(QCoreApplication::translate("TSpeechAPI", "PlayStream Exception: ") + ExceptionText(e),
                                        QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
        return false;
    }
}

void TSpeechAPI::PlayToFileInit(TVoiceEntry *, const QString &fileName)
{
    UtilsClass::LogMessage("Entered TSpeechAPI PlayToFileInit");
    const TPreferences *prefs = TPreferences::Instance();
    SetAudioDevice(prefs ? WavDeviceNameToDeviceID(prefs->TTS_AudioDeviceName()) : -1);
    TextLength = CompletedBuffersLength = LastEnginePosition = 0;
    FinishedSignalled = ResetRequested = EngineFinished = false;
    m_finishPending = false;
    ErrorCode = 0;
    BufferLengths.clear();
    OutputFileName = fileName;
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const QString dir = slash > 0 ? fileName.left(slash) : (slash == 0 ? QStringLiteral("/") : QString());
    if (dir.trimmed().isEmpty())
        throw Exception(QCoreApplication::translate("TSpeechAPI", "Output Directory must be specified"));
    if (!QFileInfo(dir).isDir())
        throw Exception(QCoreApplication::translate("TSpeechAPI", "Output Directory %1 is not valid").arg(dir));
}

void TSpeechAPI::PlayToFile(TVoiceEntry *, const QString &text)
{
    try {
        if (text.trimmed().isEmpty())
            throw EEmptyFileException(QCoreApplication::translate("TSpeechAPI", "Text string is empty or blank"));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSpeechAPI PlayToFile: ") + ExceptionText(e));
        SetActive(false);
        throw;
    }
    FinishedSignalled = false;
}

int TSpeechAPI::FileRunRate(const TVoiceEntry *) const { return 22050; }

void TSpeechAPI::PlayStreamToFile(TVoiceEntry *voice, const QString &fileName, int startOffset)
{
    UtilsClass::LogMessage("Entered TSpeechAPI PlayStreamToFile");
    try {
        auto file = std::make_unique<QFile>(fileName);
        if (!file->open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file->errorString()));
        PlayStreamToFile(voice, std::move(file), startOffset);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("PlayStream Exception: ") + ExceptionText(e));
        throw;
    }
}

void TSpeechAPI::PlayStreamToFile(TVoiceEntry *voice, std::unique_ptr<QIODevice> stream, int startOffset)
{
    UtilsClass::LogMessage("Entered TSpeechAPI PlayStreamToFile");
    TextLength = CompletedBuffersLength = LastEnginePosition = 0;
    BufferLengths.clear();
    FinishedSignalled = false;
    try {
        QString buffer;
        // A stream that gives no text (nothing after its byte-order mark, or an offset at its end)
        // would start a run that never ends.
        if (!openStream(std::move(stream), voice, startOffset, false, buffer))
            throw EEmptyFileException(QCoreApplication::translate("TSpeechAPI", "Text string is empty or blank"));
        PlayToFile(voice, buffer);
        UtilsClass::LogMessageW(QStringLiteral("StreamBuffersStarted: [%1]").arg(BuffersStarted));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("PlayStreamToFile: ") + ExceptionText(e));
        freeStreamObject();
        throw;
    }
}

void TSpeechAPI::AudioReset()
{
    UtilsClass::LogMessage("Entered TSpeechAPI AudioReset");
    ResetRequested = true;
}

void TSpeechAPI::checkDiskSpace()
{
    if (OutputFileName.trimmed().isEmpty())
        return;
    const qint64 free = FreeSpaceProbe(OutputFileName);
    if (free < 0) {
        UtilsClass::LogMessageW(QStringLiteral("Free disk space of %1 is unknown").arg(OutputFileName));
        return;
    }
    if (free < kMinFreeSpace) {
        ErrorCode = 2;
        throw EDiskFull(QStringLiteral("Disk Free space is less than 10MB"));
    }
}

bool TSpeechAPI::feedNextBuffer()
{
    try {
        checkDiskSpace();
        QString buffer;
        if (!StreamObject || StreamObject->ReadTTSBuf_2(buffer) == 0)
            return false;
        ++BuffersStarted;
        BufferLengths.append(static_cast<int>(buffer.size()));
        if (OnStreamBuffer)
            OnStreamBuffer(StreamCharacters, buffer);
        StreamCharacters += static_cast<int>(buffer.size());
        PlayText(buffer);
        UtilsClass::LogMessageW(QStringLiteral("StreamBuffersStarted: [%1]").arg(BuffersStarted));
        return true;
    } catch (const EOleSysError &e) {
        ErrorCode = e.ErrorCode();
        if (static_cast<uint32_t>(e.ErrorCode()) == 0x80045042u)
            UtilsClass::LogMessageW(QStringLiteral("The xml parser failed due to bad syntax."));
        else if (static_cast<uint32_t>(e.ErrorCode()) == 0x80045043u)
            UtilsClass::LogMessageW(QStringLiteral(
                "The xml parser failed to load a required resource (e.g., voice, phoneconverter, etc.)."));
        else
            UtilsClass::LogMessageW(e.Message());
        return false;
    } catch (const std::exception &e) {
        if (ErrorCode == 0)
            ErrorCode = 3;
        UtilsClass::LogMessageW(ExceptionText(e));
        return false;
    }
}

void TSpeechAPI::freeStreamObject()
{
    try {
        StreamObject.reset();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("StreamObject Free Exception: ") + ExceptionText(e));
    }
}

void TSpeechAPI::BufferFinishedHandler()
{
    UtilsClass::LogMessage("Entered TSpeechAPI BufferFinishedHandler");
    if (StreamObject && !ResetRequested) {
        ++BuffersFinished;
        UtilsClass::LogMessageW(QStringLiteral("StreamBufferFinished: [%1]").arg(BuffersFinished));
        if (!feedNextBuffer())
            EngineFinished = true;
    }
    if (EngineFinished) {
        freeStreamObject();
        if (!FinishedSignalled) {
            FinishedSignalled = true;
            if (OnTTSFinished && !ResetRequested)
                startFinishTimer();
        }
    }
}

void TSpeechAPI::TTSFinishedHandler()
{
    UtilsClass::LogMessage("Entered TSpeechAPI TTSFinishedHandler");
    if (Paused) {
        // Delivered when the run resumes.
        m_finishPending = true;
        return;
    }
    m_finishPending = false;
    UtilsClass::LogMessage("Processing TTSFinished");
    EngineFinished = true;
    if (!ResetRequested && StreamObject && BuffersStarted > BuffersFinished)
        return;
    freeStreamObject();
    if (FinishedSignalled)
        return;
    FinishedSignalled = true;
    if (OnTTSFinished && !ResetRequested) {
        startFinishTimer();
    } else if (OnTTSFinished && ResetRequested && ErrorCode != 0) {
        SetActive(false);
        startFinishTimer();
    }
}

void TSpeechAPI::reportWord(int p, int checkPosition, int engineLength, bool useRecordLength, double seconds)
{
    if (checkPosition < LastEnginePosition && LastEnginePosition - checkPosition < 50) {
        LastEnginePosition = checkPosition;
        return;
    }
    if (p == 0 && LastEnginePosition != 0)
        return;
    int article;
    TOffsetRecord record;
    const bool streamRun = StreamObject != nullptr || !BufferLengths.isEmpty();
    if (streamRun) {
        if (p < LastEnginePosition - 20 && !BufferLengths.isEmpty()) {
            CompletedBuffersLength += BufferLengths.takeFirst();
        }
        LastEnginePosition = p;
        article = (Filter ? Filter->GetSourcePosition(p, &record) : p) + CompletedBuffersLength;
    } else {
        LastEnginePosition = p;
        article = Filter ? Filter->GetSourcePosition(p, &record) : p;
    }
    // A word the filter replaced is as long as what it replaced in the article.
    int length = -1;
    if (useRecordLength)
        length = record.NewLength > 0 ? record.NewLength + record.Delta : engineLength;
    WordSeconds = seconds;
    if (OnWordPosition)
        OnWordPosition(this, article, TextLength);
    if (OnWordPositionEx)
        OnWordPositionEx(this, article, TextLength, length);
    WordSeconds = -1;
}

int TSpeechAPI::stepUp(int value, int lo, int hi)
{
    if (value >= hi)
        throw ESpeechAPIException(QStringLiteral("Maximum increment exceeded"));
    return value < lo ? lo : value + 1;
}

int TSpeechAPI::stepDown(int value, int lo, int hi)
{
    if (value <= lo)
        throw ESpeechAPIException(QStringLiteral("Maximum increment exceeded"));
    return value > hi ? hi : value - 1;
}

int TSpeechAPI::GetCepstralFrequencySetting(const QString &fileName)
{
    try {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open %1").arg(fileName));
        int rate = 16000;
        for (const QString &raw : QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QString line = raw.toLower();
            if (!line.contains(QLatin1String("define voxsps")))
                continue;
            const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
            if (parts.size() != 3)
                continue;
            bool ok = false;
            const int v = parts[2].trimmed().toInt(&ok);
            if (!ok)
                throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(parts[2].trimmed()));
            rate = v;
        }
        return rate;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("GetCepstralFrequencySetting Exception: ") + ExceptionText(e));
        return 16000;
    }
}
