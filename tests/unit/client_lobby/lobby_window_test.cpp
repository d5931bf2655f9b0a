/*
 * Drives the lobby window through the form that the fixture builds. A test feeds a burst of list
 * lines, works the filters, tabs, headers or rows, or hands a reply straight to the form as words
 * split at blanks, and then reads the grids, the detail tabs and the request lines recorded in
 * `sent`. Detail replies count for the focused table or tournament, so focus has to be set before
 * a reply is handed over. The join test uses a real local socket instead, and the screenshot test
 * leaves pictures to look at.
 */
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "client/table/table_form.h"
#include "lobby_lists_fixture.h"

namespace {

// Creates the folder on each call, which does nothing when it is already there. The suffix of the
// name matters: QPixmap::save picks the image format from it.
QString Artifact(const QString& name) {
    const QString dir = QStringLiteral(ZENTAK_TEST_ARTIFACTS);
    QDir().mkpath(dir);
    return dir + u'/' + name;
}

}  // namespace

// The assertions here cover just the saving of the three pictures; what they show is left to the
// eye. The event loop runs after a resize or tab change so that the layout has settled before the
// grab.
TEST_F(Lobby_Fixture, ScreenshotOfARealisticLobby) {
    Feed(Realistic_Burst());
    form->resize(1100, 680);
    QApplication::processEvents();
    // The focused table's reply, as the game connection would hand it over.
    const QString table = lists::Current_Ring_Name(form.get());
    // The reply must name the table that has focus, or the tab would drop it. Players come as
    // groups of three comma-separated fields: name, amount in hundredths, and one more. One name
    // carries markup so that the picture shows whether it is drawn as plain text.
    form->Players_Tab(
        QStringLiteral("GR 0 poker info %1 players Marta_K,184250,x,Jonas,96300,x,"
                       "LuckyAce,251000,x,R<b>ob</b>,40075,x,Nadia,132000,x,Sven,77725,x")
            .arg(table)
            .split(u' '));
    ASSERT_TRUE(form->grab().save(Artifact(QStringLiteral("lobby_ring.png"))));

    form->Window->tabGames->setCurrentIndex(1);
    QApplication::processEvents();
    // Both %1 places take the id of the card, as a reply for another tournament would be ignored.
    // Start minus cur_time is 10800 seconds, so the countdown has three hours to run.
    form->Tournament_Card(QStringLiteral("TR %1 info stats tourn_id=%1 cur_time=1767225600 "
                                         "start=1767236400 tourn_min_players=50 "
                                         "tourn_name=No_Limit_Hold'em started=")
                              .arg(form->CardTournId)
                              .split(u' '));
    // Called by hand so that the countdown text is in the picture without waiting for the timer to
    // fire.
    form->Timer_info_tournamentTimer();
    QApplication::processEvents();
    ASSERT_TRUE(form->grab().save(Artifact(QStringLiteral("lobby_tournaments.png"))));

    // The last picture uses the smallest size the layout has to cope with; the column test below
    // holds the form's minimum to at least these numbers.
    form->resize(926, 600);
    form->Window->tabGames->setCurrentIndex(0);
    QApplication::processEvents();
    ASSERT_TRUE(form->grab().save(Artifact(QStringLiteral("lobby_minimum_size.png"))));
}

