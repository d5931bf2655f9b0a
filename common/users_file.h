#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// "files\users.dat", shared by Lobby and Patchora: the remembered login (usr) and the update
// hand-over flag (upd), as name=value lines.
//
// On disk: the lines, each followed by CR LF, with every UTF-16 code unit complemented, saved as
// UTF-8 with a byte-order mark and a final CR LF. The complement of many characters a player
// types ("€", "–", "’") is a lone surrogate, which UTF-8 cannot hold; such units are written in
// the three-byte form UTF-8 would give them (ED A0 80 to ED BF BF) and read back as they were.
// Files without such units are plain UTF-8, so files of the older writer read the same. The
// final CR LF is not complemented back on reading, so no line of junk is added.

constexpr char kUsersFile[] = "files\\users.dat";
// What a new file holds before anything is written to it.
constexpr char kNewUsersFile[] = ".\r\n";

QByteArray Encode_Users_File(const QStringList& lines);
QStringList Decode_Users_File(const QByteArray& bytes);

// False when the file cannot be read.
bool Read_Users_File(const QString& path, QStringList* lines);
// Writes through a temporary file that then replaces path.
bool Write_Users_File(const QString& path, const QStringList& lines, QString* error = nullptr);

// The value after the first "=" of the first line whose name (the text before it) equals name
// without regard to case; found tells whether there was such a line.
QString Users_Value(const QStringList& lines, const QString& name, bool* found = nullptr);
// Replaces that line by name=value, or appends one.
void Set_Users_Value(QStringList& lines, const QString& name, const QString& value);
