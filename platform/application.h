#pragma once

namespace platform {
// Asks the application to end. Takes effect when the message loop runs: a request made before
// the loop starts makes it end at once (the start road checks TerminateRequested()).
void RequestTerminate(int exitCode = 0);
bool TerminateRequested();
int TerminateExitCode();
}  // namespace platform
