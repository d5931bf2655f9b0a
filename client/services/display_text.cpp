#include "client/services/display_text.h"

#include <emmintrin.h>

#include <algorithm>

namespace {

bool Hidden_From_Display(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
bool Separator(char16_t c) {
    return c == 0x2028 || c == 0x2029;
}
bool Changed_By_Filter(char16_t c, bool keepBreaks) {
    return (Hidden_From_Display(c) && !(keepBreaks && c == u'\n')) || Separator(c);
}

// Where the printable ASCII at the start of the text ends, eight characters at a time: table
// rows and chat pass here at every line, and nearly all their texts are such.
qsizetype Printable_Ascii_Prefix(const char16_t* p, qsizetype n) {
    // Biased by 0x8000, the signed compares are unsigned ones.
    const __m128i bias = _mm_set1_epi16(short(0x8000));
    const __m128i below = _mm_set1_epi16(short(0x8000 + 0x20 - 1));
    const __m128i above = _mm_set1_epi16(short(0x8000 + 0x7e + 1));
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i v =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), bias);
        const __m128i ok = _mm_and_si128(_mm_cmpgt_epi16(v, below), _mm_cmplt_epi16(v, above));
        if (_mm_movemask_epi8(ok) != 0xffff) break;
    }
    return i;
}

}  // namespace

QString Displayable_Text(const QString& text, bool keepBreaks) {
    const qsizetype ascii =
        Printable_Ascii_Prefix(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    const auto bad = std::find_if(text.begin() + ascii, text.end(), [keepBreaks](QChar c) {
        return Changed_By_Filter(c.unicode(), keepBreaks);
    });
    if (bad == text.end()) return text;  // the usual case: shared, not copied
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (Separator(u))
            out.append(u' ');
        else if (!Changed_By_Filter(u, keepBreaks))
            out.append(c);
    }
    return out;
}

QString Displayable_Text(const QString& text) {
    return Displayable_Text(text, false);
}
