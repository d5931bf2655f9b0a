// Notifications and the quick help as a player meets them: the real lobby against the test
// server, notification lines through the drain, clicks at the controls' places, the quick
// help's own timer.
#include "client/lobby/notifications.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/logs_form.h"
#include "client/session/game_dispatch.h"
#include "common/users_file.h"
#include "platform/application.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "quick_help_off.h"
#include "test_server_process.h"

namespace {

class TBrowser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

const char kBase[] = "https://web.test";

QString Game_Session(const QString& onLogin) {
    return "ignore PING .*\nignore GUID .*\nignore POPUPINFO\nignore UPBAL ALL\nignore INFO .*\n"
           "on LOGIN (?P<user>\\S+) .*\nreply ACCEPTED ${user} 42\n" +
           onLogin + "match PROTOCOL 4\nexpect PROMOINFO\nstay-open\n";
}

// Each lobby of a test is a new program run in the same client folder.
class LobbyRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_notifications";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
    }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        QDir().mkpath(root + "files");
        for (const char* f : {"lang_en.txt", "Agreement.txt"})
            QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + '/' + f, root + "files/" + f);
        // The pictures the build painted.
        QDir().mkpath(root + "images");
        for (const QString& f :
             QDir(QStringLiteral(ZENTAK_CLIENT_DIR) + "/images")
                 .entryList({"QuickHelp*", "closeQuickHelp*", "*notifications*"}))
            QFile::copy(QStringLiteral(ZENTAK_CLIENT_DIR) + "/images/" + f, root + "images/" + f);
        QDesktopServices::setUrlHandler("https", &browser, "open");
    }
    void TearDown() override {
        Stop();
        QDesktopServices::unsetUrlHandler("https");
    }

    // A program run against a server that answers a login with onLogin's lines.
    void Start(const QString& onLogin, const QString& constants = {}, bool quickHelp = false) {
        const QString folder = dir.path() + "/server" + QString::number(++runs);
        QDir().mkpath(folder);
        server = std::make_unique<Test_Server>();
        ASSERT_TRUE(server->Start(
            folder,
            {{"balancer", kBalancer}, {"list", kQuietList}, {"game", Game_Session(onLogin)}}));
        // Each run starts as one the updater handed over to.
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        QFile cfg(root + "files/Config.Dat");
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(QStringLiteral("[Client]\nLang=lang_en\nName=VZD\nDomain_name=%1\n"
                                 "[Constants]\n%2\n")
                      .arg(kBase, constants)
                      .toUtf8());
        cfg.close();
        QFile ipdev(root + "files/ipdev.txt");
        ASSERT_TRUE(ipdev.open(QIODevice::WriteOnly));
        ipdev.write("127.0.0.1," + QByteArray::number(server->Port("balancer")) + ",,\n");
        ipdev.close();
        platform::SetProgramFolder(root);
        QDir::setCurrent(root);
        frmLogs = new TfrmLogs;
        lobby_form1 = new Tlobby_form1;
        lobby_form1->FormCreate();
        if (!quickHelp) Quick_Help_Off(lobby_form1);
        login = new Tlogin;
        lobby_form1->show();
    }
    void Stop() {
        delete login;
        login = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        server.reset();
    }

    void Log_In(const QString& user) {
        ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 15000)) << Report();
        ASSERT_TRUE(Wait_Game("PROMOINFO")) << Report();
        QTest::keyClicks(login->Edit_username, user);
        QTest::keyClicks(login->Edit_password, "pw");
        QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return !lobby_form1->PlayerId.isEmpty(); }, 10000))
            << Report();
    }
    template <typename T>
    T* Child(const char* name) {
        return lobby_form1->findChild<T*>(QLatin1StringView(name));
    }
    // A left click where the control is seen in its window: whatever lies on top is hit.
    static void Click_At(QWidget* control, QPoint at = {}) {
        ASSERT_TRUE(control && control->isVisible());
        QWidget* top = control->window();
        const QPoint local = at.isNull() ? control->rect().center() : at;
        // The hover runs what is pending first, so the place is read as the click finds it.
        QTest::mouseMove(control, local);
        const QPoint p = control->mapTo(top, local);
        QWidget* hit = top->childAt(p);
        ASSERT_TRUE(hit == control || control->isAncestorOf(hit))
            << control->objectName().toStdString() << " is covered by "
            << (hit ? hit->objectName().toStdString() : "nothing");
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, p));
    }
    bool Wait_Game(const QString& line, int ms = 10000) {
        return QTest::qWaitFor([&] { return server->All("game").contains(line); }, ms);
    }
    std::string Report() { return QJsonDocument(server->Report()).toJson().toStdString(); }
    QString Quick_Flag(const QString& user) {
        platform::TRegistry reg(root + "files/registry.ini");
        if (!reg.OpenKeyReadOnly("\\SOFTWARE\\Zentak\\" + platform::TRegistry::Key_Name(user) +
                                 "\\QuickHelp"))
            return "missing";
        return reg.ReadString("ShowQuickAtStart");
    }

    QTemporaryDir dir;
    QString root;
    std::unique_ptr<Test_Server> server;
    TBrowser browser;
    int runs = 0;
};

