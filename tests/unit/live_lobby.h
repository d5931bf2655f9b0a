#pragma once
// The real lobby against the test server: a client folder of its own, the server started with
// the test's scenarios, the lobby started there as the program starts it, and the player's
// double click on a tournament's row. Shared by the tests that play through the lobby.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/logs_form.h"
#include "client_table/lobby_start.h"
#include "test_server_process.h"

class Live_Lobby : public testing::Test {
protected:
    // A file beside the client folder (the dealing server's tables, for one); its path.
    QString Write_File(const QString& name, const QString& text) {
        QFile file(dir.path() + '/' + name);
        if (!file.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << name.toStdString();
        file.write(text.toUtf8());
        return file.fileName();
    }

    // The client folder, the server with these scenarios, sites and arguments, and the lobby
    // pointed at its balancer.
    void Start_Lobby(const QMap<QString, QString>& scenarios, const QStringList& args = {},
                     const QMap<QString, QString>& http = {}) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        ASSERT_TRUE(Make_Client_Folder(root));
        ASSERT_TRUE(server.Start(dir.path(), scenarios, http, {}, args));
        oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    }

    // The connect report's last line reached the game server: the lobby is logged in.
    void Wait_Connected() {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server.All("game").contains("PROMOINFO"); }, 60000));
    }

    void TearDown() override {
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        if (!oldCwd.isEmpty()) QDir::setCurrent(oldCwd);
    }

    // Double-clicks, on the lobby's tab, the row of a list whose cell in column is id (the
    // last row for none), at its cell in click_column (the same column for -1). The tournament
    // list is asked for once the first ring list is complete.
    void Open_Row(QTableView* view, int tab, int column, const QString& id, int click_column = -1) {
        Lobby_Window& w = *lobby_form1->Window;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !lobby_form1->Session->Lists.First_List && w.ViewGames->model()->rowCount() > 0; }, 60000));
        w.tabGames->setCurrentIndex(tab);
        int row = -1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (int r = 0; r < view->model()->rowCount(); ++r)
                    if (id.isEmpty() || view->model()->index(r, column).data().toString() == id)
                        row = r;
                return row >= 0;
            },
            60000))
            << "no row " << id.toStdString();
        const QModelIndex cell = view->model()->index(row, click_column < 0 ? column : click_column);
        view->scrollTo(cell);
        const QRect r = view->visualRect(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    // A tournament's row, a Sit&Go's (52..) on its own tab.
    void Double_Click_Row(const QString& id) {
        Open_Row(lobby_form1->Window->ViewTournaments, id.startsWith("52") ? 2 : 1, TTourn_Data::Id,
                 id, TTourn_Data::NameOfTournament);
    }

    QTemporaryDir dir;
    QString root, oldCwd;
    Test_Server server;
};
