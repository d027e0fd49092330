#include "platform/sapi4/FliteEngine.h"

#include <QMutex>

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
#include <flite/flite.h>
#include <flite/cst_cg.h>
cst_voice *register_cmu_us_kal(const char *voxdir);
cst_voice *register_cmu_us_kal16(const char *voxdir);
cst_voice *register_cmu_us_slt(const char *voxdir);
cst_voice *register_cmu_us_rms(const char *voxdir);
cst_voice *register_cmu_us_awb(const char *voxdir);
}

namespace sapi4 {

namespace {

QMutex g_mutex; // one run at a time: the voices' features are shared

struct Registered {
    FliteMode mode;
    cst_voice *voice = nullptr;
};

// The mean pitch a voice speaks at when none is asked for: the diphone voices name it, the
// statistical ones have it from their model.
int ownPitch(cst_voice *v)
{
    float mean = get_param_float(v->features, "int_f0_target_mean", 0.0f);
    if (mean <= 0.0f)
        if (const cst_val *db = feat_val(v->features, "cg_db"))
            mean = val_cg_db(db)->f0_mean;
    return mean > 0.0f ? int(std::lround(mean)) : 100;
}

std::vector<Registered> &voices()
{
    static std::vector<Registered> all = [] {
        flite_init();
        const struct {
            const char *name, *speaker;
            bool female;
            int rate;
            cst_voice *(*make)(const char *);
        } table[] = {{"kal", "Flite Kal", false, 8000, register_cmu_us_kal},
                     {"kal16", "Flite Kal16", false, 16000, register_cmu_us_kal16},
                     {"slt", "Flite Slt", true, 16000, register_cmu_us_slt},
                     {"rms", "Flite Rms", false, 16000, register_cmu_us_rms},
                     {"awb", "Flite Awb", false, 16000, register_cmu_us_awb}};
        std::vector<Registered> list;
        for (const auto &t : table) {
            cst_voice *v = t.make(nullptr);
            if (!v)
                continue;
            flite_add_voice(v);
            list.push_back({{QLatin1String(t.name), QStringLiteral("Flite ") + QLatin1String(t.name), QLatin1String(t.speaker),
                             t.female, t.rate, ownPitch(v)},
                            v});
        }
        return list;
    }();
    return all;
}

// A piece of the text: an utterance to speak, with each character's index in the text (the
// tags dropped from it are not there), or a pause.
struct Piece {
    QString text;
    QList<qsizetype> source;
    int pauseMs = -1;
};

// Control tags out, pauses kept, and the text cut into utterances at sentence ends.
QList<Piece> pieces(const QString &text, bool tagged)
{
    QList<Piece> out;
    Piece current;
    auto finish = [&] {
        if (!current.text.trimmed().isEmpty())
            out.append(current);
        current = Piece();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && tagged) {
            const qsizetype close = text.indexOf(u'\\', i + 1);
            if (close > i) {
                const QString body = text.mid(i + 1, close - i - 1);
                if (body.startsWith(QLatin1String("Pau="), Qt::CaseInsensitive)) {
                    finish();
                    const qint64 ms = body.mid(4).trimmed().toLongLong();
                    out.append({QString(), {}, int(std::clamp<qint64>(ms, 0, 3600 * 1000))});
                }
                i = close;
                continue;
            }
        }
        current.text += c;
        current.source.append(i);
        const bool end = c == u'\n' || ((c == u'.' || c == u'!' || c == u'?') && (i + 1 >= text.size() || text[i + 1].isSpace()));
        if (end)
            finish();
    }
    finish();
    return out;
}

bool silence(int ms, int rate, const FliteOutput &output, const std::atomic<bool> *cancel)
{
    std::vector<int16_t> zeros(size_t(rate / 10), 0);
    for (qint64 left = qint64(ms) * rate / 1000; left > 0;) {
        if (cancel && cancel->load())
            return false;
        const size_t n = size_t(std::min<qint64>(left, qint64(zeros.size())));
        if (!output(zeros.data(), n, {}))
            return false;
        left -= qint64(n);
    }
    return true;
}

// One utterance: its audio, and its words placed in the text by their tokens.
bool utterance(cst_voice *voice, const Piece &piece, double gain, const FliteOutput &output)
{
    const QByteArray bytes = piece.text.toUtf8();
    cst_utterance *utt = flite_synth_text(bytes.constData(), voice);
    if (!utt)
        return true;
    cst_wave *wave = utt_wave(utt);
    QList<FliteWord> words;
    qsizetype cursor = 0;
    for (cst_item *token = relation_head(utt_relation(utt, "Token")); token; token = item_next(token)) {
        const QString name = QString::fromUtf8(item_name(token));
        const qsizetype found = name.isEmpty() ? -1 : piece.text.indexOf(name, cursor);
        if (found < 0)
            continue;
        cursor = found + name.size();
        const cst_item *word = item_daughter(token);
        if (!word || !wave)
            continue; // a token with no words has no sound (letters the voice cannot say)
        const float start = ffeature_float(item_as(word, "Word"), "R:SylStructure.daughter1.daughter1.R:Segment.p.end");
        const qsizetype first = piece.source[found], last = piece.source[found + name.size() - 1];
        const int offset = int(2 * first);
        if (!words.isEmpty() && offset <= words.last().byteOffset)
            continue;
        words.append({qint64(std::lround(double(start) * wave->sample_rate)), offset, int(2 * (last - first + 1))});
    }
    bool go = true;
    if (wave && wave->num_samples > 0) {
        if (gain < 1.0)
            for (int i = 0; i < wave->num_samples; ++i)
                wave->samples[i] = int16_t(std::lround(wave->samples[i] * gain));
        go = output(wave->samples, size_t(wave->num_samples), words);
    } else if (!words.isEmpty()) {
        go = output(nullptr, 0, words);
    }
    delete_utterance(utt);
    return go;
}

} // namespace

const QList<FliteMode> &Modes()
{
    static const QList<FliteMode> modes = [] {
        QList<FliteMode> list;
        for (const Registered &r : voices())
            list.append(r.mode);
        return list;
    }();
    return modes;
}

const FliteMode *FindMode(const QString &modeName)
{
    for (const FliteMode &m : Modes())
        if (m.modeName == modeName)
            return &m;
    return nullptr;
}

bool Speak(const QString &modeName, const QString &text, const FliteAttributes &attributes, const FliteOutput &output,
           const std::atomic<bool> *cancel)
{
    QMutexLocker lock(&g_mutex);
    const auto it = std::find_if(voices().begin(), voices().end(), [&](const Registered &r) { return r.mode.modeName == modeName; });
    if (it == voices().end())
        return false;
    cst_voice *voice = it->voice;
    feat_set_float(voice->features, "int_f0_target_mean", float(std::clamp(attributes.pitchHz, kMinPitchHz, kMaxPitchHz)));
    feat_set_float(voice->features, "duration_stretch", 175.0f / float(std::clamp(attributes.wordsPerMinute, kMinWpm, kMaxWpm)));
    const double gain = std::clamp(attributes.gain, 0.0, 1.0);
    for (const Piece &p : pieces(text, attributes.controlTags)) {
        if (cancel && cancel->load())
            return false;
        if (p.pauseMs >= 0) {
            if (!silence(p.pauseMs, it->mode.sampleRate, output, cancel))
                return false;
        } else if (!utterance(voice, p, gain, output)) {
            return false;
        }
    }
    return true;
}

} // namespace sapi4
