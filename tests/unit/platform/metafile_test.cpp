/*
 * Checks the reading of enhanced metafiles on a picture freshly written by the libEMF fixture. The
 * bytes are first damaged in several ways, each of which must be refused with a message, then
 * converted to SVG and drawn, with pixels compared to the known shapes. Last comes the general
 * picture loader, with missing and malformed files.
 */
#include "platform/metafile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "emf_fixture.h"

namespace {

// Leaves card.emf in the caller's folder, where a test can load it again by name. Failures are
// recorded but do not stop the caller.
QByteArray Test_Emf(const QTemporaryDir& dir) {
    const QString path = dir.filePath("card.emf");
    EXPECT_TRUE(Write_Test_Emf(path.toLocal8Bit().constData()));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(Metafile, RecordChainIsCheckedBeforeConversion) {
    QTemporaryDir dir;
    const QByteArray emf = Test_Emf(dir);
    ASSERT_TRUE(platform::Is_Enhanced_Metafile(emf));

    QByteArray badSize = emf;
    badSize[4] = char(0xFF);  // header record longer than the file
    QByteArray badSignature = emf;
    // Offset 40 is where the header keeps its " EMF" signature.
    badSignature[40] = 'X';
    // Cutting 20 bytes removes the closing end-of-file record, and 88 bytes is the length of the
    // basic header. The last case is a header record whose stated size, 8, fits the data but
    // leaves no room for a signature; its length is passed explicitly because the text holds
    // nulls.
    const QByteArray cases[] = {QByteArray(),
                                QByteArray(200, '\0'),
                                emf.left(emf.size() - 20),
                                emf.left(88),
                                badSize,
                                badSignature,
                                QByteArray("\x01\x00\x00\x00\x08\x00\x00\x00", 8)};
    for (const QByteArray& c : cases) {
        EXPECT_FALSE(platform::Is_Enhanced_Metafile(c)) << c.size();
        // Fresh for each case, so each refusal must supply its own message.
        QString error;
        EXPECT_TRUE(platform::Emf_To_Svg(c, &error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Metafile, ReadAndDrawn) {
    QTemporaryDir dir;
    const QByteArray emf = Test_Emf(dir);
    QString error;
    const QByteArray svg = platform::Emf_To_Svg(emf, &error);
    ASSERT_FALSE(svg.isEmpty()) << error.toStdString();
    EXPECT_TRUE(svg.contains("rect"));

    const QImage image = platform::Render_Emf(emf, QSize(40, 40), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(40, 40));
    // The rectangle's corner is red, the ellipse's centre blue.
    const QColor corner = image.pixelColor(3, 3);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.blue(), 60);
    // The ellipse's centre is (20,15) in picture units; scaled by 40/32 and rounded down it falls
    // on pixel (25,18).
    const QColor centre = image.pixelColor(image.width() * 20 / 32, image.height() * 15 / 32);
    EXPECT_GT(centre.blue(), 200);
    EXPECT_LT(centre.red(), 60);

    const QImage loaded = platform::Load_Picture_File(dir.filePath("card.emf"), &error);
    EXPECT_FALSE(loaded.isNull()) << error.toStdString();
}

TEST(Metafile, LoadPictureFileFailures) {
    QTemporaryDir dir;
    QString error;
    EXPECT_TRUE(platform::Load_Picture_File(dir.filePath("none.png"), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // Cleared so that the message checked next comes from this call and not the one before.
    error.clear();
    EXPECT_TRUE(platform::Load_Picture_File(junk.fileName(), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    QFile fakeEmf(dir.filePath("fake.emf"));
    ASSERT_TRUE(fakeEmf.open(QIODevice::WriteOnly));
    // The first four bytes read as 0x01010101, not the record type 1 that opens a metafile.
    fakeEmf.write(QByteArray(500, '\x01'));
    fakeEmf.close();
    EXPECT_TRUE(platform::Load_Picture_File(fakeEmf.fileName(), &error).isNull());
}

}  // namespace