using Notifications = LobbyRun;

QList<QTextEdit*> Entries() {
    QList<QTextEdit*> out;
    for (const auto& e : lobby_form1->NotifEntries)
        if (auto* t = qobject_cast<QTextEdit*>(e.data())) out << t;
    return out;
}
QString Plain(QTextEdit* e) {
    return e->toPlainText();
}
// Whether the entry's body is written bold (unread).
bool Is_Bold(QTextEdit* e) {
    const QTextBlock body = e->document()->begin().next();
    return body.isValid() && body.begin().fragment().charFormat().fontWeight() == QFont::Bold;
}

// Where the entry's link text is drawn.
QPoint Link_Point(QTextEdit* entry) {
    for (QTextBlock b = entry->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                QTextCursor c(entry->document());
                c.setPosition(it.fragment().position() + 2);
                return entry->cursorRect(c).center();
            }
    return {};
}

TEST_F(Notifications, LinesCountedByKindAcknowledgedOnOpenReadByClickAndKeptOverARestart) {
    Start(
        // A system notice with a relative link; company requests of the kinds "send" and
        // another; the system notice again (nothing new); a fresh one closes the burst.
        "reply NOTIFICATION SYSTEM 0 1 7 a maintenance_tonight Lobby_closes_at_04:00 "
        "/news/maintenance.html\n"
        "reply NOTIFICATION REQ_COMPANY 0 2 11 17 Ann x asks_to_join send company_request\n"
        "reply NOTIFICATION REQ_COMPANY 0 3 12 17 Bob x asks_to_join send\n"
        "reply NOTIFICATION REQ_COMPANY 0 4 13 17 Cid x has_left accept\n"
        "reply NOTIFICATION SYSTEM 0 5 7 a maintenance_tonight Lobby_closes_at_04:00 "
        "/news/maintenance.html\n"
        "reply NOTIFICATION SYSTEM 0 6 8 b new\x01tables Two_new_tables\n");
    Log_In("ann");
    ASSERT_TRUE(QTest::qWaitFor([] { return Entries().size() == 5; }, 10000)) << Report();

    auto* counter = Child<QLabel>("LabelNotifications");
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->text(), "4");  // the "accept" request is shown but not counted
    // Newest first; the title, the text with its link line, the date and the kind.
    EXPECT_EQ(Plain(Entries()[0]).split('\n').first(), "Newtables");  // control character gone
    const QStringList system = Plain(Entries()[4]).split('\n');
    ASSERT_EQ(system.size(), 4) << Plain(Entries()[4]).toStdString();
    EXPECT_EQ(system[0], "Maintenance tonight");
    EXPECT_EQ(system[1], "Lobby closes at 04:00");
    EXPECT_EQ(system[2], "(https://web.test/news/maintenance.html)");
    EXPECT_TRUE(system[3].endsWith("  (system)"));
    EXPECT_EQ(Plain(Entries()[3]).split('\n')[0], "Company request");
    EXPECT_EQ(Plain(Entries()[2]).split('\n')[0], "Message from your company");
    EXPECT_TRUE(Is_Bold(Entries()[4]));

    // Opening the panel: each system key at once, then the requests' keys newest first.
    Click_At(Child<QWidget>("ImageBullH"));
    auto* panel = Child<QWidget>("spSkinPanelNotifications");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(Child<QWidget>("spSkinPanelArrow")->isVisible());
    EXPECT_EQ(panel->height(), 339);
    EXPECT_EQ(panel->geometry().right(), lobby_form1->width() - 1);
    ASSERT_TRUE(Wait_Game("READ_NOTIF 42 12,11")) << Report();
    QStringList acks;
    for (const QString& l : server->All("game"))
        if (l.startsWith("READ_NOTIF")) acks << l;
    EXPECT_EQ(acks, (QStringList{"READ_NOTIF 42 8 b", "READ_NOTIF 42 7 a", "READ_NOTIF 42 12,11"}));
    EXPECT_FALSE(counter->isVisible());

    // A click on the link opens it and reads the entry; the others stay unread.
    QTextEdit* notice = Entries()[4];
    QPoint link;
    auto* scroll = Child<QScrollArea>("spSkinScrollPanelNotif");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The oldest entry is the last: the panel's scroll bar to its end.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            link = Link_Point(notice);
            if (link.isNull() || !notice->viewport()->visibleRegion().contains(link)) return false;
            // The hover lets the panel's pending layout run; the link must still be there.
            QTest::mouseMove(notice->viewport(), link);
            return Link_Point(notice) == link &&
                   notice->viewport()->visibleRegion().contains(link) &&
                   !notice->anchorAt(link).isEmpty();
        },
        5000));
    Click_At(notice->viewport(), link);
    ASSERT_EQ(browser.urls, QList<QUrl>{QUrl("https://web.test/news/maintenance.html")});
    // A click beside the link reads the entry without opening anything.
    EXPECT_FALSE(Is_Bold(notice));
    Click_At(Entries()[3]->viewport(), QPoint(6, 6));
    EXPECT_EQ(browser.urls.size(), 1);
    EXPECT_FALSE(Is_Bold(Entries()[3]));
    EXPECT_TRUE(Is_Bold(Entries()[2]));

    // The file follows at the end of the event-loop turn: once it holds what is shown.
    const QString file = Notif_File_Name(root + "files/notifications/", "ann");
    QStringList records;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile f(file);
            records = f.open(QIODevice::ReadOnly) ? Parse_Notif_File(f.readAll()) : QStringList();
            return records == lobby_form1->Notif_Store.Records;
        },
        5000))
        << file.toStdString();
    ASSERT_EQ(records.size(), 5);
    auto field = [&records](int r, int k) { return TNotif_Store::Fields(records[r])[k]; };
    EXPECT_EQ(field(0, NF_Kind), "read");  // 7 a
    EXPECT_EQ(field(0, NF_Read), "1");     // clicked
    EXPECT_EQ(field(1, NF_Read), "1");     // 11, clicked
    EXPECT_EQ(field(2, NF_Read), "0");
    EXPECT_EQ(field(3, NF_Kind), "accept");  // never acknowledged
    EXPECT_EQ(field(0, NF_Link), "/news/maintenance.html");

    // The next run of the program shows what the file holds, before any new line.
    Stop();
    Start("");
    Log_In("ann");
    ASSERT_TRUE(QTest::qWaitFor([] { return Entries().size() == 5; }, 10000));
    EXPECT_EQ(Plain(Entries()[4]).split('\n')[0], "Maintenance tonight");
    EXPECT_FALSE(Child<QLabel>("LabelNotifications")->isVisible());
}

