#pragma once
#include <QString>
#include <QStringList>

// The client's small local state: the update hand-over through users.dat, the identity file,
// the picture caches and the version.

// One constant per executable name.
constexpr char kLobbyExe[] = "Lobby";
constexpr char kPatchoraExe[] = "Patchora";
constexpr char kPatchoraBak[] = "Patchora.bak";
// Counts the hand-overs in a row: set for the updater, which passes it on to the client it
// starts, so a client that finds the flag still unset after two of them stops there.
constexpr char kHandOverCountVariable[] = "ZENTAK_HANDOVERS";
constexpr int kMaxHandOvers = 2;

enum class UpdateFlag {
    Accepted,  // upd was "1"; it now reads "0"
    HandOver,  // upd missing or not "1": the updater must run
};

struct UpdateCheck {
    UpdateFlag flag = UpdateFlag::HandOver;
    QStringList notes;  // for the message log
};

// Creates users.dat at path when missing, reads its update flag and, when the flag is set,
// writes it back cleared. A file that needs the hand-over is left as it was.
UpdateCheck Check_Update_Flag(const QString& usersPath);

// Starts the updater of folder detached, in that folder, telling it the hand-over count.
bool Start_Updater(const QString& folder, int handOverCount, QString* error);

// The identity file: the program folder, the executable's name, ".uid".
QString Identity_File_Path();
// Creates it with a new GUID when missing or when its text is not a GUID.
void Ensure_Identity_File();

// Creates the picture cache folders under folder when missing and empties them.
void Reset_Picture_Caches(const QString& folder);

// The file version of one of the programs' executables; other files have none (empty).
QString Get_File_Version(const QString& file);

// A path as the programs write it (Windows separators, relative to the program folder, or
// absolute) as a local path; relative ones are resolved inside the program folder.
QString Local_Path(const QString& path);

// Deletes every file below folder and empties its subfolders, which stay. A link is removed,
// never followed, so nothing outside the folder is touched.
void Empty_Folder(const QString& folder);
