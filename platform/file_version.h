#pragma once
#include <QString>

namespace platform {
// The build's version, "major.minor.patch.build", as a Windows file version block gives it.
QString FileVersion();
}  // namespace platform