TEST_F(Notifications, AcknowledgedNoticeSentAgainAsRequestIsUnreadAndCounted) {
    // A system notice whose second key word is empty has the key "5"; the server answers its
    // acknowledgement with a request of that key.
    Start(
        "reply NOTIFICATION SYSTEM 0 1 5  hello Hi -\n"
        "on READ_NOTIF 42 5.*\nreply NOTIFICATION REQ_COMPANY 0 2 5 17 Ann x again send\n");
    Log_In("bea");
    ASSERT_TRUE(QTest::qWaitFor([] { return Entries().size() == 1; }, 10000)) << Report();
    EXPECT_TRUE(Is_Bold(Entries()[0]));
    Click_At(Child<QWidget>("LabelNotifications"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Child<QLabel>("LabelNotifications")->isVisible(); }, 10000))
        << Report();
    EXPECT_EQ(Child<QLabel>("LabelNotifications")->text(), "1");
    ASSERT_EQ(Entries().size(), 1);
    const QStringList f = TNotif_Store::Fields(lobby_form1->Notif_Store.Records[0]);
    EXPECT_EQ(f[NF_Kind], "send");
    EXPECT_EQ(f[NF_Read], "0");
    EXPECT_TRUE(Is_Bold(Entries()[0]));
    EXPECT_TRUE(Plain(Entries()[0]).endsWith("  (message)"));
}

