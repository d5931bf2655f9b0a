/*
 * Builds the files the updater tests work on: a temporary program folder, its settings file,
 * manifest lines with matching digests, and a script that plays the client.
 */
#include "tests/unit/updater/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/paths.h"
#include "updater/updater_state.h"

QString Md5_Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

void Write_File(const QString& path, const QByteArray& bytes) {
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray Read_File(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray File_Line(const QString& name, const QByteArray& content) {
    // The name goes in unescaped, so it must hold no quotes, ampersands or angle brackets.
    return "<file name=\"" + name.toUtf8() + "\" hash=\"" + Md5_Of(content).toLatin1() + "\"/>";
}

TestFolder::TestFolder(const QString& updateBase, const QByteArray& extraConstants) {
    QDir().mkpath(Path("files"));
    // Only a null string skips the settings file; an empty one still writes it.
    if (!updateBase.isNull())
        Write_File(Path("files/Config.Dat"),
                   "[Client]\r\nName=VZD\r\n[Constants]\r\nupdateDomain=" + updateBase.toUtf8() +
                       "\r\n" + extraConstants);
}

QString TestFolder::Root() const {
    return parent_.path() + "/app/";
}

QString TestFolder::Path(const QString& relative) const {
    return Root() + relative;
}

QString TestFolder::Parent() const {
    return parent_.path();
}

QByteArray Client_Script(const QString& tag) {
    return "#!/bin/sh\necho \"" + tag.toUtf8() +
           " $(pwd)\" >> \"$(dirname \"$0\")/../started.txt\"\n";
}

void Use_Folder(const TestFolder& folder) {
    platform::SetProgramFolder(folder.Root());
    Reset_Updater_State();
}
