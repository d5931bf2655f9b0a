#pragma once
// The player's notes about other players, widget-free: one list of "name|note line" entries
// and its file "files\Notes.txt". A note of n lines is n entries under one name; a note line
// may itself hold "|", only the first one separates.
#include <QString>
#include <QStringConverter>
#include <QStringList>

// The notes of the session, read once the servers are reached.
extern QStringList Notes_List;

// The lines of the note of a player (the text after the first "|" of each of its entries).
QStringList Note_Lines(const QStringList& list, const QString& name, Qt::CaseSensitivity cs);
// The player's entries (names compared without regard to case) give way to the memo's lines,
// stored under the name as given, trailing blanks cut.
void Replace_Note(QStringList& list, const QString& name, const QStringList& memoLines);

// The file's lines. A byte-order mark decides the encoding; without one, text that is valid
// UTF-8 is read as such, anything else in the Windows ANSI page. A missing or unreadable file
// gives no lines.
QStringList Read_Notes_File(const QString& path);
QStringList Notes_From_Bytes(const QByteArray& bytes);
// Written whole (temporary file and rename), UTF-8, lines ended by CR LF.
bool Write_Notes_File(const QString& path, const QStringList& lines, QString* error);