TEST_F(Notifications, TheButtonsFreeSpaceOpensAndClosesThePanelAndNoPage) {
    Start("");
    Log_In("cid");
    QWidget* button = Child<QWidget>("PanelInfoNotifications");
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 10000));
    auto* panel = Child<QWidget>("spSkinPanelNotifications");
    // Beside the bell, where the counter shows when there is one.
    Click_At(button, QPoint(button->width() - 8, button->height() / 2));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(Child<QWidget>("spSkinPanelArrow")->isVisible());
    Click_At(button, QPoint(button->width() - 8, button->height() / 2));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(browser.urls.isEmpty());  // not the ranks page
}

TEST_F(Notifications, UserNameWithPathPartsWritesOnlyInsideTheFolder) {
    Start("reply NOTIFICATION SYSTEM 0 1 7 a hi Hello -\n");
    Log_In("../../evil");
    ASSERT_TRUE(QTest::qWaitFor([] { return Entries().size() == 1; }, 10000)) << Report();
    QStringList written;
    QDirIterator it(dir.path(), {"*-Notifications.txt"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) written << QDir(root).relativeFilePath(it.next());
    EXPECT_EQ(written, QStringList{"files/notifications/%2E%2E%2F%2E%2E%2Fevil-Notifications.txt"});
}

TEST_F(Notifications, ShortRecordsAreDroppedWithALogLine) {
    // Words 3 to 7 of a system record, 3 to 9 of a company request; a system record without
    // its link word is whole and shows none. The last record closes the burst.
    Start(
        "reply NOTIFICATION SYSTEM 0 1 7 a title\n"
        "reply NOTIFICATION REQ_COMPANY 0 2 11 17 Ann x asks_to_join\n"
        "reply NOTIFICATION SYSTEM 0 3 7 b No_link Just_text\n"
        "reply NOTIFICATION SYSTEM 0 4 7 c Last Closes -\n");
    Log_In("dee");
    ASSERT_TRUE(QTest::qWaitFor([] { return Entries().size() == 2; }, 10000)) << Report();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return frmLogs->Lines->rowCount() > 0 &&
                   lobby_form1->Notif_Store.Records.size() == 2;
        },
        10000));
    EXPECT_EQ(Plain(Entries()[1]).split('\n').mid(0, 2), (QStringList{"No link", "Just text"}));
    EXPECT_EQ(lobby_form1->Session->Dispatch.Last_Notification_Id, "4");
    QStringList dropped;
    for (int i = 0; i < frmLogs->Lines->rowCount(); ++i) {
        const QString line = frmLogs->Lines->index(i).data().toString();
        if (line.contains("notification too short: "))
            dropped << line.section("notification too short: ", 1).trimmed();
    }
    EXPECT_EQ(dropped, (QStringList{"NOTIFICATION SYSTEM 0 1 7 a title",
                                    "NOTIFICATION REQ_COMPANY 0 2 11 17 Ann x asks_to_join"}));
}

