// The lobby form in process, offscreen, on a real game connection to the test server whose
// port is in ZENTAK_GAME_PORT. test_registry_join.py runs one test of this program per server
// scenario and checks what the server received.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "client/dialogs/loading_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/window_registry.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/table/history_form.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/window_messages.h"

namespace {

using Row = Tlobby_form1::TJoin_Row;

Row Ring(const QString& name) {
    Row r;
    r.NameOfTable = name;
    r.NameOfGame = QStringLiteral("Texas Hold'em");
    r.Stakes = QStringLiteral("1/2 NL");
    return r;
}

Row Tourn(const QString& id, const QString& type) {
    Row r;
    r.Id = id;
    r.TypeTournament = type;
    r.NameOfTournament = QStringLiteral("Sunday ") + id;
    return r;
}

bool Wait_Until(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// In the client the game dispatch hands GR, TR and TRB lines to Message_GR; this test takes
// the game connection's lines itself, so it checks the routing whatever the dispatch does.
class Game_Lines_Tap : public QObject {
public:
    explicit Game_Lines_Tap(Tlobby_form1* lobby) : lobby_(lobby) {}
    QStringList Lines;

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        // The connections report to the lobby's session.
        if (target != lobby_->Session || !platform::WindowMessage::Is(e)) return false;
        const auto* m = static_cast<platform::WindowMessage*>(e);
        if (m->msg() != WM_SOCKET_READ || !lobby_->Session->ClientGame ||
            m->wParam() != lobby_->Session->ClientGame->Handle())
            return false;
        const QString text = QString::fromUtf8(lobby_->Session->ClientGame->TakeReceived());
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            Lines.append(line);
            const QString w0 = line.section(u' ', 0, 0);
            if (w0 == u"GR" || w0 == u"TR" || w0 == u"TRB") lobby_->Message_GR(line);
        }
        return true;
    }

private:
    Tlobby_form1* lobby_;
};

class Join : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetProgramFolder(dir.path());
        QDir::setCurrent(dir.path());
        QDir().mkpath(dir.filePath("files"));
        QFile::copy(QStringLiteral(ZENTAK_ASSETS_DIR "/files/lang_en.txt"),
                    dir.filePath("files/lang_en.txt"));
        frmLogs = new TfrmLogs;
        Message_form = new TMessage_form;
        Form_Loading = new TForm_Loading;
        lobby = new Tlobby_form1;
        lobby_form1 = lobby;
        lobby->show();
        tap = new Game_Lines_Tap(lobby);
        lobby->Session->installEventFilter(tap);

        bool ok = false;
        const int port = qEnvironmentVariable("ZENTAK_GAME_PORT").toInt(&ok);
        ASSERT_TRUE(ok) << "ZENTAK_GAME_PORT is not set";
        lobby->Session->ClientGame = std::make_unique<TmidClient>(lobby->Session, 1);
        lobby->Session->ClientGame->SetLineMode(true);
        lobby->Session->ClientGame->SetHost(QStringLiteral("127.0.0.1"));
        lobby->Session->ClientGame->SetPort(port);
        lobby->Session->ClientGame->Connect(true);
        // The lobby's connect handler sends its first lines; joins come after them.
        ASSERT_TRUE(Wait_Until([this] { return lobby->Session->Game_Session_Opened(); }));
    }
    void TearDown() override {
        lobby->Session->ClientGame->Disconnect(true);
        lobby->removeEventFilter(tap);
        delete tap;
        for (auto& h : lobby->ListHistories) delete h.data();
        delete lobby;
        lobby_form1 = nullptr;
        delete Form_Loading;
        Form_Loading = nullptr;
        delete Message_form;
        Message_form = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }
    QString Message() const {
        return Message_form->isVisible() ? Message_form->Label1->text() : QString();
    }
    bool Got(TfrmTable* t, const QString& line) {
        return Wait_Until([&] { return t && t->Last_Line == line; });
    }

    QTemporaryDir dir;
    Tlobby_form1* lobby = nullptr;
    Game_Lines_Tap* tap = nullptr;
};

TEST_F(Join, RingTablesLimitAndSlotReuse) {
    lobby->Join_buttonClick(0, Ring("Amber"));
    EXPECT_TRUE(Form_Loading->isVisible());
    // Not modal: the lobby and the seated tables keep answering meanwhile.
    EXPECT_EQ(Form_Loading->windowModality(), Qt::NonModal);
    EXPECT_EQ(lobby->My_Rooms(), QStringList{"Room #Amber"});
    EXPECT_EQ(lobby->SelectedGame, "Texas Hold'em");
    EXPECT_EQ(Selected_Stakes, "1/2 NL");
    // The server answers; the table's first snapshot shows it and closes the loading window.
    ASSERT_TRUE(Wait_Until([this] { return lobby->TableExists(0); }));
    TfrmTable* amber = lobby->ListTables[0];
    EXPECT_EQ(amber->Hist_TableName, "Amber");
    EXPECT_EQ(amber->History_Form->Table_Name, "Amber");
    ASSERT_TRUE(Wait_Until([&] { return amber->isVisible(); }));
    EXPECT_FALSE(Form_Loading->isVisible());
    amber->Game().Table_Name = "Amber";

    lobby->Join_buttonClick(0, Ring("Birch"));
    ASSERT_TRUE(Wait_Until([this] { return lobby->TableExists(1); }));
    TfrmTable* birch = lobby->ListTables[1];
    birch->Game().Table_Name = "Birch";
    EXPECT_TRUE(Got(amber, "GR 0 poker chat hello0"));
    EXPECT_TRUE(Got(birch, "GR 1 poker chat hello1"));
    Form_Loading->close();

    // A third table is refused and nothing is sent.
    lobby->Join_buttonClick(0, Ring("Cedar"));
    EXPECT_EQ(Message(), lobby->GetLangText("SMessageYouHaveAlready3Table"));
    EXPECT_FALSE(Form_Loading->isVisible());
    EXPECT_EQ(lobby->My_Rooms(), QStringList({"Room #Amber", "Room #Birch"}));
    // The open table is focused, nothing is sent either.
    lobby->Join_buttonClick(0, Ring("Birch"));

    // Closing the first table frees its slot for the next join.
    amber->close();
    ASSERT_TRUE(Wait_Until([this] { return !lobby->TableExists(0); }));
    EXPECT_EQ(lobby->My_Rooms(), QStringList{"Room #Birch"});
    lobby->Join_buttonClick(0, Ring("Cedar"));
    ASSERT_TRUE(Wait_Until([this] { return lobby->TableExists(0); }));
    EXPECT_EQ(lobby->ListTables[0]->Hist_TableName, "Cedar");
    EXPECT_EQ(lobby->ListTables[0]->Game().Table_Index, "0");
    EXPECT_TRUE(Got(lobby->ListTables[0], "GR 0 poker chat cedar"));
}

