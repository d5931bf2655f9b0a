/*
 * Runs a lobby without sockets, so that a test can feed it server lines and look at what it shows.
 * Feed hands each line to the session's list handler on the calling thread; Shown_Tables and
 * Shown_Tournaments then read the result back through the grids' row order. Requests go the other
 * way, through the transport set in SetUp, into the lists of Caught_Requests. The log, the
 * transport and the form are tied by raw pointers, so SetUp and TearDown must keep their order.
 * Static helpers build the lines, from single records up to a full first list.
 */
#pragma once
// A lobby form built offscreen with its lists and window, fed list lines directly; the
// requests it writes are caught instead of going to the connections.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableView>
#include <memory>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "test_folder.h"

inline QApplication& Test_App() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so all three
    // are static. The application is made on the first call and is not deleted.
    static int argc = 1;
    static char name[] = "test_lobby_lists";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // A run may name its own platform: two screens, or a real X server.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Stands in for the connections: requests are kept in the order they were written, those for the
// list server apart from those for the game server.
class Caught_Requests : public lists::Transport {
public:
    // A test that sets connected to false makes the lobby see its list connection as down.
    bool List_Connected(Tlobby_form1*) override { return connected; }
    void Send_List(Tlobby_form1*, const QString& line) override { list << line; }
    void Send_Game(Tlobby_form1*, const QString& line) override { game << line; }
    // The prefix is escaped because protocol text can hold pattern signs: an unescaped "|" would
    // split it into alternatives.
    QStringList Game_Starting(const QString& prefix) const {
        return game.filter(QRegularExpression("^" + QRegularExpression::escape(prefix)));
    }
    bool connected = true;
    QStringList list;
    QStringList game;
};

class Lobby_Fixture : public ::testing::Test {
protected:
    // The log and the transport are in place before the form is constructed, so whatever it writes
    // from then on is caught. The context is filled before Create_Lobby_Layout, which builds the
    // window with these values set.
    void SetUp() override {
        Test_App();
        // The lobby's texts come from the shipped language file.
        folder.Copy_Asset(QStringLiteral("files/lang_en.txt"));
        logs = std::make_unique<TfrmLogs>();
        frmLogs = logs.get();
        lists::Set_Transport(&sent);
        form = std::make_unique<Tlobby_form1>();
        form->Context().Protocol_Version = QStringLiteral("5");
        form->Context().ClientConfig.Name = QStringLiteral("VZD");
        form->Context().ClientConfig.Domain_name = QStringLiteral("https://www.example.test");
        form->Context().Free_Version = false;
        form->Context().UserName = QStringLiteral("GUEST");
        form->Context().Currency_create = QStringLiteral("XJQ");
        form->Context().TimeZone_Bias = 0;
        form->Context().ScreenName.clear();
        form->Session->End_Balancer_Phase();  // the list server's lines, not the balancer's
        form->Create_Lobby_Layout();
        form->resize(1000, 640);
        form->show();
        QApplication::processEvents();
    }
    // The form goes first, while the transport and the log it may use still exist; the global
    // pointers are cleared before their objects die.
    void TearDown() override {
        form.reset();
        lists::Set_Transport(nullptr);
        frmLogs = nullptr;
        logs.reset();
    }

    Test_Folder folder;

    void Feed(const QStringList& lines) {
        for (const QString& l : lines) form->Session->Lists.Traiter_socket_Lobby(l);
    }
    QString Log() const { return logs->MemoLog->toPlainText(); }

    // Names of the ring tables the grid shows, top to bottom.
    QStringList Shown_Tables() const {
        // The view's row r is turned into a row of JvData, so the names follow the sorting and
        // filtering on screen, not the order of arrival.
        QStringList names;
        for (int r = 0; r < form->ViewGamesRows->rowCount(); ++r)
            names << form->JvData->Row(form->ViewGamesRows->Source_Row(r)).NameOfTable;
        return names;
    }
    QStringList Shown_Tournaments() const {
        QStringList ids;
        for (int r = 0; r < form->ViewTournamentsRows->rowCount(); ++r)
            ids << form->JvTourData->Row(form->ViewTournamentsRows->Source_Row(r)).Id;
        return ids;
    }

