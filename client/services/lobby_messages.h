#pragma once
// The window messages the lobby and its windows post to each other.

// Posted to the lobby by table, tournament and login windows.
constexpr int WM_SHOW_LOBBY = 0x063C;         // WParam 0: restore unless a table shows; 1: focus
constexpr int WM_HIDE_LOBBY = 0x063D;         // minimise the lobby
constexpr int WM_CLOSE_TOURN_LOBBY = 0x063F;  // WParam: the tournament slot being closed
// Handled by table windows.
constexpr int WM_ENABLE = 0x000A;         // swallowed
constexpr int WM_ENABLE_WINDOW = 0x0500;  // enables the window
