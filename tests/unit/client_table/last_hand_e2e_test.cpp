// The last-hand window at a table where hands keep ending, against the dealing test server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "client/lobby/lobby_form.h"
#include "client/services/logs_form.h"
#include "client/session/dispatch_words.h"
#include "client/table/table_form.h"
#include "client/table/window_history_form.h"
#include "live_lobby.h"
#include "lobby_start.h"
#include "platform/file_dialogs.h"
#include "platform/paths.h"
#include "test_server_process.h"

namespace {

// The name in the ACCEPTED line is the one the test waits for as ScreenName before it joins a
// table.
const char kGame[] =
    "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";
// Pia and Per are already seated, which meets min_player=2, so hands can be dealt while ann only
// watches. Their 150000 stacks lie inside the 40000 to 200000 buy-in range.
const char kTables[] =
    "CHANNEL POKER|FUN|Lindenhall|10/20 NL|Texas Hold'em|2|2|0|0|all\n"
    "GR 0 poker info Lindenhall rules min_player=2 max_player=4 min_buyin=40000 "
    "max_buyin=200000 watching=0\n"
    "GR 0 poker info Lindenhall players Pia,150000,1,Per,150000,1,\n";

class LastHand : public Live_Lobby {
protected:
    // Runs even when an ASSERT ends the test early; if the window was not created yet, deleting
    // the null pointer does nothing. Clearing the global keeps a later test from reaching a
    // deleted window.
    void TearDown() override {
        delete frmWindowHistory;
        frmWindowHistory = nullptr;
        Live_Lobby::TearDown();
    }
};

TEST_F(LastHand, ShareStaysWhileShownAndTheNextShowingOffersTheNewPicture) {
    Start_Lobby({{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}},
                {"--dealer", "game", "--tables", Write_File("tables.txt", kTables), "--seed", "5",
                 "--bot-pause", "0", "--hand-pause", "1", "--start-delay", "0", "--turn-time",
                 "1"});
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 20000));
    frmWindowHistory = new TfrmWindowHistory;

    lobby_form1->Sending_socket("JOIN 0 poker Lindenhall");
    // TableExists(0) has to come first: it guards the ListTables[0] access while the join is still
    // being answered.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
        10000));
    TfrmTable* t = lobby_form1->ListTables[0];
    // The bots' hands end one after another; the first one's picture is shown and saved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->Last_Hand_Picture.isNull(); }, 60000));
    QTest::mouseClick(t->spSkinButtonLastHand, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return frmWindowHistory->isVisible(); }, 5000));
    EXPECT_TRUE(frmWindowHistory->btnSave->isVisible());
    // The file name is queued before the click, so that saving finds its answer without a user at
    // the dialog.
    platform::ScriptFileNames({root + "shot.jpg"});
    QTest::mouseClick(frmWindowHistory->btnSave, Qt::LeftButton);
    ASSERT_TRUE(frmWindowHistory->spSkinBtnShare->isVisible());
    // Qt gives unmodified copies of a picture the same cacheKey, so one number tells whether the
    // window still holds this hand. A hand that ended since the click does no harm: the wait below
    // is then met at once.
    const qint64 shown = frmWindowHistory->Picture.cacheKey();

    // A further hand's end: the window keeps its picture and its Share button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Last_Hand_Picture.cacheKey() != shown; }, 60000));
    EXPECT_TRUE(frmWindowHistory->spSkinBtnShare->isVisible());
    EXPECT_FALSE(frmWindowHistory->btnSave->isVisible());
    EXPECT_EQ(frmWindowHistory->Picture.cacheKey(), shown);

    // Shown again, it holds the latest hand, to be saved first.
    frmWindowHistory->close();
    QTest::mouseClick(t->spSkinButtonLastHand, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return frmWindowHistory->isVisible(); }, 5000));
    // Checked only as different from the first picture, because further hands may end between the
    // click and this line.
    EXPECT_NE(frmWindowHistory->Picture.cacheKey(), shown);
    EXPECT_TRUE(frmWindowHistory->btnSave->isVisible());
    EXPECT_FALSE(frmWindowHistory->spSkinBtnShare->isVisible());
}

}  // namespace
