// Arbitrary server text through the field parsers: no crash, no hang, and the fields agree
// with one another.
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "common/amount.h"
#include "common/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const QChar sep = QChar(char16_t(data[0] % 4 == 0 ? ' ' : data[0] % 4 == 1 ? '|' : data[0] % 4 == 2 ? '=' : ':'));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QStringList fields;
    Split_String(text, QString(sep), fields);
    for (int n = 1; n <= fields.size() + 1; ++n) {
        const QString f = Parse(sep, text, n);
        // Parse appends a separator when the text does not end with one, so it sees the same
        // fields as the split, without the split's empty last item.
        const QString want = n <= fields.size() ? fields[n - 1] : QString();
        if (!text.isEmpty() && f != want && !(n == fields.size() && text.endsWith(sep))) std::abort();
    }
    const auto two = Split_Two(text, sep);
    if (!text.contains(sep) && two.first != text) std::abort();
    (void)Str_To_Float(text);
    const QString blank = Blank_Controls(text);
    if (blank.contains(u'\n') || blank.contains(u'\r')) std::abort();
    (void)Parse_Amount_Cents(text);
    return 0;
}
