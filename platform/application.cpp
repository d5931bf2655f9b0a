#include "platform/application.h"

#include <QCoreApplication>
#include <atomic>

namespace platform {
namespace {
std::atomic<bool> requested{false};
std::atomic<int> exitCode{0};
}  // namespace

void RequestTerminate(int code) {
    if (!requested.exchange(true)) exitCode = code;
    QCoreApplication::exit(exitCode);
}

bool TerminateRequested() { return requested; }
int TerminateExitCode() { return exitCode; }

}  // namespace platform
