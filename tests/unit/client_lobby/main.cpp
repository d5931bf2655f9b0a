#include <gtest/gtest.h>

#include <QApplication>

#include "platform/message_dialogs.h"

int main(int argc, char** argv) {
    // Message dialogs never block a test: once the scripted answers run out they take their
    // first button. The first dialog reads the variable; let it happen here, so the answers a
    // test scripts are the next ones taken.
    qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
    QApplication app(argc, argv);
    platform::ShowMessageDialog(platform::DialogKind::Information, QString(), QString());
    platform::TakeShownDialogs();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
