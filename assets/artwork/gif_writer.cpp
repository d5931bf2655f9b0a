/*
 * Encodes images as GIF89a data in memory and then writes the file in one go. A picture becomes
 * one palette index per pixel, Lzw turns the indexes into codes that Bit_Writer packs, and the
 * result is cut into blocks of at most 255 bytes. A still picture keeps its exact colours while
 * the table has room for them; otherwise it is rounded to the same colour cube as an animation.
 * The cube starts at index 1 in both, so the index formula and the table loops must change
 * together.
 */
#include "gif_writer.h"

#include <QFile>
#include <QHash>
#include <QList>

namespace {

// Packs codes of varying width into bytes, lowest bits first, as GIF requires. Put(256, 9) emits
// 0x00 and holds back a 1; Put(5, 9) then emits 0x0B, from 1 | 5 << 1, and keeps two bits. At most
// 7 bits wait between calls, so a 12-bit code fits the 32-bit accumulator.
class Bit_Writer {
public:
    void Put(int code, int bits) {
        acc_ |= quint32(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_.append(char(acc_ & 0xFF));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray Finish() {
        if (count_ > 0) bytes_.append(char(acc_ & 0xFF));
        acc_ = 0;
        count_ = 0;
        return bytes_;
    }

private:
    QByteArray bytes_;
    quint32 acc_ = 0;
    int count_ = 0;
};

// LZW with 8-bit symbols: clear 256, end 257, codes up to 12 bits.
QByteArray Lzw(const QByteArray& indexes) {
    constexpr int kClear = 256, kEnd = 257;
    Bit_Writer out;
    // Maps a known string plus one more byte to its code. For the indexes 5, 5, 5 the first pair
    // is new, so 5 goes out and the pair becomes 258; the second pair is found, and 258 goes out.
    QHash<quint32, int> table;
    int codeSize = 9;
    int next = kEnd + 1;
    out.Put(kClear, codeSize);
    if (indexes.isEmpty()) {
        out.Put(kEnd, codeSize);
        return out.Finish();
    }
    int prefix = uchar(indexes.at(0));
    for (qsizetype i = 1; i < indexes.size(); ++i) {
        const int k = uchar(indexes.at(i));
        const quint32 key = (quint32(prefix) << 8) | quint32(k);
        const auto it = table.constFind(key);
        if (it != table.constEnd()) {
            prefix = *it;
            continue;
        }
        out.Put(prefix, codeSize);
        if (next < 4096) {
            table.insert(key, next);
            // The decoder adds its entries one code later than this loop, so the width grows when
            // code 512, 1024 or 2048 is assigned and not one code before.
            if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
            ++next;
        } else {
            // With all 4096 codes in use, a clear code makes the decoder start over in step with
            // the table here.
            out.Put(kClear, codeSize);
            table.clear();
            codeSize = 9;
            next = kEnd + 1;
        }
        prefix = k;
    }
    out.Put(prefix, codeSize);
    out.Put(kEnd, codeSize);
    return out.Finish();
}

void Put16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

}  // namespace

bool Write_Gif(const QImage& source, const QString& path) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return false;