TEST(NotificationStore, KeepsTheNewestWithRisingNumbersAndWritesOncePerTurn) {
    static int argc = 1;
    static char name[] = "test_notifications";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
    QTemporaryDir dir;
    TNotif_Store store;
    store.Folder = dir.path();
    ASSERT_TRUE(store.Load("fay"));
    constexpr int kMax = TNotif_Store::kMax_Records;
    auto field = [&store](int i, int k) { return TNotif_Store::Fields(store.Records[i])[k]; };
    for (int i = 0; i < kMax + 200; ++i)
        store.Add("T", "x", "d", QString("k%1").arg(i), "", "Sys");
    ASSERT_EQ(store.Records.size(), kMax);
    EXPECT_EQ(field(0, NF_Key), "k200");  // the oldest went first
    EXPECT_EQ(field(0, NF_Number), "201");
    EXPECT_EQ(store.Base, 200);
    // A stored key changes its own record; a dropped one is new again, with the next number.
    auto r = store.Add("T", "x", "d", "k300", "", "send");
    EXPECT_FALSE(r.Added);
    EXPECT_EQ(r.Changed, 100);
    EXPECT_EQ(field(100, NF_Kind), "send");
    r = store.Add("T", "x", "d", "k0", "", "Sys");
    EXPECT_TRUE(r.Added);
    EXPECT_TRUE(r.Counted);
    EXPECT_EQ(r.Dropped, 1);
    EXPECT_EQ(field(kMax - 1, NF_Number), QString::number(kMax + 201));
    EXPECT_EQ(store.Index(200), -1);
    EXPECT_EQ(store.Index(201), 0);

    // Nothing is written in the turn of the adds; once the event loop turns, all of them.
    auto stored = [&store] {
        QFile f(store.File());
        return f.open(QIODevice::ReadOnly) ? Parse_Notif_File(f.readAll()) : QStringList{"?"};
    };
    EXPECT_EQ(stored(), QStringList{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().size() == kMax; }, 5000));
    EXPECT_EQ(stored(), store.Records);

    // A file longer than the bound (an older client's) keeps its newest records.
    QStringList longer;
    for (int i = 1; i <= kMax + 5; ++i)
        longer << QString("%1\bt\bd\b0\b-\bf%1\bSys\bT").arg(i);
    QFile old(Notif_File_Name(dir.path(), "gus"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write((longer.join("\r\n") + "\r\n").toUtf8());
    old.close();
    TNotif_Store other;
    other.Folder = dir.path();
    ASSERT_TRUE(other.Load("gus"));
    EXPECT_EQ(other.Records, longer.mid(5));
    EXPECT_EQ(TNotif_Store::Fields(other.Records.last())[NF_Number], QString::number(kMax + 5));
    EXPECT_TRUE(other.Add("T", "x", "d", "new", "", "Sys").Added);
    EXPECT_EQ(TNotif_Store::Fields(other.Records.last())[NF_Number], QString::number(kMax + 6));
}

TEST(NotificationStore, FileRulesAndLinks) {
    QTemporaryDir dir;
    // A file of the Windows code page, with blank and short lines, is still read.
    const QByteArray ansi =
        "1\b\xe9t\xe9\b01/02/2026 10:00\b0\r\n\r\nx\by\r\n2\bok\bd\b1\b-\bk\bSys\bT\r\n";
    const QStringList records = Parse_Notif_File(ansi);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(TNotif_Store::Fields(records[0])[NF_Text], QString::fromUtf8("été"));

    // Nothing is written before the load; what came before it joins the file.
    TNotif_Store store;
    store.Folder = dir.path();
    store.Add("T", "early_one", "d", "k1", "", "Sys");
    EXPECT_FALSE(QDir(dir.path()).exists(Notif_File_Name(QString(), "eve")));
    QFile old(Notif_File_Name(dir.path(), "eve"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(ansi);
    old.close();
    ASSERT_TRUE(store.Load("eve"));
    ASSERT_EQ(store.Records.size(), 3);
    EXPECT_EQ(TNotif_Store::Fields(store.Records[2])[NF_Number], "3");
    EXPECT_EQ(TNotif_Store::Fields(store.Records[2])[NF_Text], "early one");
    QFile saved(store.File());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains(QString::fromUtf8("été").toUtf8()));  // now UTF-8

    const std::pair<const char*, const char*> links[] = {
        {"HTTPS://Example.org/a", "HTTPS://Example.org/a"},
        {"http://x/y", "http://x/y"},
        {"/news/a.html", "https://web.test/news/a.html"},
        {"news/a.html", "https://web.test/news/a.html"},
        {"//news", "https://web.test/news"},
        {"javascript:alert(1)", "https://web.test/javascript:alert(1)"},
        {"-", "-"},
        {"", "-"},
    };
    for (const auto& [link, full] : links)
        EXPECT_EQ(Notif_Full_Link("https://web.test/", link), full) << link;
    for (const QString user : {"..", "a/b", "a%2Fb", "", ".hidden"}) {
        const QString name = Notif_File_Name("/f/", user);
        EXPECT_FALSE(name.mid(3).contains('/')) << user.toStdString();
        EXPECT_FALSE(name.mid(3).startsWith('.')) << user.toStdString();
    }
    EXPECT_NE(Notif_File_Name("/f/", "a/b"), Notif_File_Name("/f/", "a%2Fb"));
}

using QuickHelp = LobbyRun;

TEST_F(QuickHelp, RunsForANewUserStepByStepAndTheBoxStoresTheFlag) {
    Start("", "QuickHelp_Delay=4000", true);
    lobby_form1->resize(1100, 700);
    auto* panel = Child<QWidget>("pnlQuickHelp");
    auto* picture = Child<QLabel>("imgQuickHelp");
    auto* timer = Child<QTimer>("Timer_QuickHelp2");
    ASSERT_TRUE(timer && timer->isActive());
    EXPECT_EQ(Quick_Flag("GUEST"), "1");
    // The guest's run starts by itself over the whole lobby, at the design size; the setting
    // paces it once the first text shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 15000));
    EXPECT_EQ(lobby_form1->size(), QSize(926, 600));
    EXPECT_EQ(lobby_form1->minimumSize(), lobby_form1->maximumSize());
    EXPECT_TRUE(panel->geometry().contains(lobby_form1->rect()));
    ASSERT_FALSE(picture->pixmap().isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return lobby_form1->QuickHelp_Step >= 3; }, 15000));
    EXPECT_EQ(timer->interval(), 4000);

    // A new user's login: the flag is created and the run goes on at one second.
    Log_In("zoe");
    EXPECT_EQ(Quick_Flag("zoe"), "1");
    EXPECT_EQ(timer->interval(), 1000);
    // The steps on a stepped clock: each tick a picture and the texts in turn.
    timer->stop();
    const auto text = [](int k) {
        return lobby_form1->findChild<QLabel*>(QStringLiteral("lbQuickHelpText%1").arg(k));
    };
    while (lobby_form1->QuickHelp_Step < 7) {
        const int step = lobby_form1->QuickHelp_Step;
        lobby_form1->Timer_QuickHelp2Timer();
        const QImage shown = picture->pixmap().toImage();
        const QImage file(root + QStringLiteral("images/QuickHelp%1.png").arg(step - 1));
        ASSERT_FALSE(file.isNull()) << step;
        EXPECT_EQ(shown, file.convertToFormat(shown.format())) << step;
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(text(k)->isVisible(), step == 6 || k == step - 1) << step << " " << k;
    }
    lobby_form1->Timer_QuickHelp2Timer();  // the last slide stays
    EXPECT_EQ(lobby_form1->QuickHelp_Step, 7);
    EXPECT_TRUE(text(4)->isVisible());

    // The box closes it, gives the window back and stores the flag of this user.
    Click_At(Child<QCheckBox>("chkDontShowMeAgainQuickHelp"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(lobby_form1->size(), QSize(1100, 700));
    EXPECT_EQ(Quick_Flag("zoe"), "0");
    EXPECT_EQ(Quick_Flag("GUEST"), "1");

    // The Help menu runs it again, the box unchecked for this run.
    auto* bar = Child<QMenuBar>("spSkinMainMenuBar");
    auto* help = Child<QMenu>("Help2");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 5000));
    QAction* item = help->findChild<QAction*>("mnuQuickHelp");
    ASSERT_TRUE(item->isEnabled());
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(item).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 10000));
    EXPECT_FALSE(Child<QCheckBox>("chkDontShowMeAgainQuickHelp")->isChecked());
    // The close picture ends it without touching the flag.
    Click_At(Child<QWidget>("imgCloseQuickHelp"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(Quick_Flag("zoe"), "0");

    // zoe's next start: the guest's run (a bad setting keeps its pace), and after the login
    // nothing more.
    Stop();
    Start("", "QuickHelp_Delay=x", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lobby_form1->QuickHelp_Step >= 3; }, 15000));
    EXPECT_EQ(Child<QTimer>("Timer_QuickHelp2")->interval(), 2500);
    Log_In("zoe");
    EXPECT_TRUE(Child<QCheckBox>("chkDontShowMeAgainQuickHelp")->isChecked());
    EXPECT_FALSE(Child<QWidget>("pnlQuickHelp")->isVisible());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !Child<QTimer>("Timer_QuickHelp2")->isActive(); }, 10000));
    EXPECT_FALSE(Child<QWidget>("pnlQuickHelp")->isVisible());
}

