// Received game lines through the word and slot readers of the GR routing.
#include <cstddef>
#include <cstdint>

#include "client/session/gr_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList words = Line_Words(line);
    // The words are those of a plain split at every blank, empty ones included.
    if (words != line.split(u' ')) __builtin_trap();
    for (int i = -1; i <= words.size(); ++i) {
        const QString w = Word_At(words, i);
        if (const auto slot = Slot_Of(w); slot && (*slot < 0 || w.size() > 9)) __builtin_trap();
        (void)Whole_Number_Of(w);
        (void)Word_Value(words, w.section(u'=', 0, 0));
    }
    return 0;
}
