/*
 * Each test writes small images and a list file into a test folder, builds a TPictureLoader from
 * that list, then checks the names, pictures, problems and dialogs that result. The files have to
 * be in place before the loader is built, because its results are read straight afterwards. Shown
 * dialogs are kept in a record shared by the whole program, so tests that check them take the
 * record first to drop what earlier code left. The last test uses the client's own folder instead.
 */
#include "client/services/picture_loader.h"

#include <gtest/gtest.h>

#include "platform/emf_fixture.h"  // tests/unit/platform
#include "platform/message_dialogs.h"
#include "test_folder.h"

namespace {

// Creates the parent folder first, because QImage::save does not make missing folders. The fatal
// assertion ends only this helper, not the test that called it.
void Picture(const Test_Folder& folder, const QString& rel, QSize size, QColor colour) {
    QDir().mkpath(QFileInfo(folder.Path(rel)).path());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(folder.Path(rel)));
}

TEST(PictureLoader, BaseFolderAndLookupWithoutRegardToCase) {
    Test_Folder folder;
    Picture(folder, "images/table.png", {20, 10}, Qt::green);
    Picture(folder, "images/Chip1.png", {5, 5}, Qt::red);
    // The list uses backslashes and CRLF line ends, so the names must come out without a stray
    // carriage return and still match files saved under forward slashes.
    folder.Write("picfiles.dat", "images\\table.png\r\nimages\\Chip1.png\r\n");
    platform::TakeShownDialogs();
    TPictureLoader loader("picfiles.dat", false);
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
    EXPECT_EQ(loader.Base_Folder(), "images\\");
    // A bare name, the listed path, another case and the other slash must all reach the same 20x10
    // picture.
    for (const char* name :
         {"table.png", "images\\table.png", "IMAGES\\TABLE.PNG", "images/table.png"}) {
        QImage target;
        EXPECT_TRUE(loader.AssignPicture(target, name)) << name;
        EXPECT_EQ(target.size(), QSize(20, 10)) << name;
    }
    QPixmap pixmap;
    EXPECT_TRUE(loader.AssignPicture(pixmap, "chip1.png"));
    EXPECT_EQ(pixmap.size(), QSize(5, 5));
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
}

TEST(PictureLoader, SizedVariantsHaveTheirOwnNamesAndPictures) {
    Test_Folder folder;
    Picture(folder, "card.png", {100, 140}, Qt::blue);
    // The numbers are read as width and height pairs: 80,110 and 40,55 give two scaled copies
    // after the original, so one line makes three entries.
    folder.Write("list.dat", "card.png=80,110,40,55\n");
    TPictureLoader loader("list.dat", false);
    EXPECT_EQ(loader.Names(),
              (QStringList{"card.png", "card.png_80x110.bmp", "card.png_40x55.bmp"}));
    ASSERT_EQ(loader.Pictures().size(), 3);
    EXPECT_EQ(loader.Pictures()[0].size(), QSize(100, 140));
    EXPECT_EQ(loader.Pictures()[1].size(), QSize(80, 110));
    EXPECT_EQ(loader.Pictures()[2].size(), QSize(40, 55));
    // This is about the middle of the 40x55 copy; its colour proves the picture was scaled into
    // it, which the size alone would not.
    EXPECT_EQ(loader.Pictures()[2].pixelColor(20, 27), QColor(Qt::blue));
    QImage target;
    EXPECT_TRUE(loader.AssignPicture(target, "CARD.PNG_40X55.BMP"));
    EXPECT_EQ(target.size(), QSize(40, 55));
}