    // Palette: index 0 is transparent, then the image's colours.
    QHash<QRgb, int> index;
    QList<QRgb> palette{qRgb(0, 0, 0)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 128) continue;
            const QRgb c = qRgb(qRed(p), qGreen(p), qBlue(p));
            if (!index.contains(c)) {
                index.insert(c, palette.size());
                palette.append(c);
            }
        }
    // Index 0 counts too, so up to 255 distinct colours are kept exactly.
    const bool cube = palette.size() > 256;
    if (cube) {
        palette = {qRgb(0, 0, 0)};
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b) palette.append(qRgb(r * 51, g * 255 / 6, b * 51));
    }
    QByteArray pixels;
    pixels.reserve(qsizetype(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 128) {
                pixels.append(char(0));
            } else if (cube) {
                // Rounds each channel to its nearest step. The colour (200, 200, 10) gives r 4, g
                // 5, b 0 and the index 1 + (4 * 7 + 5) * 6 + 0 = 199, the place where the loops
                // above put (204, 212, 0).
                const int r = (qRed(p) + 25) / 51, g = (qGreen(p) * 6 + 127) / 255,
                          b = (qBlue(p) + 25) / 51;
                pixels.append(char(1 + (r * 7 + g) * 6 + b));
            } else {
                pixels.append(char(index.value(qRgb(qRed(p), qGreen(p), qBlue(p)))));
            }
        }

    QByteArray gif("GIF89a");
    Put16(gif, w);
    Put16(gif, h);
    gif.append(char(0xF7));  // global colour table of 256 entries
    gif.append(char(0));     // background colour index
    gif.append(char(0));     // no aspect ratio
    // The header announces 256 entries, so a shorter palette is padded with black.
    for (int k = 0; k < 256; ++k) {
        const QRgb c = k < palette.size() ? palette.at(k) : qRgb(0, 0, 0);
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    // Graphic control extension: index 0 is transparent.
    gif.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    gif.append(char(0x2C));  // image descriptor
    Put16(gif, 0);
    Put16(gif, 0);
    Put16(gif, w);
    Put16(gif, h);
    gif.append(char(0));  // no local table, not interlaced
    gif.append(char(8));  // LZW minimum code size
    const QByteArray data = Lzw(pixels);
    // Each block carries its length in one byte: 600 bytes go out as 255, 255 and 90.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = qMin<qsizetype>(255, data.size() - at);
        gif.append(char(n));
        gif.append(data.mid(at, n));
    }
    gif.append(char(0));     // end of the image data
    gif.append(char(0x3B));  // trailer

    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(gif) == gif.size();
}

bool Write_Animated_Gif(const QList<QImage>& frames, int delay, const QString& path) {
    if (frames.isEmpty()) return false;
    const int w = frames.first().width(), h = frames.first().height();
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return false;
    QByteArray gif("GIF89a");
    Put16(gif, w);
    Put16(gif, h);
    gif.append(char(0xF7));
    gif.append(char(0));
    gif.append(char(0));
    for (int k = 0; k < 256; ++k) {
        const int c = k - 1;  // index 0 is black, then the cube
        const bool in = c >= 0 && c < 6 * 7 * 6;
        gif.append(char(in ? (c / 42) * 51 : 0));
        gif.append(char(in ? ((c / 6) % 7) * 255 / 6 : 0));
        gif.append(char(in ? (c % 6) * 51 : 0));
    }
    // The explicit length is needed because the data holds zero bytes, at which a plain C string
    // would end.
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
    for (const QImage& source : frames) {
        const QImage image = source.convertToFormat(QImage::Format_RGB32);
        // The file is not open yet, so a frame of another size leaves an existing file as it was.
        if (image.size() != QSize(w, h)) return false;
        QByteArray pixels;
        pixels.reserve(qsizetype(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = image.pixel(x, y);
                const int r = (qRed(p) + 25) / 51, g = (qGreen(p) * 6 + 127) / 255,
                          b = (qBlue(p) + 25) / 51;
                pixels.append(char(1 + (r * 7 + g) * 6 + b));
            }
        gif.append("\x21\xF9\x04\x04", 4);  // graphic control: keep the frame, no transparency
        Put16(gif, delay);
        gif.append("\x00\x00", 2);
        gif.append(char(0x2C));
        Put16(gif, 0);
        Put16(gif, 0);
        Put16(gif, w);
        Put16(gif, h);
        gif.append(char(0));
        gif.append(char(8));
        const QByteArray data = Lzw(pixels);
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const qsizetype n = qMin<qsizetype>(255, data.size() - at);
            gif.append(char(n));
            gif.append(data.mid(at, n));
        }
        gif.append(char(0));
    }
    gif.append(char(0x3B));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(gif) == gif.size();
}
