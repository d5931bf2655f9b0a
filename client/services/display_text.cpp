#include "client/services/display_text.h"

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

}  // namespace

QString Displayable_Text(const QString& text, bool keepBreaks) {
    const auto bad = std::find_if(text.begin(), text.end(), [keepBreaks](QChar c) {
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
