// The lobby as a new user meets it, in process against the project's test server over real
// sockets: the free version's list, the translated lobby, the texts without language files, a
// refused login typed again, a forgotten name, a balancer that refuses, the lobby after a drop
// to guest and a server that is killed and started again while the player sits at a table.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMovie>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>

#include "client/dialogs/game_options_form.h"
#include "client/dialogs/sign_up_form.h"
#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/lobby/reconnect_dialog.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/table/table_form.h"
#include "common/lang_file.h"
#include "common/users_file.h"
#include "platform/application.h"
#include "platform/paths.h"
#include "platform/window_messages.h"
#include "quick_help_off.h"
#include "test_server_process.h"

namespace {

// The message box on the screen, if any.
QMessageBox* Shown_Box() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Two ring tables, one of play money and one of real money.
const char kListBurst[] =
    "match PROTOCOL (?P<p>\\d+)\n"
    "expect LIST POKER 0 0\n"
    "send TOTAL POKER 2\n"
    "send CHANNEL POKER|FUN|Amberwood|0.05/0.10 NL|Texas Hold'em|6|3|185|0|all\n"
    "send CHANNEL POKER|EUR|Cedar|0.50/1.00 NL|Texas Hold'em|9|0|640|3|all\n"
    "send TS 1700000001\n"
    "send #END\n";
const QString kList = QStringLiteral("ignore PONG .*\nignore UPDATE .*\n") + kListBurst +
                      "stay-open\n";

// The keep-alive is answered: a run that a loaded machine stretches past two of the client's
// PING ticks (30 s) must not take the lost-connection road.
const char kGameRules[] =
    "on PING (?P<t>.*)\nreply PONG ${t}\nignore GUID .*\nignore POPUPINFO\nignore UPBAL ALL\nignore ECHO .*\n"
    "on INFO poker Amberwood\n"
    "reply GR 0 poker info Amberwood players Halvard,1175,1,Elio,980,1,\n"
    "on INFO poker Cedar\n"
    "reply GR 0 poker info Cedar players Ilse,2325,1,Teodor,850,1,\n"
    "on INFO poker .*\n"
    "on JOIN (?P<slot>\\d) poker Amberwood\n"
    "reply GR ${slot} poker ok join\n";
const char kGameStart[] = "match PROTOCOL 4\nexpect PROMOINFO\n";

const QByteArray kConfig = "[Client]\nLang=lang_en\nName=VZD\n";

class LobbyUserRoad : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_lobby_user_road";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
    }
    void SetUp() override { qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok"); }

    // A client folder with the settings, language files and users.dat lines given.
    void Make_Folder(const QByteArray& config, const QStringList& langFiles,
                     const QStringList& users = {"upd=1"}) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        QDir().mkpath(root + "files");
        QFile cfg(root + "files/Config.Dat");
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(config);
        cfg.close();
        for (const QString& f : langFiles)
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + '/' + f,
                                    root + "files/" + f));
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", users));
    }

    // The lobby started the way the program starts it, against the balancer on port.
    void Start_Lobby(int balancerPort) {
        QFile ipdev(root + "files/ipdev.txt");
        ASSERT_TRUE(ipdev.open(QIODevice::WriteOnly));
        ipdev.write("127.0.0.1," + QByteArray::number(balancerPort) + ",,\n");
        ipdev.close();
        platform::SetProgramFolder(root);
        QDir::setCurrent(root);
        frmLogs = new TfrmLogs;
        lobby_form1 = new Tlobby_form1;
        lobby_form1->FormCreate();
        Quick_Help_Off(lobby_form1);
        login = new Tlogin;
        game_options = new Tgame_options;
    }

    void Start(const QByteArray& config, const QString& game, const QStringList& langFiles = {"lang_en.txt"},
               const QStringList& users = {"upd=1"}, const QString& list = kList) {
        Make_Folder(config, langFiles, users);
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", list}, {"game", game}}));
        Start_Lobby(server.Port("balancer"));
    }

    void TearDown() override {
        QDir::setCurrent(QDir::tempPath());  // the client folder goes with the test
        delete game_options;
        game_options = nullptr;
        delete login;
        login = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }

    template <typename T>
    T* Child(const char* name) {
        return lobby_form1->findChild<T*>(QLatin1StringView(name));
    }
    QString Text(const char* label) { return Child<QLabel>(label)->text(); }
    bool Wait_List_Loaded(int rows = 2) {
        return QTest::qWaitFor(
            [&] {
                return lobby_form1->JvData && lobby_form1->JvData->rowCount() == rows &&
                       lobby_form1->Window->cxGridLobby->isVisible();
            },
            20000);
    }
    bool Wait_Line(const Test_Server& s, const char* scenario, const QString& line) {
        return QTest::qWaitFor([&] { return s.All(scenario).contains(line); }, 20000);
    }
    // The login dialog the first connect shows a guest, filled in and sent.
    void Log_In(const char* name, const char* password) {
        ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 20000)) << Report();
        login->Edit_username->clear();
        QTest::keyClicks(login->Edit_username, name);
        QTest::keyClicks(login->Edit_password, password);
        QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    }
    QTableView* Grid() { return lobby_form1->Window->ViewGames; }
    void Double_Click(const QString& table) {
        const int row = lobby_form1->ViewGamesRows->View_Row(lobby_form1->JvData->Find(table));
        const QPoint at =
            Grid()->visualRect(Grid()->model()->index(row, TRing_Data::NameOfTable)).center();
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    }
    // The client's last log lines, then the server's report.
    std::string Report() {
        std::string log;
        if (frmLogs)
            for (int i = std::max(0, frmLogs->Lines->Count() - 80); i < frmLogs->Lines->Count(); ++i)
                log += frmLogs->Lines->Line(i).toStdString() + "\n";
        return log + QJsonDocument(server.Report()).toJson().toStdString();
    }

    QTemporaryDir dir;
    QString root;
    Test_Server server;
};

