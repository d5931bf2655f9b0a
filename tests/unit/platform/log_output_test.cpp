/*
 * Checks the escaping of control and direction characters, first by direct call, then through Qt's
 * message output on stderr.
 */
#include "platform/log_output.h"

#include <gtest/gtest.h>

#include <QDebug>

TEST(LogOutput, ControlCharactersBecomeVisibleEscapes) {
    // Codes up to 0xFF get two hex digits, higher ones four; the é passes unchanged.
    EXPECT_EQ(platform::Clean_Log_Text(QString::fromUtf8("a\x1b[2Jb\x07\r\nc\x7f\u0085\u2028é\u202eo\u2066")),
              QString::fromUtf8("a\\x1b[2Jb\\x07\\x0d\\x0ac\\x7f\\x85\\x2028é\\x202eo\\x2066"));

    platform::Install_Clean_Log_Output();
    testing::internal::CaptureStderr();
    qInfo().noquote() << "table 0 GRB not handled yet:" << QString::fromUtf8("\x1b]0;owned\x07");
    const std::string err = testing::internal::GetCapturedStderr();
    // Puts Qt's default handler back for whatever runs next.
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(err, "table 0 GRB not handled yet: \\x1b]0;owned\\x07\n");
}
