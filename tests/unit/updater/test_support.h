#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// What the updater's tests share: a program folder of their own, files in it, digests.

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

QString Md5_Of(const QByteArray& bytes);
void Write_File(const QString& path, const QByteArray& bytes);
QByteArray Read_File(const QString& path);

// A manifest line of one file.
QByteArray File_Line(const QString& name, const QByteArray& content);

// A temporary program folder with files/ and a settings file naming the update server.
class TestFolder {
public:
    explicit TestFolder(const QString& updateBase, const QByteArray& extraConstants = {});
    QString Path(const QString& relative) const;  // inside the folder
    QString Root() const;                         // with a trailing "/"
    QString Parent() const;                       // the folder that holds it
private:
    QTemporaryDir parent_;
};

// A stand-in client: a shell script that records each start (its working folder) in
// started.txt beside the program folder.
QByteArray Client_Script(const QString& tag);

// Points the updater at folder and clears its process state.
void Use_Folder(const TestFolder& folder);