// Every text the player can read on the lobby's main window, after the name of its control.
QStringList Shown_Texts(QWidget* window, const QStringList& skipLists, QStringList* from = nullptr) {
    QStringList out;
    QStringList names;
    const auto shown = [window](QWidget* w) { return w->isVisible() && w->window() == window; };
    const auto add = [&](QObject* o, const QString& text) {
        out << text;
        names << o->objectName() + (o->objectName().isEmpty() && o->parent()
                                        ? u'<' + o->parent()->objectName() + u'>'
                                        : QString());
    };
    for (QLabel* l : window->findChildren<QLabel*>())
        if (shown(l) && l->pixmap().isNull() && !l->movie()) add(l, l->text());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (shown(b) && !qobject_cast<QTabBar*>(b->parentWidget())) add(b, b->text());
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        if (shown(bar))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i)) add(bar, bar->tabText(i));
    for (QHeaderView* h : window->findChildren<QHeaderView*>())
        if (shown(h) && h->orientation() == Qt::Horizontal && h->model())
            for (int c = 0; c < h->count(); ++c)
                if (!h->isSectionHidden(c))
                    add(h, h->model()->headerData(c, Qt::Horizontal).toString());
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (shown(bar))
            for (QAction* a : bar->actions())
                if (a->isVisible()) add(a, a->text());
    for (QListWidget* list : window->findChildren<QListWidget*>())
        if (shown(list) && !skipLists.contains(list->objectName()))
            for (int i = 0; i < list->count(); ++i) add(list, list->item(i)->text());
    if (from) *from = names;
    return out;
}