// The lobby keeps its place while the quick help runs (run again under QT_SCALE_FACTOR=1.5),
// and the badge a login shows over the close picture stays under the overlay.
TEST_F(QuickHelp, TheLobbyKeepsItsPlaceAndTheOverlayStaysOverPanelsShownAfterIt) {
    Start("", "QuickHelp_Delay=4000", true);
    const QRect area = lobby_form1->screen()->availableGeometry();
    const QPoint place = area.topLeft() + QPoint(60, 40);
    lobby_form1->move(place);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lobby_form1->pos() == place; }, 5000));
    auto* panel = Child<QWidget>("pnlQuickHelp");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 15000));
    EXPECT_EQ(lobby_form1->pos(), place);
    EXPECT_EQ(lobby_form1->size(), QSize(926, 600));

    Log_In("zoe");
    auto* badge = Child<QWidget>("PanelInfoNotifications");
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge->isVisible(); }, 10000));
    ASSERT_TRUE(panel->isVisible());
    QWidget* close = Child<QWidget>("imgCloseQuickHelp");
    const QRect both = QRect(close->mapTo(lobby_form1, QPoint()), close->size()) & badge->geometry();
    ASSERT_FALSE(both.isEmpty()) << "the badge is not over the close picture";
    const QPoint middle = both.center();
    EXPECT_EQ(lobby_form1->childAt(middle), close);
    // Raised again, still under it.
    badge->raise();
    EXPECT_EQ(lobby_form1->childAt(middle), close);
    EXPECT_EQ(lobby_form1->pos(), place);
    Click_At(close);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(lobby_form1->pos(), place);
}

}  // namespace

#include "notifications_test.moc"
