#pragma once
// Patchora, the updater: fetches the manifest, compares the program folder with it by MD5,
// downloads and checks what changed, puts the new programs in place and starts Lobby.
//  - manifest.h          the manifest's XML, read without touching files (also fuzzed)
//  - signature.h         the manifest's Ed25519 signature
//  - url_download.h      downloads past every cache, checked by MD5 before they replace a file
//  - updater_state.h     the process state and the names the updater works with
//  - updater_logic.h     settings, manifest fetch, comparison and the download queue
//  - download_callback.h progress of the downloads in the window
//  - hand_over.h         the swaps, the update flag, the manifest copy, the client's start
//  - updater_form.h      the window and the download loop
//  - splash.h            the splash pictures

// The program entry: one instance per program folder, then the window and its message loop.
int Patchora_Main(int argc, char** argv);
