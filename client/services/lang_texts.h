#pragma once
#include <QString>
#include <QStringList>

// The built-in English texts (strDefLang): 208 lines, the first empty, then "key= text".
const QStringList& Built_In_Lang_Texts();
// The trimmed built-in text of key (its first line); for a key the list does not hold, the
// English fallback below.
QString Built_In_Lang_Text(const QString& key);
// The text of key in the English language file built into the program; empty when it has none.
QString English_Fallback_Text(const QString& key);

// The language file of one of the four codes ("lang_en" -> "lang_en.txt", "lang_es" ->
// "lang_esp.txt", ...); empty for any other code.
QString Lang_File_Of(const QString& code);

// A language text for code that may run before the lobby exists: the lobby's lookup when there
// is a lobby, the built-in text otherwise.
QString Lang_Text(const QString& key);

class Lang_Table;
// Fills table from files\<file>; false when the file cannot be read (the table is unchanged).
bool Load_Lang_File(Lang_Table& table, const QString& file);
// How long after a failed read of the language file lookups use the built-in texts before
// the file is tried again.
extern int Lang_File_Retry_Ms;

// The twelve short month names of a language's "sMonthNames" text (blank-separated); the
// English ones when the text does not hold twelve.
QStringList Month_Names(const QString& text);
// "dd mmm yyyy  hh:mm" of a local time in seconds, with months as Month_Names gives them.
QString Date_Time_Text(qint64 localSeconds, const QStringList& months);