// Every control of window whose text it cuts: labels on one line, buttons, check boxes, check
// lists and grid headers, each text measured in its control's own font against the room the
// style gives it.
QStringList Cut_Texts(QWidget* window) {
    QStringList cut;
    const auto shown = [window](QWidget* w) { return w->isVisible() && w->window() == window; };
    const auto widest = [](const QFontMetrics& fm, const QString& text) {
        int w = 0;
        for (const QString& line : text.split(u'\n')) w = std::max(w, fm.horizontalAdvance(line));
        return w;
    };
    const auto name = [](QObject* o) {
        return (o->objectName().isEmpty() && o->parent() ? o->parent()->objectName() : o->objectName())
            .toStdString();
    };
    const auto report = [&](QObject* o, const QString& text, int need, int room) {
        cut << QString::fromStdString(name(o)) + QStringLiteral(": \"") + text +
                   QStringLiteral("\" needs %1 of %2").arg(need).arg(room);
    };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!shown(l) || l->wordWrap() || !l->pixmap().isNull() || l->movie() || l->text().isEmpty() ||
            Qt::mightBeRichText(l->text()))
            continue;
        const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        const int need = widest(QFontMetrics(l->font()), l->text());
        if (need > room) report(l, l->text(), need, room);
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!shown(b) || b->text().isEmpty() || qobject_cast<QTabBar*>(b->parentWidget())) continue;
        QRect room;
        if (auto* push = qobject_cast<QPushButton*>(b)) {
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.rect = push->rect();
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        } else if (auto* box = qobject_cast<QCheckBox*>(b)) {
            QStyleOptionButton opt;
            opt.initFrom(box);
            opt.rect = box->rect();
            room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
        } else if (qobject_cast<QToolButton*>(b)) {
            room = b->rect();  // the tool column's buttons have no frame
        } else {
            continue;
        }
        const QFontMetrics fm(b->font());
        const QString text = QString(b->text()).remove(u'&');
        const int lines = int(text.count(u'\n')) + 1;
        if (widest(fm, text) > room.width() || fm.lineSpacing() * (lines - 1) + fm.height() > room.height())
            report(b, text, widest(fm, text), room.width());
    }
    for (QListWidget* list : window->findChildren<QListWidget*>()) {
        if (!shown(list)) continue;
        // The room the style leaves an item's text beside its check box.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            if (item->text().isEmpty() || !(item->flags() & Qt::ItemIsUserCheckable)) continue;
            QStyleOptionViewItem opt;
            opt.initFrom(list);
            opt.rect = list->visualItemRect(item);
            opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
            opt.text = item->text();
            opt.font = list->font();
            opt.fontMetrics = QFontMetrics(list->font());
            const QRect text = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, list);
            const int need = opt.fontMetrics.horizontalAdvance(item->text());
            if (need > text.width() - 2 * margin) report(list, item->text(), need, text.width() - 2 * margin);
        }
    }
    for (QHeaderView* h : window->findChildren<QHeaderView*>()) {
        if (!shown(h) || h->orientation() != Qt::Horizontal || !h->model()) continue;
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c) && h->sectionSizeHint(c) > h->sectionSize(c))
                report(h, h->model()->headerData(c, Qt::Horizontal).toString(), h->sectionSizeHint(c),
                       h->sectionSize(c));
    }
    return cut;
}


// Where a button's painted caption is cut: the text pixels (far from the face's colour, read
// in its padding) of a grab of the button on the edges of the room its style gives the text,
// which the style clips the text to. Empty when the caption is drawn whole, whatever font the
// button was given or its style sheets gave it.
QString Caption_Overflow(QPushButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    const QPixmap grab = b->grab();
    const QImage image = grab.toImage();
    const qreal ratio = grab.devicePixelRatio();
    const QPoint padding(room.left() - 1, room.center().y());
    const int face = qGray(image.pixel(padding * ratio));
    const QRect inside = room.adjusted(1, 1, -1, -1);
    QRect out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint at(int(x / ratio), int(y / ratio));
            if (room.contains(at) && !inside.contains(at) && std::abs(qGray(image.pixel(x, y)) - face) > 40)
                out |= QRect(at, QSize(1, 1));
        }
    if (out.isNull()) return {};
    return QStringLiteral("%1: \"%2\" drawn in %3 %4px reaches %5,%6 %7x%8 of the room %9,%10 %11x%12")
        .arg(b->objectName(), QString(b->text()).replace(u'\n', u'|'), b->font().family())
        .arg(QFontInfo(b->font()).pixelSize())
        .arg(out.x()).arg(out.y()).arg(out.width()).arg(out.height())
        .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height());
}

// The push buttons of window whose painted captions are cut, one line each.
std::string Cut_Captions(QWidget* window) {
    QStringList out;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible())
            if (const QString o = Caption_Overflow(b); !o.isEmpty()) out << o;
    return out.join(u'\n').toStdString();
}

// Every named control of the lobby as the player finds it: shown or not, usable or not, and
// its caption; data that a list or a clock fills is left out.
QMap<QString, QString> Controls(Tlobby_form1* lobby) {
    QMap<QString, QString> out;
    out["(title)"] = lobby->windowTitle();
    const auto data = [lobby](QObject* o) {
        for (; o && o != lobby; o = o->parent())
            if (qobject_cast<QAbstractItemView*>(o)) return true;
        return false;
    };
    for (QWidget* w : lobby->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || data(w)) continue;
        QString caption;
        if (auto* l = qobject_cast<QLabel*>(w)) caption = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) caption = b->text();
        if (auto* t = qobject_cast<QTabWidget*>(w)) {
            caption = QString::number(t->currentIndex());
            for (int i = 0; i < t->count(); ++i)
                caption += '|' + t->tabText(i) + (t->isTabVisible(i) ? "" : "(hidden)");
        }
        if (w == lobby->Window->spSkinLbReloj) continue;
        out[w->objectName()] = QString("%1 %2 %3 %4")
                                   .arg(w->isVisible() ? "shown" : "hidden")
                                   .arg(w->isEnabled() ? "enabled" : "disabled")
                                   .arg(w->isVisible() ? w->height() : 0)
                                   .arg(caption);
    }
    for (QAction* a : lobby->findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            out["action " + a->objectName()] = QString("%1 %2 %3")
                                                   .arg(a->isVisible() ? "shown" : "hidden")
                                                   .arg(a->isEnabled() ? "enabled" : "disabled")
                                                   .arg(a->text());
    return out;
}

