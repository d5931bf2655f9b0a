/*
 * Checks the free helper functions for colours, files, window shapes, sorting, column widths and
 * the quick help setting, each in a test of its own. Those that touch the disk first create a
 * Test_Folder, against which relative names and the registry file are then resolved. The widget
 * tests only read back masks, margins and sizes, so nothing has to be shown. Many cases feed bad
 * input: missing folders, paths that lead outside, null pointers and indexes out of range.
 */
#include "client/services/shared_routines.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QTableView>

#include "platform/registry.h"
#include "test_folder.h"

namespace {

TEST(SharedRoutines, RgbToColorCutsEachComponent) {
    EXPECT_EQ(RGB_To_Color({0x21, 0x45, 0x81}), QColor(0x21, 0x45, 0x81));
    // Each component keeps its low eight bits and is not clamped: 263 becomes 7, while -1 and 511
    // both become 255.
    EXPECT_EQ(RGB_To_Color({256 + 7, -1, 511}), QColor(7, 255, 255));
}

TEST(SharedRoutines, SaveBitmapJpeg) {
    Test_Folder folder;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The folder is not created by the save, which fails until the caller has made it. Backslashes
    // in the name count as folder separators.
    EXPECT_TRUE(Save_Bitmap_Jpeg(image, "tempAvatarImages\\shot.jpg") == false);  // no folder yet
    QDir().mkpath(folder.Path("tempAvatarImages"));
    EXPECT_TRUE(Save_Bitmap_Jpeg(image, "tempAvatarImages\\shot.jpg"));
    QImage back(folder.Path("tempAvatarImages/shot.jpg"), "JPG");
    // JPEG is lossy, so the size is compared and not the pixels.
    EXPECT_EQ(back.size(), QSize(20, 10));
    EXPECT_FALSE(Save_Bitmap_Jpeg(QImage(), "empty.jpg"));
    // A name that climbs out of the folder is refused, as is a null image.
    EXPECT_FALSE(Save_Bitmap_Jpeg(image, "..\\outside.jpg"));
}

TEST(SharedRoutines, WriteTextAt) {
    Test_Folder folder;
    auto bytes = [&](const char* name) {
        QFile f(folder.Path(name));
        // The lambda returns a value, so a fatal ASSERT, which needs a void function, cannot be
        // used here.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    EXPECT_TRUE(Write_Text_At("a.txt", 0, QStringLiteral("Aé")));
    // Text is stored as two bytes per character, low byte first and without a byte order mark. The
    // explicit length is needed because the expected bytes contain zeros.
    EXPECT_EQ(bytes("a.txt"), QByteArray("A\0\xE9\0", 4));
    EXPECT_TRUE(Write_Text_At("a.txt", 3, "B"));  // created anew: the old text is gone
    // The offset counts bytes, not characters: three zeros fill the gap, then come the two bytes
    // of "B".
    EXPECT_EQ(bytes("a.txt"), QByteArray("\0\0\0B\0", 5));
    // Empty text reports false, but the file has been emptied by then; false does not mean
    // untouched.
    EXPECT_FALSE(Write_Text_At("a.txt", 0, ""));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("a.txt")));
    EXPECT_EQ(bytes("a.txt").size(), 0);
    EXPECT_FALSE(Write_Text_At("a.txt", -1, "x"));
    EXPECT_FALSE(Write_Text_At("no_folder\\a.txt", 0, "x"));
}

