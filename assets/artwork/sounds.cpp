/*
 * Synthesises the sounds from sine waves and filtered noise, with no recorded input. Write_Sounds
 * builds each one as float samples at kRate, usually by mixing clicks or tones into a stretch of
 * silence, and Write_Wav scales the result and stores it. Levels may pass 1.0 until that last
 * step. The noise generator's state runs on from sound to sound, so reordering the noise-based
 * ones changes their bytes.
 */
#include "sounds.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QtEndian>
#include <QtMath>
#include <cstdio>

namespace {

constexpr int kRate = 22050;

using Samples = QList<float>;

Samples Silence(qreal seconds) {
    return Samples(qMax(0, int(seconds * kRate)), 0.0f);
}

// Adds b into a from sample offset at.
void Mix(Samples& a, const Samples& b, qreal at, float gain = 1.0f) {
    const int start = int(at * kRate);
    // Growing the target lets a sound ring past the silence it was laid in; at must not be
    // negative, or the index falls before the start.
    if (a.size() < start + b.size()) a.resize(start + b.size(), 0.0f);
    for (int i = 0; i < b.size(); ++i) a[start + i] += b[i] * gain;
}

// A fixed sequence, so every build writes the same files.
quint32 Seed = 0x2545F491;
float Noise() {
    Seed = Seed * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 up to just under 2, so the
    // result lies in [-1, 1).
    return float(Seed >> 8) / float(1u << 23) - 1.0f;
}

// A struck tone that dies away: frequency f, decay time constant tau.
Samples Tone(qreal f, qreal seconds, qreal tau, qreal attack = 0.004) {
    Samples s(int(seconds * kRate));
    for (int i = 0; i < s.size(); ++i) {
        const qreal t = qreal(i) / kRate;
        // A linear rise over attack seconds avoids a click at the start. Attack must be above
        // zero, as the first sample divides 0 by it.
        const qreal env = qMin(1.0, t / attack) * qExp(-t / tau);
        s[i] = float(env * (qSin(2 * M_PI * f * t) + 0.3 * qSin(4 * M_PI * f * t)));
    }
    return s;
}

// A short click of clay chips: band-limited noise with a ringing edge.
Samples Chip_Click(qreal pitch) {
    Samples s(int(0.05 * kRate));
    float low = 0;
    for (int i = 0; i < s.size(); ++i) {
        const qreal t = qreal(i) / kRate;
        low += 0.35f * (Noise() - low);
        // By the end of the 0.05 seconds this has fallen to about 0.002, so the cut is not heard.
        const qreal env = qExp(-t / 0.008);
        s[i] = float(env * (0.7 * low + 0.5 * qSin(2 * M_PI * pitch * t)));
    }
    return s;
}

// A card sliding over cloth: noise that swells and fades, brighter for a deal.
Samples Swish(qreal seconds, float brightness) {
    Samples s(int(seconds * kRate));
    float low = 0, prev = 0;
    for (int i = 0; i < s.size(); ++i) {
        const qreal x = qreal(i) / s.size();
        low += brightness * (Noise() - low);
        const float high = low - prev;
        prev = low;
        // The power pulls the sine's top forward to about 14% of the length, and (1 - x) thins the
        // rest, giving a quick swell and a long fade.
        const qreal env = qSin(M_PI * qPow(x, 0.35)) * (1 - x);
        s[i] = float(env * (0.6 * low + 1.6 * high));
    }
    return s;
}

bool Write_Wav(const QString& path, Samples s, float volume) {
    // The floor keeps silent or empty input from dividing by zero. Otherwise the loudest sample
    // lands at volume * 32767, so Mix gains set only the balance within a sound.
    float peak = 0.0001f;
    for (float v : s) peak = qMax(peak, qAbs(v));
    QByteArray data;
    data.reserve(s.size() * 2);
    for (float v : s) {
        const qint16 pcm = qint16(qBound(-32767.0f, v / peak * volume * 32767.0f, 32767.0f));
        char b[2];
        qToLittleEndian(pcm, b);
        data.append(b, 2);
    }
    auto u32 = [](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    };
    auto u16 = [](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        return QByteArray(b, 2);
    };
    // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes plus the
    // data. The format fields are PCM, one channel, rate, bytes per second, bytes per frame and
    // bits.
    QByteArray wav = "RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                     u32(kRate) + u32(kRate * 2) + u16(2) + u16(16) + "data" + u32(data.size()) +
                     data;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size()) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

bool Write_Sounds(const QString& folder) {
    QDir().mkpath(folder);
    bool ok = true;
    auto write = [&](const char* name, const Samples& s, float volume) {
        ok = Write_Wav(folder + u'/' + QLatin1String(name), s, volume) && ok;
    };
    {  // one chip set down
        Samples s = Silence(0.12);
        Mix(s, Chip_Click(3100), 0.0);
        Mix(s, Chip_Click(2700), 0.045, 0.6f);
        write("Bet.Wav", s, 0.7f);
    }
    {  // a chip tossed in
        Samples s = Silence(0.1);
        Mix(s, Chip_Click(2900), 0.0);
        write("Call.Wav", s, 0.65f);
    }
    {  // a stack pushed forward
        Samples s = Silence(0.3);
        const qreal at[] = {0.0, 0.035, 0.062, 0.1, 0.125, 0.17, 0.2};
        // Pitches cycle through 2500, 2630, 2760 and 2890 while the gain falls from 1.0 to 0.46.
        for (int k = 0; k < 7; ++k)
            Mix(s, Chip_Click(2500 + 130 * (k % 4)), at[k], 1.0f - k * 0.09f);
        write("Money.Wav", s, 0.75f);
    }
    write("Deal.Wav", Swish(0.09, 0.55f), 0.6f);
    write("Fold.Wav", Swish(0.16, 0.25f), 0.5f);
    {  // two knocks on the table
        Samples s = Silence(0.28);
        Mix(s, Tone(170, 0.09, 0.02, 0.001), 0.0);
        Mix(s, Tone(160, 0.09, 0.02, 0.001), 0.14, 0.9f);
        write("Check.Wav", s, 0.8f);
    }
    {  // a rising chord
        Samples s = Silence(0.7);
        const qreal notes[] = {523.25, 659.25, 783.99, 1046.5};
        // The last note starts at 0.27 and lasts 0.45, so Mix stretches the 0.7 seconds to about
        // 0.72.
        for (int k = 0; k < 4; ++k) Mix(s, Tone(notes[k], 0.45, 0.18), 0.09 * k, 0.6f);
        write("Winner.Wav", s, 0.6f);
    }
    {  // a short fanfare
        Samples s = Silence(1.0);
        const qreal notes[] = {392.0, 523.25, 659.25, 783.99, 659.25, 783.99, 1046.5};
        const qreal at[] = {0.0, 0.12, 0.24, 0.36, 0.5, 0.58, 0.66};
        // The closing note decays more slowly, 0.25 against 0.1, and ends just at the one-second
        // mark.
        for (int k = 0; k < 7; ++k) Mix(s, Tone(notes[k], 0.34, k == 6 ? 0.25 : 0.1), at[k], 0.6f);
        write("Congrats.Wav", s, 0.6f);
    }
    {  // two-note chime
        Samples s = Silence(0.45);
        Mix(s, Tone(880, 0.3, 0.12), 0.0);
        Mix(s, Tone(1318.5, 0.3, 0.14), 0.12, 0.8f);
        write("Myturn.Wav", s, 0.55f);
    }
    {  // a short warning beep
        Samples s = Silence(0.16);
        Mix(s, Tone(1760, 0.14, 0.08, 0.002), 0.0);
        write("Alert.wav", s, 0.55f);
    }
    return ok;
}
