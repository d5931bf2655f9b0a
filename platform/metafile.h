#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// Enhanced metafiles (.emf), the vector pictures of the cards, read through an EMF to SVG
// conversion. The record chain is checked before conversion: a file that is not a whole EMF
// is refused, never handed on.
bool Is_Enhanced_Metafile(const QByteArray& data);
// SVG text of an EMF; empty (with *error set when given) when it cannot be read.
QByteArray Emf_To_Svg(const QByteArray& emf, QString* error = nullptr);
// Draws an EMF into a transparent image; an empty size gives its own size.
QImage Render_Emf(const QByteArray& emf, QSize size = {}, QString* error = nullptr);

// Reads a picture file of any kind the client uses: PNG, GIF, JPEG, BMP, ICO and EMF.
// A null image (with *error set) when the file is missing or cannot be read.
QImage Load_Picture_File(const QString& path, QString* error = nullptr);

}  // namespace platform