TEST(SharedRoutines, WindowRegions) {
    QWidget panel;
    panel.resize(100, 50);
    Set_Ellipse_Region(&panel);
    EXPECT_TRUE(panel.mask().contains(QPoint(50, 25)));
    EXPECT_FALSE(panel.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(panel.mask().contains(QPoint(50, 0)));
    // The ellipse stays one pixel inside the panel on every side: 100 by 50 gives 98 by 48
    // starting at 1, 1. That is why the top middle point is outside.
    EXPECT_EQ(panel.mask().boundingRect(), QRect(1, 1, 98, 48));

    QWidget notifications;
    notifications.setObjectName("spSkinPanelNotifications");
    notifications.resize(200, 100);
    auto* scroll = new QWidget(&notifications);
    scroll->setObjectName("spSkinScrollPanelNotif");
    scroll->resize(180, 80);
    // For a panel with this object name, the scroll panel inside it, also found by name, is
    // rounded in the same call.
    Set_RoundRect_Region(&notifications, 30, 30);
    EXPECT_TRUE(notifications.mask().contains(QPoint(100, 50)));
    EXPECT_TRUE(notifications.mask().contains(QPoint(100, 1)));
    EXPECT_FALSE(notifications.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(scroll->mask().isEmpty());
    EXPECT_FALSE(scroll->mask().contains(QPoint(0, 0)));

    QLineEdit edit;
    edit.resize(80, 20);
    Set_RoundRect_Region(&edit, 8, 8);
    // A line edit also gets a margin, which keeps its text off the rounded border.
    EXPECT_EQ(edit.textMargins(), QMargins(2, 2, 2, 2));

    QWidget pointer;
    pointer.resize(20, 10);
    Set_Triangle_Region(&pointer);
    Set_Triangle_Region(&pointer);  // shaped again: still one outline
    // The points show a triangle with its tip at the top: the bottom middle is inside, both upper
    // corners are cut away.
    EXPECT_TRUE(pointer.mask().contains(QPoint(10, 8)));
    EXPECT_FALSE(pointer.mask().contains(QPoint(1, 1)));
    EXPECT_FALSE(pointer.mask().contains(QPoint(18, 1)));
    EXPECT_EQ(pointer.findChildren<QWidget*>().size(), 1);
}

// The second argument is the last index to sort, inclusive. With 1 the third element stays put, 10
// is cut to the end of the list, and -1 or an empty list changes nothing.
TEST(SharedRoutines, SortIntegers) {
    struct C {
        QList<int> in;
        int high;
        QList<int> want;
    };
    const C cases[] = {
        {{5, 3, 1}, 2, {1, 3, 5}},
        {{9}, 0, {9}},
        {{4, 4, 2, 4}, 3, {2, 4, 4, 4}},
        {{3, 2, 1}, 1, {2, 3, 1}},
        {{3, 2, 1}, 10, {1, 2, 3}},
        {{}, 3, {}},
        {{2, 1}, -1, {2, 1}},
    };
    for (const C& c : cases) {
        QList<int> v = c.in;
        Sort_Integers(v, c.high);
        EXPECT_EQ(v, c.want);
    }
}

// Fixes the scroll bar's width at 17, so the expected column widths do not depend on the
// platform's style.
class Scroll_Bar_17 : public QProxyStyle {
public:
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        return m == PM_ScrollBarExtent ? 17 : QProxyStyle::pixelMetric(m, o, w);
    }
};

TEST(SharedRoutines, FitLobbyColumns) {
    QStandardItemModel model(0, 4);
    QTableView view;
    view.setModel(&model);
    // The header would otherwise hold narrow columns at its own minimum and spoil the sums.
    view.horizontalHeader()->setMinimumSectionSize(1);
    // Declared before the grid because setStyle does not take ownership: the style has to outlive
    // the widget that uses it.
    Scroll_Bar_17 style;
    QWidget grid;
    grid.setStyle(&style);
    auto widths = [&] {
        QList<int> w;
        for (int c = 0; c < 4; ++c) w.append(view.horizontalHeader()->sectionSize(c));
        return w;
    };
    for (int c = 0; c < 4; ++c) view.horizontalHeader()->resizeSection(c, 50);
    view.horizontalHeader()->hideSection(2);

    grid.resize(150 + 17, 100);  // 17 wider than the three visible columns
    Fit_Lobby_Columns(&view, &grid, "ignored");
    // Of the 167, 159 are available; the 9 left over above 150 give each visible column 3 more.
    // The hidden column gets no share and reads as 0.
    EXPECT_EQ(widths(), (QList<int>{53, 53, 0, 53}));

    grid.resize(100, 100);  // now narrower: available 92, (159 - 92) div 3 = 22
    Fit_Lobby_Columns(&view, &grid, "");
    EXPECT_EQ(widths(), (QList<int>{31, 31, 0, 31}));

    for (int c = 0; c < 4; ++c) view.horizontalHeader()->hideSection(c);
    Fit_Lobby_Columns(&view, &grid, "");  // no visible column: nothing, no division by zero
    Fit_Lobby_Columns(nullptr, &grid, "");
}

// The position is the index just after the last slash, and the name is what follows. Characters
// unfit for a file name become underscores, and a bare ".." becomes "__", so the result cannot
// name another folder.
TEST(SharedRoutines, ExtractUrlFileName) {
    struct C {
        const char* in;
        int position;
        const char* name;
    };
    const C cases[] = {
        {"a/b/c.png", 4, "c.png"},
        {"c.png", 0, "c.png"},
        {"http://host/avatars/", 20, ""},
        {"http://host/a/..", 14, "__"},
        {"http://host/x\\..\\..\\evil.dll", 12, "x_.._.._evil.dll"},
        {"http://host/img.php?id=3&t=<a>", 12, "img.php_id=3&t=_a_"},
        {"", 0, ""},
    };
    for (const C& c : cases) {
        // Both outputs start with values no case expects, which shows that they are written even
        // for empty input.
        int position = -5;
        QString name = "old";
        Extract_URL_FileName(c.in, position, name);
        EXPECT_EQ(position, c.position) << c.in;
        EXPECT_EQ(name, c.name) << c.in;
    }
}

// Files go at every depth, hidden ones included, while real folders stay. A link is removed as an
// entry, and what it points to is not touched.
TEST(SharedRoutines, EmptyFolderKeepsFoldersAndNeverFollowsLinks) {
    Test_Folder folder;
    folder.Write("cache/a.png", "a");
    folder.Write("cache/sub/b.png", "b");
    folder.Write("cache/sub/deeper/c.png", "c");
    folder.Write("cache/.hidden", "h");
    folder.Write("outside/keep.txt", "k");
    ASSERT_TRUE(QFile::link(folder.Path("outside"), folder.Path("cache/link_dir")));
    ASSERT_TRUE(QFile::link(folder.Path("outside/keep.txt"), folder.Path("cache/sub/link_file")));
    Empty_Folder(folder.Path("cache"));
    EXPECT_EQ(QDir(folder.Path("cache"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"sub"});
    EXPECT_EQ(QDir(folder.Path("cache/sub"))
                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"deeper"});
    EXPECT_TRUE(QDir(folder.Path("cache/sub/deeper")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder.Path("outside/keep.txt")));

    // A folder that is itself a link is left alone.
    ASSERT_TRUE(QFile::link(folder.Path("outside"), folder.Path("cache_link")));
    Empty_Folder(folder.Path("cache_link"));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("outside/keep.txt")));
    Empty_Folder(folder.Path("no_such_folder"));
}