// The texts of a language file, as a window shows them: no shortcut marks, no outer blanks.
QSet<QString> Language_Texts(const char* file) {
    QFile f(QStringLiteral(ZENTAK_ASSETS_FILES) + '/' + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QSet<QString> texts;
    for (const QString& line : Read_Lang_Lines(f.readAll())) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        texts.insert(line.mid(eq + 1).trimmed());
        texts.insert(QString(line.mid(eq + 1)).remove(u'&').trimmed());
    }
    return texts;
}

TEST_F(LobbyUserRoad, FreeVersionOffersOnlyPlayMoneyAndTheClockRunsWhileTheServerIsSilent) {
    Start(kConfig + "[Constants]\nFREE_VERSION=1\n",
          QString(kGameRules) + kGameStart + "stay-open\n");
    // The real-money table never reaches the grid, and no filter offers other money.
    ASSERT_TRUE(Wait_List_Loaded()) << Report();
    QAbstractItemModel* shown = Grid()->model();
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_TRUE(shown->index(0, TRing_Data::NameOfTable).data().toString().contains("Amberwood"));
    QListWidget* money = lobby_form1->Window->sbMoney;
    for (int row = 0; row < money->count(); ++row)
        EXPECT_EQ(money->isRowHidden(row), row != 1) << row;
    EXPECT_EQ(money->item(1)->text(), lobby_form1->GetLangText("SFreeMoneyChk"));

    // The list's one time stamp came; the status bar's clock goes on from the machine's.
    QLabel* clock = lobby_form1->Window->spSkinLbReloj;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clock->text().isEmpty(); }, 10000));
    const QString first = clock->text();
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock->text() != first; }, 10000));
}

TEST_F(LobbyUserRoad, SpanishLobbyShowsOnlySpanishTexts) {
    Start("[Client]\nLang=lang_es\nName=VZD\n", QString(kGameRules) + kGameStart + "stay-open\n",
          {"lang_esp.txt"});
    ASSERT_TRUE(Wait_List_Loaded()) << Report();
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 10000));
    login->reject();
    const QSet<QString> spanish = Language_Texts("lang_esp.txt");
    // Numbers, dates, the version and the separator rule are no words of a language.
    static const QRegularExpression data(QStringLiteral("^v?[\\d\\s:/.,\\-]*$"));
    // The game types are the server's names.
    for (QString text : Shown_Texts(lobby_form1, {"sbTypeGames"})) {
        text = text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&');
        text = text.replace(u'\x01', u'&').trimmed();
        if (data.match(text).hasMatch()) continue;
        EXPECT_TRUE(spanish.contains(text)) << "not a Spanish text: " << text.toStdString();
    }
    EXPECT_EQ(Text("lbLogin2"), QString::fromUtf8("Iniciar sesión"));
    EXPECT_EQ(Text("LbPlayer"), "Invitado");
    EXPECT_EQ(Child<QToolButton>("btOptions")->text(), "Opciones");
    // The login dialog speaks Spanish too.
    EXPECT_EQ(login->lbUser->text(), "ID de usuario:");
    EXPECT_TRUE(login->windowTitle().endsWith(QString::fromUtf8(" - Iniciar sesión ")))
        << login->windowTitle().toStdString();
    // So do the texts a guest meets later: the quick help's box and the account menu.
    EXPECT_TRUE(spanish.contains(Child<QCheckBox>("chkDontShowMeAgainQuickHelp")->text()));
    EXPECT_EQ(Child<QAction>("mnuLogout")->text(), QString::fromUtf8("Cerrar sesión"));
}

