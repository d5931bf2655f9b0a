#pragma once
#include <QString>

// The steps of the hand-over to the client, each on the program folder. Every step that can
// fail returns false with a message for the user; a failed step changes nothing it could not
// finish.

// Renames from over to, replacing it in one step (a missing to is simply created).
bool Replace_File(const QString& from, const QString& to, QString* error);

// Puts "Lobby.new" in place of "Lobby". On failure both files stay.
bool Swap_Client(QString* message);

// Puts "Patchora.new" in place of the running "Patchora", which goes to "Patchora.bak" first
// and comes back when the new one cannot be put in place.
bool Swap_Updater(QString* message);

// Sets upd=1 in files\users.dat (a missing file counts as empty), keeping its other lines.
bool Write_Update_Flag(QString* message);

// Keeps the applied manifest as "latest.xml" and removes files\new_latest.xml and
// files\latest.xml.
void Rotate_Manifest();

// Starts "Lobby" detached, with the program folder as its working folder.
bool Start_Client(QString* message);
