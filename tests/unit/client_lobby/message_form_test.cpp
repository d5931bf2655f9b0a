/*
 * Checks the client's message box: its place over the owner, caption, picture and the ways it
 * closes. Display_message_Tournament works on the global Message_form and stays silent for a
 * tournament window that the lobby is closing; the other tests call Display_message on the form
 * directly. One form serves all messages, so each call must reset the text, picture, label layout
 * and timer left by the call before.
 */
#include "client/services/message_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "client/lobby/lobby_form.h"
#include "client/services/config.h"
#include "client/tournament/tournament_form.h"
#include "test_folder.h"

#include "tests/unit/context_link.h"

namespace {

// Makes a new box for each test and deletes it in TearDown, while the owner widget, a member,
// still exists.
class MessageForm : public ::testing::Test {
protected:
    void SetUp() override {
        owner.setGeometry(50, 50, 700, 500);  // the box fits the screen over it
        owner.show();
        Message_form = new TMessage_form;
    }
    void TearDown() override {
        delete Message_form;
        Message_form = nullptr;
    }
    Test_Folder folder;
    TContext_Link link;  // the caption's designation is the lobby's setting
    QWidget owner;
};

TEST_F(MessageForm, ShowsOverTheOwnerWithTheKindInTheCaption) {
    // Set before the call, as the caption is put together when the message is shown: designation,
    // " - ", kind.
    link.context.ClientConfig.Designation = "Morvelant";
    Display_message_Tournament("Error", "<b>Table 3</b> is closed", &owner);
    ASSERT_TRUE(Message_form->isVisible());
    EXPECT_EQ(Message_form->windowTitle(), "Morvelant - Error");
    EXPECT_EQ(Message_form->Label1->text(), "<b>Table 3</b> is closed");
    // Plain text shows the tags as typed instead of letting a message format itself.
    EXPECT_EQ(Message_form->Label1->textFormat(), Qt::PlainText);
    // Centred on the owner's outer frame, title bar included. For a frame 700 wide at x=50 and a
    // box 400 wide, x is 50 + (700 - 400) / 2 = 200.
    const QRect o = owner.frameGeometry();
    EXPECT_EQ(Message_form->x(), o.left() + (o.width() - Message_form->width()) / 2);
    EXPECT_EQ(Message_form->y(), o.top() + (o.height() - Message_form->height()) / 2);
    EXPECT_TRUE(Message_form->Timer1->isActive());
    EXPECT_EQ(Message_form->Timer1->interval(), 15000);
}

TEST_F(MessageForm, AClosingTournamentWindowShowsNothing) {
    TfrmTournament tournament;
    tournament.Closed_From_Lobby = true;
    Display_message_Tournament("Error", "late", &tournament);
    EXPECT_FALSE(Message_form->isVisible());
    // The same window with the flag off does get its message, so the flag alone made the
    // difference.
    tournament.Closed_From_Lobby = false;
    Display_message_Tournament("Error", "now", &tournament);
    EXPECT_TRUE(Message_form->isVisible());
}

TEST_F(MessageForm, ASecondMessageReplacesTheFirstAndRestartsTheTime) {
    Message_form->Display_message("Warning", "first", &owner);
    // Some of its time gone.
    int left = -1;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // remainingTime() is -1 for a stopped timer, hence the lower bound. With 15000 ms in
            // all, the wait ends once less than 14900 is left, a gap wide enough to notice the
            // restart.
            left = Message_form->Timer1->remainingTime();
            return left >= 0 && left < Message_form->Timer1->interval() - 100;
        },
        10000));
    Message_form->Display_message("Information", "second", &owner);
    EXPECT_EQ(Message_form->Label1->text(), "second");
    EXPECT_GT(Message_form->Timer1->remainingTime(), left);
}

TEST_F(MessageForm, ThePictureFollowsTheKindWords) {
    // QImage::save creates no folders, so this write puts images/ in place before the real picture
    // replaces the empty file.
    folder.Write("images/error.png", QByteArray());
    {
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(folder.Path("images/error.png")));
    }
    // Read before the first message, while the label still has its design geometry.
    const int designLeft = Message_form->Label1->x();
    const int designWidth = Message_form->Label1->width();
    Message_form->Display_message("Error", "x", &owner);
    ASSERT_TRUE(Message_form->Image1->isVisibleTo(Message_form));
    const QLabel* image = Message_form->Image1;
    EXPECT_EQ(Message_form->Label1->x(), image->x() + image->width() + 5);
    // The label gives up the picture's width and the gap of 5: 37 pixels for an Image1 32 wide.
    EXPECT_EQ(Message_form->Label1->width(), designWidth - image->width() - 5);

    // No picture file, or no kind word, or two kind words: no picture, the label as designed.
    for (const char* kind : {"Warning", "Notice", "Error Successful"}) {
        // The first pass follows the "Error" message, so it also shows that the picture is hidden
        // and the label moved back.
        Message_form->Display_message(kind, "y", &owner);
        EXPECT_FALSE(Message_form->Image1->isVisibleTo(Message_form)) << kind;
        EXPECT_EQ(Message_form->Label1->x(), designLeft) << kind;
        EXPECT_EQ(Message_form->Label1->width(), designWidth) << kind;
    }
}

TEST_F(MessageForm, OkEnterAndTheTimerClose) {
    Message_form->Display_message("Information", "a", &owner);
    QTest::keyClick(Message_form, Qt::Key_Return);
    EXPECT_FALSE(Message_form->isVisible());
    // A timer left running would close the next message too early.
    EXPECT_FALSE(Message_form->Timer1->isActive());

    Message_form->Display_message("Information", "b", &owner);
    Message_form->Button1->click();
    EXPECT_FALSE(Message_form->isVisible());

    Message_form->Display_message("Information", "c", &owner);
    // Restarts the running timer with 1 ms in place of its 15 seconds, so the real timeout path
    // runs without the wait.
    Message_form->Timer1->start(1);
    EXPECT_TRUE(QTest::qWaitFor([] { return !Message_form->isVisible(); }, 5000));
}

}  // namespace