    // The first four texts are filled in together, then each later arg takes the lowest marker
    // left. A text holding something like "%1" would be filled by a later value.
    static QString Ring(const QString& cur, const QString& name, const QString& stakes,
                        const QString& game, int players, int free, qint64 pot, int waiting = 0,
                        const QString& site = QStringLiteral("all")) {
        return QStringLiteral("CHANNEL POKER|%1|%2|%3|%4|%5|%6|%7|%8|%9")
            .arg(cur, name, stakes, game)
            .arg(players)
            .arg(free)
            .arg(pot)
            .arg(waiting)
            .arg(site);
    }
    // kindName is one field, a two-letter kind with the name right behind it, and buyin is two
    // numbers with a blank between. Id 2001 below gives "CHANNEL T_POKER|CRD|2001|500
    // 50|GSHeads-up Turbo|1|2|0|1|all|0".
    static QString Tourn(const QString& cur, const QString& id, const QString& buyin,
                         const QString& kindName, int registered, int seats, qint64 start,
                         int status, const QString& lock = QStringLiteral("0")) {
        return QStringLiteral("CHANNEL T_POKER|%1|%2|%3|%4|%5|%6|%7|%8|all|%9")
            .arg(cur, id, buyin, kindName)
            .arg(registered)
            .arg(seats)
            .arg(start)
            .arg(status)
            .arg(lock);
    }

    // An empty records list still gives a complete burst, "TOTAL" then "#END".
    static QStringList Burst(const QStringList& records) {
        return QStringList{QStringLiteral("TOTAL")} + records + QStringList{QStringLiteral("#END")};
    }

    // A realistic first list: 30 ring tables of five games and 10 tournaments.
    static QStringList Realistic_Burst() {
        static const char* const names[] = {
            "Aurora", "Baltic",  "Cascade", "Delta",    "Ember",   "Fjord",  "Granite", "Harbor",
            "Iris",   "Juniper", "Kestrel", "Lagoon",   "Mistral", "Nimbus", "Onyx",    "Pampas",
            "Quarry", "Raven",   "Sierra",  "Tundra",   "Umber",   "Vesper", "Willow",  "Xenon",
            "Yukon",  "Zephyr",  "Atlas",   "Borealis", "Cobalt",  "Dune"};
        static const char* const games[] = {"Texas Hold'em", "Omaha", "Omaha Hi-Lo", "7 Card Stud",
                                            "5 Card Draw"};
        static const char* const stakes[] = {"0.05-0.10/NL", "0.10-0.25/PL", "0.25-0.50/NL",
                                             "0.50-1/FL",    "1-2/NL",       "2-4/PL"};
        static const char* const currencies[] = {"FUN", "CRD", "EUR", "FUN", "PTS", "BTC"};
        QStringList lines{QStringLiteral("TOTAL 40")};
        for (int i = 0; i < 30; ++i) {
            const int capacity = (i % 3 == 0) ? 10 : (i % 3 == 1 ? 6 : 9);
            // The remainder runs from 0 to capacity, so free seats never go negative. Table 3 is
            // full (21 % 11 = 10 of 10); six-seat tables stay empty, as i * 7 divides by 7.
            const int players = (i * 7) % (capacity + 1);
            // For i = 2 this is "CHANNEL POKER|EUR|Cascade|1-2/NL|Omaha Hi-Lo|4|5|8688|2|all".
            lines << Ring(QLatin1StringView(currencies[i % 6]), QLatin1StringView(names[i]),
                          QLatin1StringView(stakes[(i * 5) % 6]), QLatin1StringView(games[i % 5]),
                          players, capacity - players, 1250 + (i * 3719) % 48000, i % 4);
        }
        // Scheduled starts are hours after this in seconds, so 3600 * 26 is 02:00 the next day;
        // ids 2001 to 2004 carry 0 instead.
        const qint64 base = 1767225600;  // 2026-01-01 00:00 UTC
        lines << Tourn("CRD", "1041", "1000 100", "WSSunday Special", 57, 180, base + 3600 * 20, 1)
              << Tourn("FUN", "1042", "0 0", "FSDaily Freeroll", 212, 500, base + 3600 * 3, 1)
              << Tourn("CRD", "1043", "2500 250", "SSSatellite to the Main Event", 18, 60,
                       base + 3600 * 6, 0)
              << Tourn("EUR", "1044", "5000 500", "DSGuaranteed 5K", 96, 300, base + 3600 * 26, 1)
              << Tourn("CRD", "1045", "10000 1000", "ESHigh Roller Invitational", 9, 45,
                       base + 3600 * 30, 0, "39")
              << Tourn("FUN", "1046", "0 0", "WSNight Owl", 41, 200, base + 3600 * 9, 3)
              << Tourn("CRD", "2001", "500 50", "GSHeads-up Turbo", 1, 2, 0, 1)
              << Tourn("CRD", "2002", "1000 100", "GSSix Max Sit&Go", 6, 6, 0, 3)
              << Tourn("FUN", "2003", "0 0", "GSNine Seat Fun", 4, 9, 0, 1)
              << Tourn("EUR", "2004", "2000 200", "GSTen Seat Classic", 7, 10, 0, 1)
              << QStringLiteral("#END");
        return lines;
    }

    // Declared before the form, so it outlives it even without TearDown.
    Caught_Requests sent;
    std::unique_ptr<TfrmLogs> logs;
    std::unique_ptr<Tlobby_form1> form;
};
