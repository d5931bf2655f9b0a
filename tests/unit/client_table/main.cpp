#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // text is drawn on the canvas
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
