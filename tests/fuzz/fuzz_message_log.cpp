// Lines into the message log by the stamped road and by whole lines, through both copies (the
// 16-byte one and, where the processor has it, the 32-byte one): each reads back as its joined
// text would be logged by the plain road, masked, cut and escaped.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "client/services/message_log.h"
#include "platform/log_output.h"

extern bool Log_Avx2_Allowed;

namespace {

QString Logged(const QString& line) {
    const bool cut = line.size() > kMaxLogLineChars;
    QString body = platform::Clean_Log_Text(Mask_Secrets(cut ? line.left(kMaxLogLineChars) : line));
    if (cut) body += QString(" ... (%1 characters)").arg(line.size());
    return body;
}

void Expect(const TLog_Lines& log, const QString& line, const QString& other = {}) {
    const QString got = log.Line(log.Count() - 1);
    if (got != Logged(line) && (other.isEmpty() || got != Logged(other))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_message_log";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    // Kept between inputs: the stores remember the last arrow. One keeps a single line.
    static TLog_Lines* logs[] = {new TLog_Lines(1), new TLog_Lines(3)};
    if (size == 0) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    static const QString kArrows[] = {" -> ", " <- ", " !! ", "====>>"};
    QString arrow;
    size_t from = 1;
    if (data[0] % 5 < 4) {
        arrow = kArrows[data[0] % 5];
    } else {
        const size_t n = std::min<size_t>(size - 1, data[0] / 5 % 11);
        arrow = QString::fromLatin1(bytes + 1, qsizetype(n));
        from += n;
    }
    const QString text = QString::fromUtf8(bytes + from, qsizetype(size - from));
    for (int path = 0; path < 2; ++path) {
        Log_Avx2_Allowed = path == 0;
        TLog_Lines& log = *logs[path];
        const QString before = log.Stamp_Now();
        log.Add_Stamped(arrow, text);
        Expect(log, before + arrow + text, log.Stamp_Now() + arrow + text);
        log.Add_Line({text});
        Expect(log, text);
        log.Add_Line({before, arrow, text});
        Expect(log, before + arrow + text);
    }
    return 0;
}
