#pragma once
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The picture list file: one picture per line, either a path alone or a path, "=" and
// comma-separated width,height pairs that ask for resized copies of that picture.

// Sides of a resized copy are whole numbers from 1 to this; larger ones are refused.
inline constexpr int kMaxVariantSide = 4096;

struct Picture_List_Entry {
    QString path;           // as written, blanks around it removed
    QList<QSize> variants;  // resized copies, in the order of the line
};

// Blank lines are skipped. A value that is not a side, or the last value of an odd list, is
// skipped with one text in problems (when given); the rest of the line still counts.
QList<Picture_List_Entry> Read_Picture_List(const QStringList& lines, QStringList* problems);

// The cache name of a resized copy: path + "_" + W + "x" + H + ".bmp".
QString Picture_Variant_Name(const QString& path, QSize size);

// The folder part of a path with its trailing separator ("\" or "/"), empty when it has none.
QString Folder_Part(const QString& path);
