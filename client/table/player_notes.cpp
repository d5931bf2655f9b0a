/*
 * Keeps the notes as plain "name|line" strings and converts them to and from the notes file.
 * Note_Lines picks out one player's text and Replace_Note swaps it, both working on the list
 * passed in. Reading goes through Notes_From_Bytes, which settles the encoding before splitting
 * into lines; writing replaces the file as a whole.
 */
#include "client/table/player_notes.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

QStringList Notes_List;

namespace {

QString Name_Of(const QString& entry) {
    const qsizetype bar = entry.indexOf(u'|');
    return bar < 0 ? QString() : entry.left(bar);
}

QString Without_Trailing_Blanks(QString line) {
    qsizetype n = line.size();
    while (n > 0 && line.at(n - 1).isSpace()) --n;
    line.truncate(n);
    return line;
}

// The Windows ANSI page of western systems; Latin-1 where the converter lacks it.
QString From_Ansi(const QByteArray& bytes) {
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid()) return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

}  // namespace

QStringList Note_Lines(const QStringList& list, const QString& name, Qt::CaseSensitivity cs) {
    QStringList lines;
    if (name.isEmpty()) return lines;
    for (const QString& entry : list) {
        const qsizetype bar = entry.indexOf(u'|');
        if (bar >= 0 && QStringView(entry).left(bar).compare(name, cs) == 0)
            lines << entry.mid(bar + 1);
    }
    return lines;
}

void Replace_Note(QStringList& list, const QString& name, const QStringList& memoLines) {
    // Entries without a bar belong to nobody and stay in the list, so they survive the next save.
    list.removeIf([&](const QString& entry) {
        const qsizetype bar = entry.indexOf(u'|');
        return bar >= 0 && Name_Of(entry).compare(name, Qt::CaseInsensitive) == 0;
    });
    // New entries go to the end, in memo order: "x  " for Ann becomes "Ann|x".
    for (const QString& line : memoLines) list << name + u'|' + Without_Trailing_Blanks(line);
}

QStringList Read_Notes_File(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Notes_From_Bytes(f.readAll());
}

QStringList Notes_From_Bytes(const QByteArray& bytes) {
    QString text;
    if (const std::optional<QStringConverter::Encoding> bom =
            QStringConverter::encodingForData(bytes);
        bom && (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                bytes.startsWith("\xFE\xFF"))) {
        QStringDecoder decoder(*bom);
        text = decoder.decode(bytes);
        // A mark left in the text would become part of the first entry's name, and that name would
        // no longer match.
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError()) text = From_Ansi(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The file's last line break leaves an empty piece, which is no entry; an empty file thus
    // gives no lines. Empty lines further up are kept.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool Write_Notes_File(const QString& path, const QStringList& lines, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    // The old file stays untouched until commit succeeds; returning early discards the temporary
    // one.
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}