TEST(PictureLoader, AFailedPictureKeepsItsPlaceAndTheLoadReportsOnce) {
    Test_Folder folder;
    Picture(folder, "a.png", {1, 1}, Qt::red);
    Picture(folder, "b.png", {2, 2}, Qt::green);
    Picture(folder, "c.png", {3, 3}, Qt::blue);
    folder.Write("bad.png", "not a picture");
    // The b.png numbers pair up as 10,x then 20,30 then 0,5 then 99999,9, with 40 left over. Only
    // 20x30 is usable, so b.png gives two entries. The blank line gives none.
    folder.Write("list.dat",
                 "a.png\n"
                 "missing.png\n"
                 "\n"
                 "b.png=10,x,20,30,0,5,99999,9,40\n"
                 "bad.png=4,4\n"
                 "..\\outside.png\n"
                 "/etc/hostname\n"
                 "c.png\n");
    platform::TakeShownDialogs();
    TPictureLoader loader("list.dat", false);
    EXPECT_EQ(loader.Names(),
              (QStringList{"a.png", "missing.png", "b.png", "b.png_20x30.bmp", "bad.png",
                           "bad.png_4x4.bmp", "..\\outside.png", "/etc/hostname", "c.png"}));
    // Pictures run parallel to Names, so a failed load has to leave a null image at its index;
    // dropping it would shift every later picture under a wrong name.
    const auto& p = loader.Pictures();
    ASSERT_EQ(p.size(), 9);
    EXPECT_TRUE(p[1].isNull());
    EXPECT_EQ(p[2].size(), QSize(2, 2));
    EXPECT_EQ(p[3].size(), QSize(20, 30));
    EXPECT_TRUE(p[4].isNull());
    EXPECT_EQ(p[5].size(), QSize(4, 4));  // an empty copy of the same size
    EXPECT_TRUE(p[6].isNull());
    EXPECT_TRUE(p[7].isNull());
    EXPECT_EQ(p[8].size(), QSize(3, 3));
    // missing, three skipped sizes and the unpaired 40, bad, two outside the folder.
    EXPECT_EQ(loader.Load_Problems().size(), 8);
    const QStringList shown = platform::TakeShownDialogs();
    // However many problems were collected, the user sees a single dialog.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("missing.png"));
    QImage target;
    EXPECT_TRUE(loader.AssignPicture(target, "c.png"));
    EXPECT_EQ(target.size(), QSize(3, 3));
}

TEST(PictureLoader, ANameNotInTheListIsReportedAndChangesNothing) {
    Test_Folder folder;
    platform::TakeShownDialogs();
    TPictureLoader loader("no_such_list.dat", false);
    EXPECT_TRUE(loader.Names().isEmpty());
    // A missing list is silent at load; only the later lookup brings up dialogs.
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
    // The target starts with a known size and colour so that any write by the failed lookup would
    // show.
    QImage target(7, 7, QImage::Format_ARGB32);
    target.fill(Qt::yellow);
    EXPECT_FALSE(loader.AssignPicture(target, "note.gif"));
    EXPECT_EQ(target.size(), QSize(7, 7));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(platform::TakeShownDialogs(),
              (QStringList{"File missing note.gif",
                           "An error has been detected in this installation. Please reinstall the "
                           "software and try again"}));
}

TEST(PictureLoader, ReadsEnhancedMetafiles) {
    Test_Folder folder;
    QDir().mkpath(folder.Path("Images"));
    ASSERT_TRUE(Write_Test_Emf(folder.Path("Images/Ah.emf").toLocal8Bit().constData()));
    // Disk, list and lookup each spell this path differently.
    folder.Write("list.dat", "images\\ah.emf=45,64\n");
    TPictureLoader loader("list.dat", false);
    EXPECT_TRUE(loader.Load_Problems().isEmpty()) << loader.Load_Problems().join(' ').toStdString();
    QImage card;
    ASSERT_TRUE(loader.AssignPicture(card, "Ah.emf_45x64.bmp"));
    EXPECT_EQ(card.size(), QSize(45, 64));
    // An unreadable source still gives a copy of the right size, so only a drawn pixel proves the
    // metafile was rendered.
    EXPECT_GT(card.pixelColor(2, 2).red(), 200);
}

TEST(PictureLoader, TheShippedListLoadsCompletely) {
    platform::SetProgramFolder(ZENTAK_CLIENT_DIR);
    platform::TakeShownDialogs();
    TPictureLoader loader("picfiles.dat", false);
    EXPECT_TRUE(loader.Load_Problems().isEmpty())
        << loader.Load_Problems().join('\n').toStdString();
    // A lower bound, so the list may grow without breaking the test.
    EXPECT_GE(loader.Names().size(), 21);
    QImage chip;
    EXPECT_TRUE(loader.AssignPicture(chip, "chip100k.gif"));
    EXPECT_FALSE(chip.isNull());
    // These are opened directly with QImage, without the loader.
    for (const char* name : {"images/favicon.ico", "images/Like1.bmp", "images/error.png",
                             "images/warning.png", "images/info.png", "images/success.png"})
        EXPECT_FALSE(QImage(QStringLiteral(ZENTAK_CLIENT_DIR "/") + name).isNull()) << name;
}

}  // namespace