TEST_F(Join, LinesForSlotsZeroOneAndTwelve) {
    lobby_form1->Context().Max_Tables = 13;
    for (int i = 0; i < 12; ++i) {
        Joining_TableName = QString("T%1").arg(i);
        lobby->Create_TableWindow()->Game().Table_Name = Joining_TableName;
    }
    lobby->Join_buttonClick(0, Ring("Zinc"));
    ASSERT_TRUE(Wait_Until([this] { return lobby->TableExists(12); }));
    TfrmTable* zinc = lobby->ListTables[12];
    EXPECT_TRUE(Got(zinc, "GR 12 poker chat twelve"));
    EXPECT_TRUE(Got(lobby->ListTables[1], "GR 1 poker chat one"));
    EXPECT_TRUE(Got(lobby->ListTables[0], "GR 0 poker chat zero"));
    EXPECT_EQ(zinc->Lines_Count, 1);
    EXPECT_EQ(lobby->ListTables[1]->Lines_Count, 1);
    EXPECT_EQ(lobby->ListTables[0]->Lines_Count, 1);
}

TEST_F(Join, Tournaments) {
    // Two tables open: a Sit&Go is refused, a normal tournament is not.
    for (const char* name : {"Amber", "Birch"}) {
        Joining_TableName = name;
        lobby->Create_TableWindow()->Game().Table_Name = name;
    }
    lobby->Join_buttonClick(2, Tourn("800", "GS"));
    EXPECT_EQ(Message(), lobby->GetLangText("SMessageYouHaveAlready3Table"));
    Message_form->close();
    lobby->Join_buttonClick(1, std::nullopt);
    EXPECT_EQ(Message(), lobby->GetLangText("SMessagePleaseSelectATourname"));
    Message_form->close();

    lobby->SelectedGame = "x";
    lobby->Join_buttonClick(1, Tourn("900", "GM"));
    EXPECT_TRUE(lobby->SelectedGame.isEmpty());
    EXPECT_TRUE(Form_Loading->isVisible());
    ASSERT_TRUE(Wait_Until([this] { return lobby->TournamentExists(0); }));
    TfrmTournament* t = lobby->ListTournaments[0];
    ASSERT_TRUE(Wait_Until([&] { return t->Lines_Count > 0; }));
    EXPECT_EQ(t->Last_Words.join(u' '), "GR 0 tournament ok join 900");
    EXPECT_EQ(t->Tourn_Id(), "900");
    Form_Loading->close();

    // The window is open: the join shows it and sends nothing.
    lobby->Join_buttonClick(1, Tourn("900", "GM"));
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->lTournNameValue->text(), "Sunday 900");

    // The server's rejoin line for another tournament opens the next slot.
    ASSERT_TRUE(Wait_Until([this] { return lobby->TournamentExists(1); }));
    // The join answer lists each in My Tournaments.
    EXPECT_EQ(lobby->My_Tournaments(), (QStringList{"Tournament #900", "Tournament #901"}));

    lobby_form1->Context().Max_Tournaments = 2;
    lobby->Join_buttonClick(1, Tourn("902", "GM"));
    EXPECT_EQ(Message(), lobby->GetLangText("SMessageYouHaveAlready3Tourn"));
    ASSERT_TRUE(Wait_Until([this] { return tap->Lines.contains("GR 1 tournament info end"); }));
}

TEST_F(Join, RejoinAfterALostConnectionAndAfterALeave) {
    for (const char* name : {"Amber", "Birch"}) {
        Joining_TableName = name;
        lobby->Create_TableWindow()->Game().Table_Name = name;
    }
    Rejoin_On_Leave = true;
    lobby->Sending_socket("ECHO ready");  // the server answers once the tables are open
    ASSERT_TRUE(Wait_Until([this] { return tap->Lines.contains("GR 1 poker ok leave"); }));
    Rejoin_On_Leave = false;

    lobby->Close_TablesForReconnect();
    ASSERT_TRUE(Wait_Until([this] { return lobby->Get_TablesCount() == 0; }));
    lobby->Rejoin_Tables();
    ASSERT_TRUE(Wait_Until([this] { return lobby->TableExists(0) && lobby->TableExists(1); }));
    EXPECT_EQ(lobby->ListTables[0]->Hist_TableName, "Amber");
    EXPECT_EQ(lobby->ListTables[1]->Hist_TableName, "Birch");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
