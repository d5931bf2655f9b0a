/*
 * Turns the lines of a picture list into entries, each a path with the sizes wanted, and builds
 * names from paths. Read_Picture_List goes through the lines once and checks each number with
 * Side; a refused size is left out, but its entry stays.
 */
#include "common/picture_list.h"

namespace {

int Side(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // 0 can stand for "not a side" because valid sides start at 1.
    return ok && v >= 1 && v <= kMaxVariantSide ? v : 0;
}

}  // namespace

QList<Picture_List_Entry> Read_Picture_List(const QStringList& lines, QStringList* problems) {
    QList<Picture_List_Entry> entries;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        if (line.trimmed().isEmpty()) continue;
        Picture_List_Entry e;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            e.path = line.trimmed();
            entries.append(e);
            continue;
        }
        e.path = line.left(eq).trimmed();
        // Empty parts are dropped before pairing, so "10,,20" gives the one size 10 x 20.
        const QStringList values = line.mid(eq + 1).split(u',', Qt::SkipEmptyParts);
        // Stops before an unpaired last value, which is reported after the loop.
        for (int k = 0; k + 1 < values.size(); k += 2) {
            const int w = Side(values.at(k));
            const int h = Side(values.at(k + 1));
            if (w && h) {
                e.variants.append(QSize(w, h));
            } else if (problems) {
                problems->append(QStringLiteral("line %1: size \"%2,%3\" skipped")
                                     .arg(n + 1)
                                     .arg(values.at(k).trimmed(), values.at(k + 1).trimmed()));
            }
        }
        if (values.size() % 2 && problems)
            problems->append(QStringLiteral("line %1: unpaired value \"%2\" skipped")
                                 .arg(n + 1)
                                 .arg(values.last().trimmed()));
        entries.append(e);
    }
    return entries;
}

QString Picture_Variant_Name(const QString& path, QSize size) {
    return path + u'_' + QString::number(size.width()) + u'x' + QString::number(size.height()) +
           QStringLiteral(".bmp");
}

QString Folder_Part(const QString& path) {
    // Whichever separator comes last counts, so paths that mix both kinds work too.
    const qsizetype cut = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return cut < 0 ? QString() : path.left(cut + 1);
}