// A language code and its file.
class LobbyTexts : public LobbyUserRoad,
                   public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(LobbyTexts, TheLobbyAndItsDialogsShowTheirTextsWhole) {
    Start(QByteArray("[Client]\nLang=") + GetParam().first + "\nName=VZD\n",
          QString(kGameRules) + kGameStart + "stay-open\n", {GetParam().second});
    ASSERT_TRUE(Wait_List_Loaded()) << Report();
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 10000));
    login->reject();
    // The ring tables, then the tournaments: each tab's filters and columns.
    EXPECT_EQ(Cut_Texts(lobby_form1).join(u'\n').toStdString(), "");
    lobby_form1->Window->tabGames->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Window->ViewTournaments->isVisible(); }, 5000));
    EXPECT_EQ(Cut_Texts(lobby_form1).join(u'\n').toStdString(), "");
    lobby_form1->Window->tabGames->setCurrentIndex(0);

    // The options dialog: its texts whole and its button in the look the other dialogs share.
    lobby_form1->GameOptions1Click();
    ASSERT_TRUE(QTest::qWaitFor([] { return game_options->isVisible(); }, 5000));
    EXPECT_EQ(Cut_Texts(game_options).join(u'\n').toStdString(), "");
    const auto face = [](QPushButton* b) { return b->grab().toImage().pixelColor(3, b->height() / 2); };
    EXPECT_EQ(face(game_options->bOk), QColor(0x48, 0x75, 0x1b));
    EXPECT_EQ(Cut_Captions(game_options), "");
    game_options->hide();

    // The sign-up dialog, opened from the login dialog's link.
    sign_up = new Tsign_up;
    sign_up->Show_From_Login();
    ASSERT_TRUE(QTest::qWaitFor([] { return sign_up->isVisible(); }, 5000));
    EXPECT_EQ(Cut_Texts(sign_up).join(u'\n').toStdString(), "");
    for (QPushButton* b : {sign_up->Check_Username_Button, sign_up->Check_ScreenName_Button,
                           sign_up->Button_submit, sign_up->Button_Reset, sign_up->Button_Close})
        if (b->isEnabled()) {
            EXPECT_EQ(face(b), QColor(0x48, 0x75, 0x1b)) << b->objectName().toStdString();
        }
    // The buttons' captions as painted, at the start and after the player types a name, which
    // gives each check button its neutral look again over the lobby's skin.
    EXPECT_EQ(Cut_Captions(sign_up), "");
    QTest::keyClicks(sign_up->Edit_username, "vzd");
    QTest::keyClicks(sign_up->Edit_ScreenName, "Vee");
    EXPECT_EQ(sign_up->Check_Username_Button->text().simplified(), "Check Username Availability");
    EXPECT_EQ(Cut_Captions(sign_up), "");
    EXPECT_EQ(Cut_Texts(sign_up).join(u'\n').toStdString(), "");
    delete sign_up;
    sign_up = nullptr;
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, LobbyTexts,
                         ::testing::Values(std::pair{"lang_es", "lang_esp.txt"},
                                           std::pair{"lang_pg", "lang_pg.txt"},
                                           std::pair{"lang_en", "lang_en.txt"},
                                           std::pair{"lang_ch", "lang_ch.txt"}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(LobbyUserRoad, WithoutLanguageFilesEveryCaptionHasItsEnglishText) {
    Start(kConfig, QString(kGameRules) + kGameStart + "stay-open\n", {});
    ASSERT_TRUE(Wait_List_Loaded()) << Report();
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 10000));
    EXPECT_TRUE(lobby_form1->Lang_Texts.Empty());
    EXPECT_EQ(login->lbUser->text(), "User ID:");
    EXPECT_EQ(login->lbRemmenber->text(), "Remember Password");
    EXPECT_EQ(login->ImgBtn1->text(), "Log In");
    EXPECT_EQ(login->lbCancel->text(), "Cancel");
    login->reject();
    QStringList names;
    const QStringList texts = Shown_Texts(lobby_form1, {}, &names);
    // The company name and a guest's balances are data, empty here.
    const QStringList data = {"LabelCompanyName", "lbPlayerBalanceFun", "lbPlayerBalanceCrd",
                              "lbPlayerBalancePts"};
    for (int i = 0; i < texts.size(); ++i) {
        if (data.contains(names[i])) continue;
        EXPECT_FALSE(texts[i].trimmed().isEmpty()) << names[i].toStdString() << " has no text";
    }
    EXPECT_EQ(lobby_form1->Window->tabGames->tabText(0), "Tables");
    EXPECT_EQ(Grid()->model()->headerData(TRing_Data::Stakes, Qt::Horizontal).toString(),
              "Stakes");
    EXPECT_EQ(Text("lbOr"), "or");
    EXPECT_EQ(Text("LbPlayer"), "Guest");
}

