#pragma once
#include <QImage>
#include <QList>
#include <QString>

// Writes an image as a GIF89a file (Qt reads GIF but does not write it). Pixels with alpha
// below half are transparent; more than 255 colours are reduced to a 6x7x6 colour cube.
bool Write_Gif(const QImage& image, const QString& path);
// Writes the frames (all of the first one's size) as a looping animated GIF89a, each shown for
// delay hundredths of a second, in the 6x7x6 colour cube.
bool Write_Animated_Gif(const QList<QImage>& frames, int delay, const QString& path);
