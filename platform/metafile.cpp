/*
 * Turns picture files into QImage objects, EMF ones by way of SVG. Load_Picture_File sends a file
 * with the emf suffix through Render_Emf, which gets SVG text from Emf_To_Svg and paints it; that
 * conversion starts only after the record chain has been walked. Other files go to QImageReader. A
 * failing step returns an empty result, and its text travels back through the optional error
 * pointer. Nothing is kept between calls.
 */
#include "platform/metafile.h"

#include <emf2svg.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdlib>

namespace platform {
namespace {

constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrEof = 14;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kMaxSide = 4096;

quint32 U32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(d.constData()) + at);
}

void Set(QString* error, const QString& text) {
    if (error) *error = text;
}

}  // namespace

bool Is_Enhanced_Metafile(const QByteArray& data) {
    const qsizetype n = data.size();
    // The length test comes first because the reads at offsets 0, 4 and 40 need those bytes to
    // exist.
    if (n < 88 || U32(data, 0) != kEmrHeader || U32(data, 40) != kEmfSignature) return false;
    const quint32 headerSize = U32(data, 4);
    if (headerSize < 88 || headerSize % 4 || headerSize > quint64(n)) return false;
    // Every record lies inside the file and the chain ends with EMR_EOF.
    qsizetype at = 0;
    // A size of at least 8 moves the walk forward, and a size within n - at keeps it inside the
    // data. With n = 108, a header of 88 leads to offset 88, where an end record of 20 bytes gives
    // true.
    while (at + 8 <= n) {
        const quint32 type = U32(data, at);
        const quint32 size = U32(data, at + 4);
        if (size < 8 || size % 4 || quint64(size) > quint64(n - at)) return false;
        if (type == kEmrEof) return true;
        at += size;
    }
    return false;
}

QByteArray Emf_To_Svg(const QByteArray& emf, QString* error) {
    if (!Is_Enhanced_Metafile(emf)) {
        Set(error, QStringLiteral("not an enhanced metafile"));
        return {};
    }
    QByteArray copy = emf;  // the converter takes a writable buffer
    generatorOptions options{};
    char nameSpace[] = "svg";
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(copy.data(), size_t(copy.size()), &out, &outLength, &options);
    QByteArray svg;
    if (ok && out) svg = QByteArray(out, qsizetype(outLength));
    std::free(out);
    if (svg.isEmpty()) Set(error, QStringLiteral("the metafile could not be converted"));
    return svg;
}

QImage Render_Emf(const QByteArray& emf, QSize size, QString* error) {
    const QByteArray svg = Emf_To_Svg(emf, error);
    if (svg.isEmpty()) return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        Set(error, QStringLiteral("the metafile could not be drawn"));
        return {};
    }
    if (size.isEmpty()) size = renderer.defaultSize();
    if (size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide) {
        Set(error, QStringLiteral("the metafile has no usable size"));
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage Load_Picture_File(const QString& path, QString* error) {
    QFile f(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        Set(error, QStringLiteral("cannot open file ") + path);
        return {};
    }
    if (QFileInfo(path).suffix().compare(u"emf", Qt::CaseInsensitive) == 0) {
        QString why;
        QImage image = Render_Emf(f.readAll(), {}, &why);
        if (image.isNull()) Set(error, path + QStringLiteral(": ") + why);
        return image;
    }
    f.close();
    QImageReader reader(path);
    // The content picks the decoder here, so a PNG named .jpg still loads; only the EMF choice
    // above goes by suffix.
    reader.setDecideFormatFromContent(true);
    const QSize natural = reader.size();
    // The limit is 4 x 4096 = 16384 a side, checked before decoding. A format that cannot tell its
    // size gives -1 x -1 and goes on to read().
    if (natural.width() > kMaxSide * 4 || natural.height() > kMaxSide * 4) {
        Set(error, path + QStringLiteral(": picture too large"));
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) Set(error, path + QStringLiteral(": ") + reader.errorString());
    return image;
}

}  // namespace platform
