#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The settings file's INI text, kept line for line so that a rewrite changes only the values
// written: comments, blank lines, spacing, order and line ends stay as they were.
//
// Reading rules: section and key names are matched without regard to case; blanks around "="
// and around values are removed; lines that are empty or start with ";", and lines before the
// first section, carry nothing. A section named twice is one section; the first key wins.
class IniFile {
public:
    IniFile() = default;
    static IniFile FromText(const QString& text);

    // The text with every change written in; FromText(t).Text() == t.
    QString Text() const;

    bool HasSections() const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A value that is not an integer gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // An integer: 0 is false, any other true; a value that is not an integer gives def.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Replaces the value of the key's line, or adds a line at the end of the section, or adds
    // the section at the end of the text.
    void WriteString(const QString& section, const QString& key, const QString& value);

private:
    struct Line {
        QString text;  // without its line end
        QString eol;   // "\r\n", "\n", "\r" or "" for a last line without one
    };
    enum class Kind { Other, Section, Key };
    struct Parsed {
        Kind kind = Kind::Other;
        QString name;   // section name, or key name
        QString value;  // key value
    };
    static Parsed Parse_Line(const QString& text);
    // Index of the first key line of key in section, or -1.
    qsizetype Find_Key(const QString& section, const QString& key) const;
    QString Line_End() const;

    QList<Line> lines_;
};

// Integer text as the settings file holds it: optional sign, decimal digits, or hexadecimal
// after "$" or "0x"; within 32 bits. ok tells whether it was one.
int Parse_Ini_Integer(const QString& text, bool* ok);