TEST_F(LobbyUserRoad, RefusedLoginIsTypedAgainFromAnEmptyPassword) {
    Start(kConfig,
          QString(kGameRules) + kGameStart + "expect LOGIN ann wrong VZD 0\n"
          "send DENIED: LOGIN ann wrong\n---\n" + kGameStart +
          "expect LOGIN ann right VZD 0\nsend ACCEPTED ann 42\nstay-open\n");
    Log_In("ann", "wrong");
    // The refusal's box, then the dialog again: the password gone, the name ready to retype.
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible() && lobby_form1->Context().ScreenName == "GUEST" &&
                                            login->Edit_password->text().isEmpty(); },
                                20000))
        << Report();
    const QStringList boxes = platform::TakeShownDialogs();
    ASSERT_FALSE(boxes.isEmpty()) << Report();
    EXPECT_EQ(boxes.last(), "You typed a wrong username or password. Please try again.");
    QTest::keyClicks(login->Edit_username, "ann");
    QTest::keyClicks(login->Edit_password, "right");
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 20000)) << Report();
    ASSERT_TRUE(Wait_Line(server, "game", "LOGIN ann right VZD 0"));
    QStringList logins = server.All("game").filter(QRegularExpression("^LOGIN "));
    EXPECT_EQ(logins, (QStringList{"LOGIN ann wrong VZD 0", "LOGIN ann right VZD 0"}));
}

// The right password clicked while the refused session's end is still on its way: the new
// session waits for that end, so the end never logs the accepted player out again.
TEST_F(LobbyUserRoad, PasswordRetypedBeforeTheRefusedSessionEndsStaysLoggedIn) {
    Start(kConfig,
          QString(kGameRules) + kGameStart + "expect LOGIN ann wrong VZD 0\n"
          "send DENIED: LOGIN ann wrong\n---\n" + kGameStart +
          "expect LOGIN ann right VZD 0\nsend ACCEPTED ann 42\nstay-open\n");
    bool clicked = false, startedBeforeTheEnd = false;
    // The refusal ends by selecting the typed name: the player types at once, before anything
    // else is handled.
    QObject::connect(login->Edit_username, &QLineEdit::selectionChanged, login, [&] {
        if (clicked || login->Edit_username->selectedText() != "ann" || lobby_form1->Context().ScreenName != "GUEST" ||
            !login->Edit_password->text().isEmpty() || !lobby_form1->Session->ClientGame ||
            lobby_form1->Session->ClientGame->GetConnected())
            return;
        clicked = true;
        QTest::keyClicks(login->Edit_password, "right");
        QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
        startedBeforeTheEnd = lobby_form1->Session->Game_Session_Opened() &&
                              lobby_form1->Session->ClientGame->State() != TmidClient::kIdle;
    });
    Log_In("ann", "wrong");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked; }, 20000)) << Report();
    EXPECT_FALSE(startedBeforeTheEnd);
    ASSERT_TRUE(Wait_Line(server, "game", "UPBAL ALL")) << Report();
    EXPECT_EQ(lobby_form1->Context().ScreenName, "ann") << Report();
    EXPECT_EQ(server.Scenario("game")["connections"].toArray().size(), 2);
    // No end of the first session is left to handle after the accept.
    EXPECT_FALSE(lobby_form1->Session->Game_End_Deferred());
    EXPECT_TRUE(lobby_form1->Session->ClientGame->GetConnected());
}

TEST_F(LobbyUserRoad, RememberUncheckedForgetsTheNameForTheNextStart) {
    Start(kConfig, QString(kGameRules) + kGameStart + "expect LOGIN ann pw VZD 0\n"
                   "send ACCEPTED ann 42\nstay-open\n",
          {"lang_en.txt"}, {"upd=1", "usr=ann"});
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 20000)) << Report();
    EXPECT_EQ(login->Edit_username->text(), "ann");
    ASSERT_TRUE(login->lbRemmenber->isChecked());
    QTest::mouseClick(login->lbRemmenber, Qt::LeftButton, {}, QPoint(6, login->lbRemmenber->height() / 2));
    ASSERT_FALSE(login->lbRemmenber->isChecked());
    QTest::keyClicks(login->Edit_password, "pw");
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 20000)) << Report();
    QStringList lines;
    ASSERT_TRUE(Read_Users_File(root + "files/users.dat", &lines));
    EXPECT_EQ(lines, QStringList{"upd=0"});  // the update flag, reset by the start

    // The next start's dialog knows no name.
    delete login;
    login = new Tlogin;
    login->show();
    EXPECT_TRUE(login->Edit_username->text().isEmpty());
    EXPECT_FALSE(login->lbRemmenber->isChecked());
    login->reject();
}

