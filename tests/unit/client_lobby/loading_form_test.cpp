// The loading window's timers and keys, and the image button's pictures.
#include "client/dialogs/loading_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "client/dialogs/img_btn.h"
#include "test_folder.h"

namespace {

TEST(LoadingForm, CancelAfterSevenSecondsCloseAfterTwoMinutes) {
    Test_Folder folder;
    TForm_Loading form;
    EXPECT_EQ(form.size(), QSize(320, 120));
    EXPECT_EQ(form.Timer1->interval(), 7000);
    EXPECT_EQ(form.Timer2->interval(), 120000);
    EXPECT_EQ(form.ButtonClose->text(), "Cancel");
    EXPECT_EQ(form.Movie, nullptr);  // no picture in this folder: the window still works

    // Showing the window starts both timers, so each show gets its own 7 seconds and two minutes.
    form.show();
    EXPECT_TRUE(form.ButtonClose->isHidden());
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_TRUE(form.Timer2->isActive());
    // The handler is called directly in place of waiting 7 seconds. It reveals Cancel and stops
    // its own timer, while Timer2 has to keep running until the window closes.
    form.Timer1Timer();
    EXPECT_FALSE(form.ButtonClose->isHidden());
    EXPECT_FALSE(form.Timer1->isActive());

    // Closed early, the next show hides Cancel again until its 7 seconds.
    form.ButtonClose->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Timer2->isActive());
    form.show();
    EXPECT_TRUE(form.ButtonClose->isHidden());

    // This second show was never cancelled, so Timer1 is still pending here. Closing through the
    // two-minute handler has to stop it as well, or it would fire on a hidden window.
    form.Timer2Timer();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(form.Timer2->isActive());
}

TEST(LoadingForm, AnyKeyCancelsEvenBeforeCancelShows) {
    Test_Folder folder;
    TForm_Loading form;
    form.show();
    // Timer1 has not fired yet and Cancel is still hidden, so the key has to close the window
    // without help from the button.
    QTest::keyClick(&form, Qt::Key_A);
    EXPECT_FALSE(form.isVisible());
    form.show();
    QTest::keyClick(&form, Qt::Key_Shift);  // no character: nothing
    EXPECT_TRUE(form.isVisible());
}

TEST(LoadingForm, PlaysTheAnimationOfTheWorkingFolder) {
    Test_Folder folder;
    QDir().mkpath(folder.Path("images"));
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::red);
    // Qt's own GIF plugin only reads, so the first save can return false. The PNG bytes then go
    // under the same .gif name, and the test stops here if neither format could be written.
    ASSERT_TRUE(frame.save(folder.Path("images/loading.gif"), "GIF") ||
                frame.save(folder.Path("images/loading.gif"), "PNG"));
    // Built only after the picture is on disk, because Movie is already set or null once the
    // constructor returns.
    TForm_Loading form;
    ASSERT_NE(form.Movie, nullptr);
    form.show();
    EXPECT_NE(form.Movie->state(), QMovie::NotRunning);
    form.close();
    EXPECT_EQ(form.Movie->state(), QMovie::NotRunning);
}

TEST(LoadingForm, TheProgramFolderHasItsAnimation) {
    QMovie movie(QStringLiteral(ZENTAK_CLIENT_DIR "/images/loading.gif"));
    ASSERT_TRUE(movie.isValid());
    // A still picture would count one frame, and a format that cannot count its frames gives 0.
    EXPECT_GT(movie.frameCount(), 1);
    // A movie has no current image until a frame is loaded. The size expected below is that of the
    // form itself, 320 by 120.
    ASSERT_TRUE(movie.jumpToFrame(0));
    EXPECT_EQ(movie.currentImage().size(), QSize(320, 120));
}

class ImgBtn : public ::testing::Test {
protected:
    void SetUp() override {
        // With a side of 20, the point (5, 5) lies inside the button and (40, 5) outside it.
        btn.resize(20, 20);
        btn.setPic(Picture(1));
        btn.setPicDown(Picture(2));
        btn.setPicUp(Picture(3));
        btn.OnMouseEnter = [this] { events += "enter "; };
        btn.OnMouseLeave = [this] { events += "leave "; };
        btn.OnMouseDown = [this] { events += "down "; };
        btn.OnMouseUp = [this] { events += "up "; };
        btn.show();
    }
    // Each picture is a square with its own side, so its width alone tells which one the button
    // shows.
    static QPixmap Picture(int side) {
        QPixmap p(side, side);
        p.fill(Qt::blue);
        return p;
    }
    int Shown() const { return btn.pixmap().width(); }  // 1 normal, 2 pressed, 3 hover
    void Enter() {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), btn.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&btn, &e);
    }
    void Leave() {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&btn, &e);
    }
    // The held argument is the button state after the event: LeftButton for a press or a drag,
    // NoButton for a release.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, btn.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&btn, &e);
    }
    TImgBtn btn;
    QString events;
};

TEST_F(ImgBtn, PressedPictureFollowsTheCursorWhileHeld) {
    EXPECT_EQ(Shown(), 1);
    Enter();
    EXPECT_EQ(Shown(), 3);
    int clicks = 0;
    QObject::connect(&btn, &TImgBtn::clicked, [&] { ++clicks; });
    Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(btn.Button_Held());
    Mouse(QEvent::MouseMove, {40, 5}, Qt::LeftButton);  // out with the button held
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(btn.Mouse_Inside());
    Mouse(QEvent::MouseMove, {6, 6}, Qt::LeftButton);  // back in
    EXPECT_EQ(Shown(), 2);
    Mouse(QEvent::MouseMove, {40, 5}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {40, 5}, Qt::NoButton);  // released outside
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(btn.Button_Held());
    EXPECT_EQ(clicks, 0);
    // No Leave event was sent in this part. Both "leave" entries come from the moves to x = 40,
    // and the second "enter" from the move back to (6, 6). The release outside still reports "up",
    // though it makes no click.
    EXPECT_EQ(events, "enter down leave enter leave up ");

    Enter();
    Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    // Released inside, the button returns to the hover picture and not the normal one, because the
    // cursor is still over it.
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(clicks, 1);
    Leave();
    EXPECT_EQ(Shown(), 1);
}

TEST_F(ImgBtn, UnsupportedKeepsItsPictureAndEvents) {
    // Switched off only after SetUp has set the pictures and handlers, so the normal picture stays
    // and no handler runs.
    btn.Supported = false;
    Enter();
    Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(events, "");
    btn.setPicUp(Picture(4));  // only stored
    EXPECT_EQ(Shown(), 1);
    btn.setPic(Picture(5));  // shown at once
    EXPECT_EQ(Shown(), 5);
}

}  // namespace
