/*
 * Loads every picture of a list file into memory at construction and later hands out copies by
 * file name. Names and images sit in two parallel lists, so an index found in one is valid in the
 * other. Problems from reading the list and from loading its pictures gather in one list, which
 * the constructor logs in full and shows in a single box. Lookups afterwards use only the loaded
 * lists and never read a picture file.
 */
#include "client/services/picture_loader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "common/lang_file.h"
#include "common/picture_list.h"
#include "platform/message_dialogs.h"
#include "platform/metafile.h"
#include "platform/paths.h"

TPictureLoader* PictureLoader = nullptr;

namespace {

// At most this many problems are listed in the one box of a load; the log has them all.
constexpr int kProblemsShown = 15;

QString Caption() {
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Zentak") : name;
}

// Names are compared without regard to case and to the kind of folder separator.
QString Lookup_Key(const QString& name) {
    QString k = name;
    return k.replace(u'/', u'\\').toCaseFolded();
}

}  // namespace

TPictureLoader::TPictureLoader(const QString& listFile, bool scrambled)
    : listFile(listFile), scrambled(scrambled) {
    QStringList lines;
    const QString path = platform::ResolvePath(listFile);
    QFile f(path);
    if (!path.isEmpty() && f.open(QIODevice::ReadOnly)) {
        lines = Read_Lang_Lines(f.readAll());
    } else {
        Log_Note(QStringLiteral("picture list ") + listFile + QStringLiteral(" cannot be read"));
    }
    // Runs even when the list could not be read: with no lines there is simply nothing to load
    // from it. It must come before the loop below, because it fills problems.
    LoadAllPictures(lines);
    for (const QString& p : problems) Log_Note(QStringLiteral("picture list: ") + p);
    if (!problems.isEmpty()) {
        // With 20 problems the box shows the first 15 and then "... and 5 more".
        QStringList shown = problems.mid(0, kProblemsShown);
        if (problems.size() > kProblemsShown)
            shown.append(QStringLiteral("... and %1 more").arg(problems.size() - kProblemsShown));
        platform::ShowMessageDialog(platform::DialogKind::Error, Caption(), shown.join(u'\n'));
    }
}

TPictureLoader::~TPictureLoader() = default;

void TPictureLoader::LoadAllPictures(const QStringList& lines) {
    const QList<Picture_List_Entry> entries = Read_Picture_List(lines, &problems);
    // The first entry's folder stands in for names that are later asked for without one.
    if (!entries.isEmpty()) baseFolder = Folder_Part(entries.first().path);
    for (const Picture_List_Entry& e : entries) {
        QImage picture;
        const QString path = platform::ResolvePath(e.path);
        if (path.isEmpty()) {
            problems.append(e.path + QStringLiteral(": outside the program folder"));
        } else {
            QString error;
            picture = platform::Load_Picture_File(path, &error);
            if (picture.isNull()) problems.append(e.path + QStringLiteral(": ") + error);
        }
        // A picture that failed keeps its place as an empty one, so later names stay aligned.
        names.append(e.path);
        pictures.append(picture);
        for (const QSize& size : e.variants) {
            // Each variant is stretched to exactly its size, without keeping proportions: a 100x50
            // picture fills a 20x20 variant. The fill comes first because a new QImage has
            // undefined pixels, and a variant of a failed picture stays fully transparent.
            QImage copy(size, QImage::Format_ARGB32_Premultiplied);
            copy.fill(Qt::transparent);
            if (!picture.isNull()) {
                QPainter p(&copy);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRect(QPoint(0, 0), size), picture);
            }
            names.append(Picture_Variant_Name(e.path, size));
            pictures.append(copy);
        }
    }
}

// Returns the first match, or -1. With the base folder "Img\", both "Card.bmp" and "img/CARD.bmp"
// become the key "img\card.bmp".
int TPictureLoader::Find(const QString& fileName) const {
    const QString key =
        Lookup_Key(Folder_Part(fileName).isEmpty() ? baseFolder + fileName : fileName);
    for (int k = 0; k < names.size(); ++k)
        if (Lookup_Key(names.at(k)) == key) return k;
    return -1;
}

// True means the name is listed; if its file failed to load, target receives a null image. On
// false, target is left as it was.
bool TPictureLoader::AssignPicture(QImage& target, const QString& fileName) const {
    QDir().mkpath(platform::ProgramFolder());
    const int k = Find(fileName);
    if (k >= 0) {
        target = pictures.at(k);
        return true;
    }
    platform::ShowMessageDialog(platform::DialogKind::Error, Caption(),
                                QStringLiteral("File missing ") + fileName);
    platform::ShowMessageDialog(platform::DialogKind::Error, Caption(),
                                Lang_Text(QStringLiteral("SAnErrorHasBeenDetectedInThisInst")));
    return false;
}

bool TPictureLoader::AssignPicture(QPixmap& target, const QString& fileName) const {
    QImage image;
    if (!AssignPicture(image, fileName)) return false;
    target = QPixmap::fromImage(image);
    return true;
}