TEST_F(LobbyUserRoad, BalancerErrorReconnectsNothingWhileItsBoxIsUp) {
    qunsetenv("ZENTAK_SCRIPTED_ANSWERS");  // the real box, up while the connection ends
    Make_Folder(kConfig, {"lang_en.txt"});
    ASSERT_TRUE(server.Start(dir.path(), {{"balancer", "expect LOBBY4\nsend X:ERROR:0\nclose\n"}}));
    bool checked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = Shown_Box();
        if (!box || checked) return;
        // The balancer has closed its end and the thread has reported it.
        if (lobby_form1->Session->ClientLobby->State() != TmidClient::kIdle) return;
        QCoreApplication::sendPostedEvents();
        // A failure report of that connection changes nothing either.
        platform::PostMessage(lobby_form1->Session, WM_SOCKET_ERROR,
                              lobby_form1->Session->ClientLobby->Handle(), 0);
        QCoreApplication::sendPostedEvents();
        checked = true;
        EXPECT_EQ(TfrmReconnectDialog::Instance(), nullptr);
        EXPECT_FALSE(lobby_form1->Session->List_Backoff.Timer &&
                     lobby_form1->Session->List_Backoff.Timer->isActive());
        EXPECT_EQ(lobby_form1->Session->ClientLobby->State(), TmidClient::kIdle);
        EXPECT_TRUE(box->text().startsWith(QString::fromUtf8("We’re sorry, our servers")));
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    poll.start(20);
    Start_Lobby(server.Port("balancer"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked && platform::TerminateRequested(); }, 20000))
        << Report();
    EXPECT_EQ(server.Scenario("balancer")["connections"].toArray().size(), 1);
    EXPECT_EQ(TfrmReconnectDialog::Instance(), nullptr);
}

TEST_F(LobbyUserRoad, GameServerFailingWhileTheListStaysUpEndsWithC008) {
    // The balancer names a game server where nothing listens; the list server stays up.
    Make_Folder(kConfig, {"lang_en.txt"});
    ASSERT_TRUE(server.Start(
        dir.path(), {{"balancer", "expect LOBBY4\nsend C:${host}:1\nsend L:${host}:${list.port}\n"
                                  "expect-close\n"},
                     {"list", kList}}));
    Start_Lobby(server.Port("balancer"));
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().App_Closing; }, 20000)) << Report();
    EXPECT_EQ(platform::TakeShownDialogs().last(),
              "Your connection to the game server has been lost (C008). Please restart the client.");
    EXPECT_TRUE(lobby_form1->Session->ClientLobby->Terminated());
}

TEST_F(LobbyUserRoad, DropToGuestResetsTheLobbyAndAnEmptyFilterEmptiesTheTabs) {
    // The tournament tab's list request is answered by the list server ending both sessions.
    const QString list = QStringLiteral("ignore PONG .*\nignore UPDATE .*\n"
                                        "on LIST t_poker\nreply QUIT connection\n") +
                         kListBurst + "stay-open\n---\n" + kList;
    Start(kConfig,
          QString(kGameRules) + kGameStart + "expect LOGIN ann pw VZD 0\nsend ACCEPTED ann 42\n"
          "send COMPANY 7 1 Northwind 0 0 0 0 0 0 0\n"
          "send BALANCE FUN=123456 CRD=5000 PTS=700\nstay-open\n---\n" + kGameStart + "stay-open\n",
          {"lang_en.txt"}, {"upd=1"}, list);
    ASSERT_TRUE(Wait_List_Loaded()) << Report();
    // The focused table shows its players; a filter that leaves no row takes them away.
    TInfo_Table* players = lobby_form1->Window->Players;
    ASSERT_TRUE(QTest::qWaitFor([&] { return players->rowCount() == 2; }, 20000)) << Report();
    QListWidget* money = lobby_form1->Window->sbMoney;
    const QRect points = money->visualItemRect(money->item(3));
    QTest::mouseClick(money->viewport(), Qt::LeftButton, {},
                      QPoint(points.left() + 8, points.center().y()));
    ASSERT_EQ(money->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(Grid()->model()->rowCount(), 0);
    EXPECT_EQ(players->rowCount(), 0);
    QTest::mouseClick(money->viewport(), Qt::LeftButton, {},
                      QPoint(points.left() + 8, points.center().y()));
    ASSERT_EQ(money->item(3)->checkState(), Qt::Unchecked);
    const QMap<QString, QString> fresh = Controls(lobby_form1);

    Log_In("ann", "pw");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Text("lbPlayerBalanceFun").isEmpty() &&
                                             !Text("LabelCompanyName").isEmpty(); },
                                20000))
        << Report();
    EXPECT_EQ(Text("LbPlayer"), "ann");
    EXPECT_FALSE(Child<QWidget>("Login_Button")->isVisible());
    EXPECT_FALSE(Child<QWidget>("shLogin2")->isVisible());

    QTabBar* tabs = lobby_form1->Window->tabGames->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbPlayer") == "Guest"; }, 20000)) << Report();
    EXPECT_TRUE(Text("lbPlayerBalanceFun").isEmpty());
    EXPECT_TRUE(Child<QWidget>("Login_Button")->isVisible());
    EXPECT_FALSE(Child<QWidget>("btUser")->isVisible());
    EXPECT_TRUE(lobby_form1->windowTitle().endsWith(" - Guest"));
    EXPECT_EQ(lobby_form1->Context().ScreenName, "GUEST");

    // Back on the tables' tab, the lobby is the one a fresh guest start shows, control by
    // control (the clock apart).
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    const bool same = QTest::qWaitFor([&] { return Controls(lobby_form1) == fresh; }, 20000);
    const QMap<QString, QString> now = Controls(lobby_form1);
    for (auto it = fresh.begin(); it != fresh.end(); ++it)
        EXPECT_EQ(now.value(it.key()).toStdString(), it.value().toStdString())
            << it.key().toStdString();
    EXPECT_EQ(now.size(), fresh.size());
    EXPECT_TRUE(same);
}