namespace {

// Setting the state on the item makes the list emit itemChanged, as ticking the box by hand does,
// so the filter reacts in the same way. The row must exist, since item() gives null beyond the
// end.
void Check(QListWidget* list, int row, bool on) {
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Gives a reply in the form the tab methods take. Two blanks in a row would yield an empty word
// and shift the later ones, so the lines use single blanks.
QStringList Words(const QString& line) {
    return line.split(u' ');
}

}  // namespace

TEST_F(Lobby_Fixture, RingFiltersShowTheCheckedGamesLimitsAndCurrencies) {
    Feed(Realistic_Burst());
    Lobby_Window& w = *form->Window;
    // Collects the distinct values of one field over the tables on show. Rows are looked up by
    // name in the source data, so the order of the view does not matter. A set tells which values
    // appear, not how often.
    auto shown = [&](auto field) {
        QSet<QString> values;
        for (const QString& t : Shown_Tables())
            values << field(form->JvData->Row(form->JvData->Find(t)));
        return values;
    };
    auto currency = [](const TRing_Row& r) { return r.PlayType; };

    // With no box ticked a list sets no restriction, rather than hiding everything.
    Check(w.sbTypeGames, 0, false);
    EXPECT_EQ(Shown_Tables().size(), 30);  // nothing checked anywhere: every table

    Check(w.sbMoney, 1, true);  // play money
    EXPECT_EQ(shown(currency), QSet<QString>({"FUN"}));
    Check(w.sbMoney, 1, false);
    // Two ticks in one list widen the choice: row 0 lets CRD, EUR and BTC through, row 3 adds PTS,
    // and FUN stays out.
    Check(w.sbMoney, 0, true);  // real money and points, never play money
    Check(w.sbMoney, 3, true);
    EXPECT_EQ(shown(currency), QSet<QString>({"CRD", "EUR", "PTS", "BTC"}));
    // Cleared so that the limit check below is not narrowed by currency as well.
    Check(w.sbMoney, 0, false);
    Check(w.sbMoney, 3, false);

    Check(w.sbLimits, 1, true);  // no limit
    // Stakes ends in the limit after a slash, so a value such as 5/NL gives NL here.
    EXPECT_EQ(shown([](const TRing_Row& r) { return r.Stakes.section(u'/', 1); }),
              QSet<QString>({"NL"}));
    // The limit box is still ticked. Ticks in different lists narrow each other, so a table now
    // has to be both no limit and Omaha.
    Check(w.sbTypeGames, 1, true);  // Omaha, not Omaha Hi-Lo
    EXPECT_EQ(shown([](const TRing_Row& r) { return r.NameOfGame; }), QSet<QString>({"Omaha"}));
    EXPECT_FALSE(Shown_Tables().isEmpty());

    // The filter stays across tab changes.
    const QStringList before = Shown_Tables();
    // The comparison that follows is of ordered lists, so the round trip must keep the row order
    // as well as the filter.
    w.tabGames->setCurrentIndex(1);
    w.tabGames->setCurrentIndex(0);
    EXPECT_EQ(Shown_Tables(), before);
    EXPECT_EQ(w.cxGridLobby->currentWidget(), w.ViewGames);
}

TEST_F(Lobby_Fixture, GameTypeTabsShowTheirListsAndAskForTheTournamentList) {
    Lobby_Window& w = *form->Window;
    // Visits each tab before any list has arrived, to show that switching alone does not send a
    // request at this stage.
    w.tabGames->setCurrentIndex(1);
    w.tabGames->setCurrentIndex(2);
    w.tabGames->setCurrentIndex(0);
    EXPECT_TRUE(sent.list.isEmpty());  // nothing before the first complete list

    Feed(Realistic_Burst());
    w.tabGames->setCurrentIndex(1);
    EXPECT_EQ(form->ShownList, 1);
    EXPECT_EQ(w.cxGridLobby->currentWidget(), w.ViewTournaments);
    // One money list serves both panels: it is moved to the panel of the current tab, and is
    // disabled while tournaments are shown.
    EXPECT_FALSE(w.sbMoney->isEnabled());
    EXPECT_EQ(w.sbMoney->parentWidget(), w.spSkinPanelTourn);
    EXPECT_EQ(Shown_Tournaments().size(), 6);
    // The detail pages change with the list: page 0 goes with ring games and page 4 with
    // tournaments.
    EXPECT_FALSE(w.pcLobby->isTabVisible(0));
    EXPECT_TRUE(w.pcLobby->isTabVisible(4));
    Check(w.tournamentsType, 0, true);  // Freeroll
    EXPECT_EQ(Shown_Tournaments(), QStringList({"1042"}));
    // Unticked again so that the freeroll filter has no part in the later counts.
    Check(w.tournamentsType, 0, false);

    w.tabGames->setCurrentIndex(0);
    EXPECT_TRUE(w.sbMoney->isEnabled());
    EXPECT_EQ(w.sbMoney->parentWidget(), w.spSkinPanelRGames);
    EXPECT_TRUE(w.pcLobby->isTabVisible(0));
    EXPECT_FALSE(w.pcLobby->isTabVisible(4));
    w.tabGames->setCurrentIndex(1);
    // This was the second visit after the burst. The first one sent the request, so the count
    // stays at 1.
    EXPECT_EQ(sent.list.count(u"LIST t_poker"), 1);  // the tournament tab asks once

    w.tabGames->setCurrentIndex(2);
    EXPECT_EQ(form->ShownList, 2);
    EXPECT_EQ(Shown_Tournaments().size(), 4);
    for (const QString& id : Shown_Tournaments())
        EXPECT_EQ(form->JvTourData->Row(form->JvTourData->Find_Id(id)).TypeTournament, u"GS");
    w.tabGames->setCurrentIndex(0);
    w.tabGames->setCurrentIndex(2);
    // One request from the tournament tab plus one for each of the two visits to this tab makes 3.
    EXPECT_EQ(sent.list.count(u"LIST t_poker"), 3);  // the Sit&Go tab asks every time
}

// The pots are chosen so that sorting them as text would show. By amount the order is 900, 1500,
// 10000, 123456; as text it would be 10000, 123456, 1500, 900.
TEST_F(Lobby_Fixture, ClickingTheAveragePotHeaderSortsByAmount) {
    Feed(Burst({Ring("FUN", "A", "1/2", "Omaha", 1, 5, 900),
                Ring("FUN", "B", "1/2", "Omaha", 2, 4, 10000),
                Ring("FUN", "C", "1/2", "Omaha", 3, 3, 1500),
                Ring("FUN", "D", "1/2", "Omaha", 4, 2, 123456)}));
    QTableView* view = form->Window->ViewGames;
    QHeaderView* header = view->horizontalHeader();
    // Reads the amounts in the order of the rows on show, which is what the click on the header
    // changes.
    auto pots = [&] {
        QList<qint64> v;
        for (const QString& t : Shown_Tables())
            v << form->JvData->Row(form->JvData->Find(t)).AvgPot_Cents;
        return v;
    };
    // Aims at the middle of the column, clear of the edges where a press would start a resize. The
    // viewport position already allows for scrolling.
    const int x = header->sectionViewportPosition(TRing_Data::AvgPot) +
                  header->sectionSize(TRing_Data::AvgPot) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    const QList<qint64> first = pots();
    QList<qint64> ascending = first;
    std::sort(ascending.begin(), ascending.end());
    QList<qint64> descending(ascending.rbegin(), ascending.rend());
    // The direction of the first click is left open. What counts is a full order by amount, and
    // that the second click turns it round.
    EXPECT_TRUE(first == ascending || first == descending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(pots(), first == ascending ? descending : ascending);
}

TEST_F(Lobby_Fixture, FocusedTableIsAskedOnceAndItsReplyFillsTheTabs) {
    Feed(Burst({Ring("FUN", "Aurora", "1/2", "Omaha", 5, 5, 100),
                Ring("FUN", "Baltic", "1/2", "Omaha", 3, 3, 100)}));
    QTableView* view = form->Window->ViewGames;
    // Drops the requests made while the list was fed, so the check below counts those of the two
    // clicks alone.
    sent.game.clear();
    // Row 1 is Baltic. visualRect answers in viewport coordinates, which is why the clicks go to
    // the viewport and not to the view.
    const QRect second = view->visualRect(view->model()->index(1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(form->Selected_Table, u"Baltic");
    EXPECT_EQ(sent.Game_Starting("INFO poker "), QStringList({"INFO poker Baltic"}));

    // Players with HTML characters in their names show as typed; empty names make no row.
    form->Players_Tab(
        Words("GR 0 poker info Baltic players <b>Bob</b>&amp;,12345,x,,500,y,Al,99,z,"));
    // Of the groups in the reply, the one with 500 has an empty name and is skipped, and the
    // trailing comma adds nothing, which leaves Bob and Al.
    TInfo_Table* players = form->Window->Players;
    ASSERT_EQ(players->rowCount(), 2);
    EXPECT_EQ(form->Window->ViewPlayers->model()->index(0, 0).data().toString(),
              u"<b>Bob</b>&amp;");
    // Amounts arrive in hundredths: 12345 becomes 123.45 and 99 becomes 0.99, each followed by the
    // sign of the table's currency.
    EXPECT_EQ(players->Text(0, 1), u"123.45f");
    EXPECT_EQ(players->Text(1, 0), u"Al");
    EXPECT_EQ(players->Text(1, 1), u"0.99f");
    // Another table's reply is not shown under this one.
    form->Players_Tab(Words("GR 0 poker info Aurora players Zed,1,x"));
    EXPECT_EQ(players->rowCount(), 2);

    form->Rules_Tab(
        Words("GR 0 poker info Baltic rules min_player=2 max_player=10 max_buyin=20000 "
              "min_buyin=450 watching=7"));
    // Buy-ins are converted from hundredths and lose their trailing zeros, 20000 giving 200 and
    // 450 giving 4.5, while the player counts pass through unchanged.
    TCard_Record* rules = form->Window->Rules;
    EXPECT_EQ(rules->Value("MinPlayers"), u"2");
    EXPECT_EQ(rules->Value("MaxPlayers"), u"10");
    EXPECT_EQ(rules->Value("MaxByin"), u"200");
    EXPECT_EQ(rules->Value("MinByin"), u"4.5");
    EXPECT_EQ(rules->Value("Watching"), u"7");

    // The waiting list, and the player's place told to the table window of the slot.
    auto table = std::make_unique<TfrmTable>();
    // Slot 1 holds the window and slot 0 is empty, matching the 1 after GR in the reply. The list
    // holds a plain pointer; the window stays owned by `table`.
    form->ListTables = {nullptr, table.get()};
    // The player's place is found by screen name: B is second in A,B,C, hence position 2 of 3
    // below.
    form->Context().ScreenName = QStringLiteral("B");
    form->Waiting_Tab(Words("GR 1 poker info Baltic waiting 3 A,B,C"));
    TInfo_Table* waiting = form->Window->Wating;
    ASSERT_EQ(waiting->rowCount(), 3);
    EXPECT_EQ(waiting->Text(2, 0), u"3");
    EXPECT_EQ(waiting->Text(2, 1), u"C");
    // The count arrives before the position, so the position is not checked against a stale
    // length.
    EXPECT_TRUE(table->Game().On_Waiting_List);
    EXPECT_EQ(table->Waiting_Position, 2);
    EXPECT_EQ(table->Waiting_Count, 3);
    // A count from the server is capped before rows are made for it.
    form->Waiting_Tab(Words("GR 9 poker info Baltic waiting 2000000000 A"));
    // The row count follows the announced length up to the cap of 500, not the single name that
    // was sent. Slot 9 lies beyond the two slots in the list and has to be tolerated.
    EXPECT_EQ(waiting->rowCount(), 500);
    // Emptied before `table` goes out of scope, so the form is not left with a pointer to a
    // destroyed window.
    form->ListTables.clear();

    // Focusing another table empties what belonged to the first.
    const QRect firstRow = view->visualRect(view->model()->index(0, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, firstRow.center());
    EXPECT_EQ(sent.Game_Starting("INFO poker ").last(), u"INFO poker Aurora");
    EXPECT_EQ(players->rowCount(), 0);
    EXPECT_EQ(waiting->rowCount(), 0);
    EXPECT_FALSE(rules->Has_Record());
}

TEST_F(Lobby_Fixture, TournamentCardFillsForTheFocusedTournamentOnly) {
    Feed(Burst({Tourn("CRD", "77", "1000 100", "WS<i>Big</i> & Co", 20, 100, 5000, 1, "39"),
                Tourn("CRD", "78", "1000 100", "FSOther", 2, 100, 5000, 1)}));
    // Switching to the tab focuses the first tournament, which sets the card's id and sends the
    // request for its details.
    form->Window->tabGames->setCurrentIndex(1);
    EXPECT_EQ(form->CardTournId, u"77");
    EXPECT_EQ(sent.Game_Starting("TOURNINFO ").last(), u"TOURNINFO 77");

    // Focus is on 77, so this reply for 78 must leave the card empty.
    form->Tournament_Card(Words("TR 78 info stats tourn_id=78 tourn_name=Other started=x"));
    EXPECT_FALSE(form->Window->TournamentInfo->Has_Record());

    // Start minus cur_time is 90062 seconds, that is 1 day, 1 hour, 1 minute and 2 seconds. The
    // picture name holds quotes and angle brackets to test how it is put into HTML.
    form->Tournament_Card(
        Words("TR 77 info stats tourn_id=77 cur_time=1000 start=91062 reg_open=500 "
              "tourn_img=a'\"<b>.png tourn_min_players=4 tourn_name=Sunday_Special started=no"));
    TCard_Record* card = form->Window->TournamentInfo;
    ASSERT_TRUE(card->Has_Record());
    EXPECT_EQ(card->Value("TournDataID"), u"77");
    EXPECT_EQ(card->Value("TournminPlayer"), u"4");
    EXPECT_EQ(card->Value("TournGame"), u"Sunday Special");
    // Until the first timer tick this field shows the reply's `started` value; the countdown then
    // replaces it.
    EXPECT_EQ(card->Value("TournTimetoStart"), u"no");
    EXPECT_EQ(card->Value("TournLocked"), u"Locked");
    // The label takes its name from the list row, without the leading WS, while TournGame above
    // comes from the reply with underscores turned into blanks. Plain text format keeps the tags
    // in the name from being rendered.
    EXPECT_EQ(form->Window->TournName->text(), u"<i>Big</i> & Co");
    EXPECT_EQ(form->Window->TournName->textFormat(), Qt::PlainText);
    // Quotes and angle brackets are percent-encoded, so the name can neither end the single-quoted
    // attribute nor open a tag.
    EXPECT_TRUE(form->TournImageHtml.contains(
        "'https://www.example.test/images/tournaments/a%27%22%3Cb%3E.png'"));
    EXPECT_FALSE(form->TournImageHtml.contains("<b>"));
    EXPECT_TRUE(form->Timer_info_tournament->isActive());

    // One tick takes one second off: 90062 becomes 90061, shown as 1 d 01 h 01 m 01 s.
    form->Timer_info_tournamentTimer();
    EXPECT_EQ(card->Value("TournTimetoStart"), u"(1 d 01 h 01 m 01 s)");
    // With the start no longer ahead of the server time nothing is left to count, and the text
    // goes empty instead of negative. The server time can be read here because the reply has set
    // it.
    form->Card_Start = *form->Card_Server_Time;
    form->Timer_info_tournamentTimer();
    EXPECT_EQ(card->Value("TournTimetoStart"), u"");

    // Focusing the tournament the card shows asks nothing and clears the outstanding mark.
    sent.game.clear();
    form->ViewTournamentsFocusedRecordChanged();
    EXPECT_TRUE(sent.game.isEmpty());
    EXPECT_FALSE(form->Session->Lists.Selection_Moved);
    // Without the outstanding mark a new reply leaves the card as it is.
    form->Tournament_Card(Words("TR 77 info stats tourn_id=77 tourn_min_players=9"));
    EXPECT_EQ(card->Value("TournminPlayer"), u"4");

    // An id the lock list does not hold shows open; a missing picture gives the local one.
    form->Tourn_Locks.Clear();
    // Lets one more reply in although the outstanding mark is gone; the reply that uses the flag
    // also resets it.
    form->Card_Refresh = true;
    form->Tournament_Card(Words("TR 77 info stats tourn_id=77 tourn_img=(null)"));
    EXPECT_EQ(card->Value("TournLocked"), form->GetLangText("sSUnlocked"));
    EXPECT_TRUE(form->TournImageHtml.contains("no-image-tourn.png"));
    EXPECT_FALSE(form->Card_Refresh);
}

TEST_F(Lobby_Fixture, ColumnsFitTheGridAndLabelsTheirText) {
    Feed(Realistic_Burst());
    form->resize(1300, 700);
    QApplication::processEvents();
    QTableView* view = form->Window->ViewGames;
    QHeaderView* h = view->horizontalHeader();
    int sum = 0, count = 0;
    // Hidden columns are left out, since the fit shares the width among the visible ones.
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c)) {
            sum += h->sectionSize(c);
            ++count;
        }
    const int scroll = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int available = form->Window->cxGridLobby->width() - scroll / 2;
    // Whole-pixel widths can lose less than one pixel for each column, so the sum may miss the
    // target by less than the number of columns.
    EXPECT_LT(std::abs(sum - available), count);
    // Shown for a moment because Qt reports a size of 0 for a hidden section.
    view->setColumnHidden(TRing_Data::PlayType, false);  // hidden columns kept their width
    EXPECT_EQ(h->sectionSize(TRing_Data::PlayType), 144);
    view->setColumnHidden(TRing_Data::PlayType, true);

    QLabel label;
    label.resize(100, 20);
    label.setText(QString(60, u'W'));
    // The expected height is worked out with the form's font, not the label's. A text 660 pixels
    // wide in a label of 100 would need 7 lines.
    const QFontMetrics fm(form->font());
    const int lines = int(std::ceil(double(fm.horizontalAdvance(label.text())) / 100));
    ASSERT_GT(lines, 1);
    form->Fit_LabelHeight(&label, false, 5);
    // The margin of 5 counts above and below, hence the 10. Passing true adds room for one more
    // line.
    EXPECT_EQ(label.height(), lines * fm.height() + 10);
    form->Fit_LabelHeight(&label, true, 5);
    EXPECT_EQ(label.height(), (lines + 1) * fm.height() + 10);
    EXPECT_GE(form->minimumWidth(), 926);
    EXPECT_GE(form->minimumHeight(), 600);
}

// A double click, or Enter, on a ring row joins that table on the game connection.
TEST_F(Lobby_Fixture, DoubleClickAndEnterJoinTheRowOnTheGameConnection) {
    QTcpServer game;
    // Port 0 lets the system pick a free port, which the client is then given.
    ASSERT_TRUE(game.listen(QHostAddress::LocalHost, 0));
    form->Session->ClientGame = std::make_unique<TmidClient>(form->Session, 1);
    form->Session->ClientGame->SetLineMode(true);
    form->Session->ClientGame->SetHost("127.0.0.1");
    form->Session->ClientGame->SetPort(game.serverPort());
    form->Session->ClientGame->Connect(true);
    // The connection may already be queued by the time Connect returns. Waiting without looking
    // first would then be for a second one that does not come.
    ASSERT_TRUE(game.hasPendingConnections() || game.waitForNewConnection(5000));
    QTcpSocket* peer = game.nextPendingConnection();
    ASSERT_TRUE(form->Session->ClientGame->GetConnected());
    // The next JOIN line (the connect report's own lines come first).
    auto nextLine = [&] {
        QElapsedTimer t;
        t.start();
        // Alternates between running the client's events and reading the peer, as both ends live
        // in this thread. Other lines are read and dropped. After five seconds an empty string
        // comes back, so a missing JOIN fails the comparison instead of hanging the test.
        while (t.elapsed() < 5000) {
            while (peer->canReadLine()) {
                const QString line = QString::fromUtf8(peer->readLine()).trimmed();
                if (line.startsWith("JOIN")) return line;
            }
            QApplication::processEvents();
            peer->waitForReadyRead(20);
        }
        return QString();
    };

    Feed(Burst({Ring("FUN", "Amber", "1/2", "Omaha", 1, 5, 900),
                Ring("FUN", "Birch", "1/2", "Omaha", 2, 4, 10000)}));
    QTableView* view = form->Window->ViewGames;
    // Looked up by name because the row depends on the current sort order. A missing table would
    // give -1, which the assertion stops.
    const int birch = Shown_Tables().indexOf("Birch");
    ASSERT_GE(birch, 0);
    const QModelIndex cell = view->model()->index(birch, TRing_Data::Stakes);
    view->setCurrentIndex(cell);
    const QRect r = view->visualRect(cell);
    // A view reports a double click only after the press of the same cell.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(nextLine(), "JOIN 0 poker Birch");

    const int amber = Shown_Tables().indexOf("Amber");
    view->setCurrentIndex(view->model()->index(amber, TRing_Data::Stakes));
    view->setFocus();
    // Enter acts on the current row, so Amber was made current first.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(nextLine(), "JOIN 0 poker Amber");  // no table window yet: slot 0 is still free
    // Ends the client while the local server still exists; `game` is destroyed when this body
    // returns, before the fixture's own members.
    form->Session->ClientGame->Terminate();
}
