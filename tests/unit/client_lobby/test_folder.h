/*
 * Points the program folder and the current directory at a temporary folder while the object
 * lives, and fills it by relative path, making parent folders first.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/paths.h"

// A fresh program folder that is also the current directory, for one test.
class Test_Folder {
public:
    Test_Folder() : old_(QDir::currentPath()) {
        platform::SetProgramFolder(dir_.path());
        QDir::setCurrent(dir_.path());
    }
    // This body runs before dir_ is destroyed, so the process has left the folder when
    // QTemporaryDir removes it.
    ~Test_Folder() { QDir::setCurrent(old_); }
    QString Path(const QString& rel) const { return dir_.filePath(rel); }
    void Write(const QString& rel, const QByteArray& data) const {
        QDir().mkpath(QFileInfo(Path(rel)).path());
        QFile f(Path(rel));
        if (f.open(QIODevice::WriteOnly)) f.write(data);
    }
    void Copy_Asset(const QString& rel) const {
        QDir().mkpath(QFileInfo(Path(rel)).path());
        // QFile::copy does not overwrite: a file already at rel stays as it is.
        QFile::copy(QStringLiteral(ZENTAK_ASSETS_DIR "/") + rel, Path(rel));
    }

private:
    QString old_;
    QTemporaryDir dir_;
};
