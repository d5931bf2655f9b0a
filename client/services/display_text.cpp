#include "client/services/display_text.h"

#include <algorithm>

namespace {
bool Hidden_From_Display(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}
}  // namespace

QString Displayable_Text(const QString& text) {
    const auto bad = std::find_if(text.begin(), text.end(),
                                  [](QChar c) { return Hidden_From_Display(c.unicode()); });
    if (bad == text.end()) return text;  // the usual case: shared, not copied
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!Hidden_From_Display(c.unicode())) out.append(c);
    return out;
}
