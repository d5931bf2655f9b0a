/*
 * Picks colours by measured contrast and writes them into style sheets. A colour is reduced to its
 * luminance, two luminances give a ratio, and the strip is moved towards black or white until the
 * text reaches the wanted ratio. The strip and label styles take the same text colour, so they
 * belong together.
 */
#include "client/services/error_strip.h"

#include <cmath>

#include "client/services/config.h"

namespace {

// Undoes the gamma of one channel: 0 gives 0 and 255 gives 1. Values up to 10 take the linear
// branch, as 10 / 255 is 0.0392.
double Channel(int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
}

QColor Mix(const QColor& from, const QColor& to, double t) {
    const auto m = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(m(from.red(), to.red()), m(from.green(), to.green()), m(from.blue(), to.blue()));
}

}  // namespace

double Contrast_Ratio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable_Strip(const QColor& text, const QColor& strip, double ratio) {
    if (Contrast_Ratio(text, strip) >= ratio) return strip;
    // A light text wants a darker strip, a dark one a lighter strip; black or white always
    // reach 4:1 against some strip of that road.
    const QColor end = Luminance(text) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    for (int step = 1; step <= 20; ++step) {
        // Each step mixes from the original strip, not from the last try. Towards black, a red of
        // 223 becomes 212 at step 1 and 0 at step 20.
        const QColor c = Mix(strip, end, step / 20.0);
        if (Contrast_Ratio(text, c) >= ratio) return c;
    }
    // Step 20 was already end itself, so this is reached only when even black or white falls short
    // of ratio.
    return end;
}

QString Error_Strip_Style(int msgErrorColor) {
    return QStringLiteral("background: %1;")
        .arg(Readable_Strip(To_QColor(msgErrorColor), kError_Strip).name());
}

QString Error_Label_Style(int msgErrorColor) {
    return QStringLiteral("color: %1; font-weight: bold;").arg(To_QColor(msgErrorColor).name());
}
