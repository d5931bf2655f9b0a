#pragma once

namespace platform {
// The two programs of the client folder (the original names end in ".exe").
inline constexpr char kLobbyProgram[] = "Lobby";
inline constexpr char kUpdaterProgram[] = "Patchora";
}  // namespace platform
