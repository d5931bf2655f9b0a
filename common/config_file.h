#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/text_file.h"

// The settings file "files\Config.Dat" in its two forms, for both programs.
//  plain:     INI text (see text_file.h for its encodings)
//  protected: 32 ASCII characters, the lower-case MD5 hex digest of the rest of the file,
//             then the INI text (lines joined by CR LF) scrambled under kConfigKey, one byte a
//             character.

constexpr char kConfigFile[] = "files\\Config.Dat";

// The header check: the first 32 bytes equal the digest of the bytes after them. header gets
// those 32 bytes as text.
bool Is_Protected_Config(const QString& path, QString* header = nullptr);

// Writes the protected form (through a temporary file that then replaces path) and returns its
// header, or an empty text when the file could not be written (error says why).
QString Write_Protected_Config(const QString& path, const QStringList& lines,
                               QString* error = nullptr);

struct ConfigText {
    bool exists = false;     // the file could be read
    bool Protected = false;  // the header matched
    bool damaged = false;    // looks protected (a 32-digit header) but the header does not match
    QString header;
    QString text;                                // the settings text of either form
    TextEncoding encoding = TextEncoding::Utf8;  // of the plain form
    bool lossless = true;  // writing text back in encoding gives the same bytes
};

// The settings text of a file's bytes, plain or protected. A header that does not match makes
// the file count as plain.
ConfigText Parse_Config_Bytes(const QByteArray& bytes);
ConfigText Read_Config_Text(const QString& path);

// Writes the plain form in the given encoding through a temporary file.
bool Write_Plain_Config(const QString& path, const QString& text, TextEncoding encoding,
                        QString* error = nullptr);