TEST(SharedRoutines, ReadQuickHelpHidden) {
    Test_Folder folder;
    EXPECT_FALSE(Read_QuickHelp_Hidden("bob"));
    platform::TRegistry reg;
    // The second argument asks not to create the key, so opening it proves that the first read
    // already made it and stored the default "1".
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Zentak\\bob\\QuickHelp", false));
    EXPECT_EQ(reg.ReadString("ShowQuickAtStart"), "1");
    EXPECT_FALSE(Read_QuickHelp_Hidden("BOB"));  // the same key

    ASSERT_TRUE(reg.WriteString("ShowQuickAtStart", "0"));  // what the quick help's box writes
    // The stored value says whether to show the help, so the answer is its opposite: "0" means
    // hidden.
    EXPECT_TRUE(Read_QuickHelp_Hidden("bob"));

    // Another name never reaches bob's key.
    EXPECT_FALSE(Read_QuickHelp_Hidden("bob\\QuickHelp"));
    EXPECT_FALSE(Read_QuickHelp_Hidden("x\\..\\bob"));
    EXPECT_TRUE(Read_QuickHelp_Hidden("bob"));

    // A key without the value gives false.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zentak\\ann\\QuickHelp", true));
    EXPECT_FALSE(Read_QuickHelp_Hidden("ann"));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("files/registry.ini")));
}

}  // namespace
