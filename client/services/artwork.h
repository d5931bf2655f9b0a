#pragma once
// The client's own pictures (the lobby's and its dialogs'), drawn in code. A file of the same
// name in the program's images folder replaces the drawn picture.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace artwork {

// The picture file images\<name> when it exists, else the drawn picture.
QPixmap Picture(const QString& name, const QPixmap& drawn);
// The picture file at path; on a screen of a ratio above 1 its twice-size twin ("x@2x.png")
// where there is one, marked with its ratio so it draws at the same logical size.
QPixmap Picture_At_Ratio(const QString& path, qreal ratio);

// ratio: the screen's device pixel ratio; the picture holds size x ratio pixels.
QPixmap Logo(QSize size, qreal ratio = 1);
QPixmap Banner(QSize size);
// kind: "user", "history", "login", "options", "support", "store", "share"
QPixmap Tool_Icon(const QString& kind, QSize size);
QPixmap Avatar(QSize size);
QPixmap Rank_Badge(QSize size);
QPixmap Stars(int filled, QSize size);
QPixmap No_Tournament_Picture(QSize size);

}  // namespace artwork
