// The lobby's close question, driven through a real lobby form offscreen.
#include <QApplication>
#include <gtest/gtest.h>

#include "client/lobby/lobby_form.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "platform/message_dialogs.h"

namespace {

// QApplication keeps a reference to argc and uses argv for its whole life, so these cannot be
// locals of the setup function.
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

class LobbyClose : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A process may hold only one application object, so one that already exists is reused.
        if (!qApp) new QApplication(argc, argv);
    }
    void SetUp() override {
        // The result is dropped on purpose: dialogs left from an earlier test would upset the
        // counts below.
        platform::TakeShownDialogs();
        lobby = new Tlobby_form1;
        lobby_form1 = lobby;
    }
    void TearDown() override {
        delete lobby;
        lobby_form1 = nullptr;
    }
    Tlobby_form1* lobby = nullptr;
};

TEST_F(LobbyClose, OpenTableAsksOnceAndNoKeepsEverythingOpen) {
    auto* table = new TfrmTable;
    lobby->ListTables.append(table);
    // The answer has to be queued before the call, since the question is asked and answered inside
    // FormCloseQuery.
    platform::ScriptAnswers({platform::kNo});

    EXPECT_FALSE(lobby->FormCloseQuery());
    const QStringList asked = platform::TakeShownDialogs();
    ASSERT_EQ(asked.size(), 1);
    // With no visible tournament the first half of the warning is empty, which leaves only the
    // separating space in front of the table text.
    EXPECT_TRUE(asked[0].startsWith(u' ' + lobby->GetLangText("sOpenedTable"))) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(lobby->GetLangText("SSurecloseapp")));
    ASSERT_EQ(lobby->ListTables.size(), 1);
    EXPECT_EQ(lobby->ListTables[0].data(), table);
}

TEST_F(LobbyClose, YesClosesAndFreesEveryWindowInTheLists) {
    // A QPointer turns null when its object is destroyed. It is checked right after the call, so a
    // deletion put off to the event loop would fail the test.
    QPointer<TfrmTable> table = new TfrmTable;
    lobby->ListTables.append(table.data());
    platform::ScriptAnswers({platform::kYes});
    EXPECT_TRUE(lobby->FormCloseQuery());
    EXPECT_TRUE(lobby->ListTables.isEmpty());
    EXPECT_TRUE(table.isNull());
}

TEST_F(LobbyClose, FreedTournamentSlotIsSkippedAndNothingIsAsked) {
    lobby->ListTournaments.append(QPointer<TfrmTournament>());  // a slot freed earlier
    auto* hidden = new TfrmTournament;                            // open but not visible
    lobby->ListTournaments.append(hidden);
    // No answer is scripted, because neither the null slot nor the hidden tournament counts as
    // open.
    EXPECT_TRUE(lobby->FormCloseQuery());
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
}

TEST_F(LobbyClose, VisibleTournamentAndTableMakeOneWarning) {
    auto* tourn = new TfrmTournament;
    // A tournament counts only while visible, whereas the table below counts without being shown.
    tourn->show();
    lobby->ListTournaments.append(tourn);
    lobby->ListTables.append(new TfrmTable);
    platform::ScriptAnswers({platform::kNo});
    EXPECT_FALSE(lobby->FormCloseQuery());
    const QStringList asked = platform::TakeShownDialogs();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(lobby->GetLangText("sOpenedLobbyTourn") + u' ' +
                                    lobby->GetLangText("sOpenedTable") + "\r\n"));
}

}  // namespace
