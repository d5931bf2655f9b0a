/*
 * Keeps the program folder and maps Windows style relative paths onto the real file system.
 * SetProgramFolder or the first ProgramFolder call fills one static text, which later calls reuse.
 * ResolvePath walks from the base folder one component at a time, and IsInsideFolder compares
 * cleaned paths as text.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

QString& Folder() {
    static QString folder;
    return folder;
}

QString WithSlash(QString f) {
    if (!f.endsWith(u'/')) f += u'/';
    return f;
}

}  // namespace

QString ProgramFolder() {
    if (Folder().isEmpty()) {
        // applicationDirPath needs an application object; before one exists the working folder is
        // taken, and it stays until SetProgramFolder is called.
        const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QDir::currentPath();
        Folder() = WithSlash(QDir::cleanPath(QDir(dir).absolutePath()));
    }
    return Folder();
}

void SetProgramFolder(const QString& folder) {
    Folder() = WithSlash(QDir::cleanPath(QDir(folder).absolutePath()));
}

bool IsInsideFolder(const QString& path, const QString& folder) {
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString p = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    // The added slash keeps siblings out: /a/bc starts with /a/b but not with /a/b/.
    return p == root || p.startsWith(WithSlash(root));
}

QString ResolvePath(const QString& windowsPath, const QString& base) {
    QString rel = windowsPath;
    rel.replace(u'\\', u'/');
    if (rel.startsWith(u'/') || (rel.size() >= 2 && rel[1] == u':')) return {};
    const QString root = QDir::cleanPath(QDir(base.isEmpty() ? ProgramFolder() : base).absolutePath());

    QString current = root;
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u".") continue;
        // Refused wherever it stands, so even a\..\b gives an empty text.
        if (part == u"..") return {};
        QDir dir(current);
        QString match = part;
        // An exact spelling wins; the folder is listed only when that is missing.
        if (!dir.exists(part)) {
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
        }
        current = current + u'/' + match;
    }
    if (rel.endsWith(u'/') && current != root) current += u'/';
    return current;
}

}  // namespace platform
