#pragma once
#include <QString>

namespace platform {

// The program folder, with a trailing "/": where the executables, files/, images/ live.
QString ProgramFolder();
// Tests and the programs' entry points set it; by default it is the executable's folder.
void SetProgramFolder(const QString& folder);

// Turns a Windows relative path ("files\Config.Dat", "Images\", "images\x.png") into a path
// under base (the program folder when empty), matching every existing component without regard
// to case. Components that do not exist yet keep the case given. Returns an empty text when the
// path is absolute or would leave base ("..", drive letters).
QString ResolvePath(const QString& windowsPath, const QString& base = QString());

// True when path, made absolute and clean, lies inside folder (or is folder itself).
bool IsInsideFolder(const QString& path, const QString& folder);

}  // namespace platform
