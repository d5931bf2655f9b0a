#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The update server's manifest, read without touching any file: a root element whose
// children, in document order, are file elements (name, hash) and folder elements (name)
// whose own child elements each give a file inside that folder (name, hash). Other
// elements are skipped. Only Qt Core is used, so the fuzz build can compile this file alone.

struct ManifestFile {
    QString name;
    QString hash;
};

struct ManifestEntry {
    enum class Kind { File, Folder };
    Kind kind = Kind::File;
    QString name;
    QString hash;                  // a file's
    QList<ManifestFile> children;  // a folder's
};

struct Manifest {
    bool valid = false;      // well-formed XML; otherwise entries stays empty
    bool rootFound = false;  // the document element bears the root name
    QString error;
    QList<ManifestEntry> entries;
};

Manifest Parse_Manifest(const QByteArray& xml, const QString& rootName);

// A name the manifest may give a local file or folder: not empty, relative ("/" between
// folders), without "..", ":", "\" or control characters. Downloaded code lands where the
// manifest says, so anything else is refused before the name meets the file system.
bool Is_Safe_Manifest_Name(const QString& name);
