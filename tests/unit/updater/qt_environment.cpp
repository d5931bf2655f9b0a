// One application object for every test of the program, and dialogs that never wait for a
// person: a test that does not script a dialog's answer gets its first button.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
        static int argc = 1;
        static char name[] = "test_updater";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
