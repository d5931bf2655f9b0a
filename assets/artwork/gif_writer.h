#pragma once
#include <QImage>
#include <QString>

// Writes an image as a GIF89a file (Qt reads GIF but does not write it). Pixels with alpha
// below half are transparent; more than 255 colours are reduced to a 6x7x6 colour cube.
bool Write_Gif(const QImage& image, const QString& path);