// The server killed by its process id while the player is logged in at a table, then started
// again on the same ports.
TEST_F(LobbyUserRoad, ServerRestartTakesTheReconnectRoadAndTheTableIsJoinedAgain) {
    Start(kConfig, QString(kGameRules) + kGameStart +
                       "expect LOGIN ann pw VZD 0\nsend ACCEPTED ann 42\n"
                       "send BALANCE FUN=123456 CRD=5000 PTS=700\nstay-open\n");
    ASSERT_TRUE(Wait_List_Loaded()) << Report();
    Log_In("ann", "pw");
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 20000)) << Report();
    Double_Click("Amberwood");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !lobby_form1->ListTables.isEmpty() && lobby_form1->ListTables[0]; }, 20000))
        << Report();

    QFile ready(dir.path() + "/ready.json");
    ASSERT_TRUE(ready.open(QIODevice::ReadOnly));
    const int pid = QJsonDocument::fromJson(ready.readAll()).object()["pid"].toInt();
    ASSERT_GT(pid, 0);
    const int listPort = server.Port("list"), gamePort = server.Port("game");
    ASSERT_EQ(::kill(pid, SIGKILL), 0);

    // The reconnect dialog, the table closed to be joined again, the lobby a guest's.
    ASSERT_TRUE(QTest::qWaitFor([] { return TfrmReconnectDialog::Instance() != nullptr; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbPlayer") == "Guest"; }, 20000));
    EXPECT_TRUE(Text("lbPlayerBalanceFun").isEmpty());
    EXPECT_FALSE(lobby_form1->Context().App_Closing);

    QTemporaryDir again;
    QFile listFile(again.path() + "/list.txt"), gameFile(again.path() + "/game.txt");
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly) && gameFile.open(QIODevice::WriteOnly));
    listFile.write(kList.toUtf8());
    gameFile.write(QByteArray(kGameRules) + kGameStart +
                   "expect LOGIN ann pw VZD 0\nsend ACCEPTED ann 42\nstay-open\n");
    listFile.close();
    gameFile.close();
    Test_Server restarted;
    ASSERT_TRUE(restarted.Start(
        again.path(), {}, {}, {},
        {"--scenario", "list=" + QString::number(listPort) + ':' + listFile.fileName(),
         "--scenario", "game=" + QString::number(gamePort) + ':' + gameFile.fileName()}));

    // The dialog closes once the list connection is back; the player logs in with the lobby's
    // button and the table is joined again.
    ASSERT_TRUE(QTest::qWaitFor([] { return TfrmReconnectDialog::Instance() == nullptr; }, 30000));
    ASSERT_TRUE(Wait_Line(restarted, "game", "PROMOINFO"));
    EXPECT_FALSE(lobby_form1->Context().App_Closing);
    QTimer::singleShot(0, login, [] {
        login->Edit_username->clear();
        QTest::keyClicks(login->Edit_username, "ann");
        QTest::keyClicks(login->Edit_password, "pw");
        QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(Child<QToolButton>("Login_Button"), Qt::LeftButton);
    ASSERT_TRUE(Wait_Line(restarted, "game", "JOIN 0 poker Amberwood"))
        << QJsonDocument(restarted.Report()).toJson().toStdString();
    EXPECT_EQ(lobby_form1->Context().ScreenName, "ann");
}

}  // namespace
