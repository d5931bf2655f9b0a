#include "platform/log_output.h"

#include <QtGlobal>
#include <cstdio>

namespace platform {

QString Clean_Log_Text(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Controls, separators and the marks that turn a writing direction: shown as escapes.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029 ||
            u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e) ||
            (u >= 0x2066 && u <= 0x2069))
            out += QStringLiteral("\\x") + QString::number(u, 16).rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

namespace {
void Write_Clean(QtMsgType, const QMessageLogContext&, const QString& message) {
    const QByteArray line = Clean_Log_Text(message).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
}  // namespace

void Install_Clean_Log_Output() {
    qInstallMessageHandler(Write_Clean);
}

}  // namespace platform
