#pragma once
// A lobby form offscreen whose game connection is connected to a local socket, so a test sees
// every line the lobby sends; recording table and tournament windows; the log output of the
// handlers other parts of the lobby fill.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "client/services/logs_form.h"
#include "client/services/money.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "platform/application.h"
#include "platform/message_dialogs.h"

struct RecordingTable : TfrmTable {
    QStringList calls;
    void Message_grb(const QStringList& w) override { calls << "grb:" + w.join(' '); }
    void message_GBO(const QStringList& w) override { calls << "gbo:" + w.join(' '); }
    void Message_UserProfile(const QStringList& w) override { calls << "profile:" + w.join(' '); }
    void chat_Message(const QString& s, const QString& m) override {
        calls << "chat:" + s + "|" + m;
    }
    void Message_accepted() override { calls << "accepted"; }
    void Display_buy() override { calls << "buy"; }
};

struct RecordingTournament : TfrmTournament {
    QStringList calls;
    void Message_accepted() override { calls << "accepted"; }
    void Display_register() override { calls << "register"; }
};

// Messages of qInfo() and friends while a test runs.
inline QStringList& Captured_Output() {
    static QStringList lines;
    return lines;
}

class DispatchTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_dispatch";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
        // Every message dialog answers at once with its first button.
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            Captured_Output() << text;
        });
    }

    void SetUp() override {
        Login_UserName.clear();
        FB_Login_Retried = FB_Signup_Failed = false;
        Buyin_Pending = false;
        BuyinTarget = {};
        platform::TakeShownDialogs();
        Captured_Output().clear();
        frmLogs = new TfrmLogs;
        // A lobby of its own context: a guest with the default settings and options.
        lobby = new Tlobby_form1;
        lobby_form1 = lobby;
        Set_Money(lobby->Context());
        lobby->Lobby_Activated = true;
        login = new Tlogin;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        lobby->Session->ClientGame = std::make_unique<TmidClient>(lobby->Session, 1);
        lobby->Session->ClientGame->SetLineMode(true);
        lobby->Session->ClientGame->SetHost("127.0.0.1");
        lobby->Session->ClientGame->SetPort(server.serverPort());
        lobby->Session->ClientGame->Connect(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections() || peer; }, 5000));
        if (!peer) peer = server.nextPendingConnection();
        // The connect report's own lines.
        ASSERT_TRUE(Wait_Sent("PROMOINFO"));
        sent.clear();
    }

    void TearDown() override {
        // A fatal line asked the application to end, which stops every event loop until the
        // main loop runs again: run it once so later tests can open modal dialogs.
        if (platform::TerminateRequested()) {
            QTimer::singleShot(0, qApp, [] { qApp->exit(0); });
            qApp->exec();
        }
        delete login;
        login = nullptr;
        delete lobby;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }

    // Reads what the lobby sent until a line equal to expected arrived (or the time ran out).
    bool Wait_Sent(const QString& expected, int ms = 3000) {
        return QTest::qWaitFor(
            [&] {
                Read_Peer();
                return sent.contains(expected);
            },
            ms);
    }
    // Everything sent so far: a mark sent after it arrives last, so nothing the lobby sent
    // before the call is still on its way. A closed connection has said all it will.
    QStringList Sent() {
        if (lobby->Session->ClientGame && lobby->Session->ClientGame->GetConnected()) {
            const QString mark = "ECHO mark " + QString::number(++marks);
            lobby->Sending_socket(mark);
            EXPECT_TRUE(Wait_Sent(mark, 10000)) << "the mark never arrived";
            sent.removeAll(mark);
        } else {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !peer || peer->state() == QAbstractSocket::UnconnectedState; }, 10000))
                << "the connection never closed";
            Read_Peer();
        }
        return sent;
    }
    void Read_Peer() {
        if (!peer) return;
        while (peer->canReadLine()) sent << QString::fromUtf8(peer->readLine()).chopped(1);
    }

    RecordingTable* Add_Table(int slot) {
        while (lobby->ListTables.size() <= slot) lobby->ListTables.append(nullptr);
        auto* t = new RecordingTable;
        t->Game().Table_Index = QString::number(slot);
        lobby->ListTables[slot] = t;
        return t;
    }
    RecordingTournament* Add_Tournament(int slot, const QString& id) {
        while (lobby->ListTournaments.size() <= slot) lobby->ListTournaments.append(nullptr);
        auto* t = new RecordingTournament;
        t->Tourn_Index = QString::number(slot);
        t->Bind_Id(id);
        lobby->ListTournaments[slot] = t;
        return t;
    }
    QString Log() const { return frmLogs->MemoLog->toPlainText(); }

    Tlobby_form1* lobby = nullptr;
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QStringList sent;
    int marks = 0;
};
