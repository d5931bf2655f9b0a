#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// "files\app_versions.txt", the index of the operator's patch files. Every byte is stored as
// 255 minus itself; the stored file's own line breaks only split what is read at a time. The
// restored text is a sequence of records, each ended by CR: the version folder, a word that
// is not used, and the file's relative path, separated by blanks.
constexpr char kAppVersionsFile[] = "files\\app_versions.txt";

// The record being examined.
struct Struct_Files {
    QString file_name;
    QString version;
};

// The complete, non-empty records of the stored bytes, in order; text after the last CR forms
// no record.
QStringList App_Version_Records(const QByteArray& stored);

// The first record whose file name equals name without regard to case.
std::optional<Struct_Files> Find_App_Version(const QByteArray& stored, const QString& name);
