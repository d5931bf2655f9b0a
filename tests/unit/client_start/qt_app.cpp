// One QApplication for the tests of this program: the lobby and the dialogs are widgets.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class QtApp : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_client_start";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

const auto* const kEnv = testing::AddGlobalTestEnvironment(new QtApp);

}  // namespace
