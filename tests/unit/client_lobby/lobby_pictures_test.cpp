// What the player sees of the lobby's boxes and dialogs, taken from the screen of a real X
// server (the test runs under xvfb-run): a refused login's box and the login dialog in the
// lobby's skin, and the reconnect dialog with its pictures after the server went away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <csignal>

#include "client/dialogs/game_options_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/lobby/reconnect_dialog.h"
#include "client/services/logs_form.h"
#include "common/users_file.h"
#include "platform/application.h"
#include "platform/paths.h"
#include "test_server_process.h"
#include "quick_help_off.h"

namespace {

// The message box on the screen, if any.
QMessageBox* Shown_Box() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

double Luminance(QColor c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How text stands out in a part of a picture: its background is the commonest colour; the
// text's pixels are those far from it.
struct Legibility {
    QColor background;
    double best = 1;  // the strongest contrast of a pixel against the background
    int strong = 0;   // pixels of contrast 4.5 or more
};

Legibility Read_Legibility(const QImage& image, const QRect& part) {
    QHash<QRgb, int> count;
    const QRect r = part.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++count[image.pixel(x, y)];
    Legibility out;
    QRgb common = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) most = it.value(), common = it.key();
    out.background = QColor(common);
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        const double c = Contrast(QColor(it.key()), out.background);
        out.best = std::max(out.best, c);
        if (c >= 4.5) out.strong += it.value();
    }
    return out;
}

// The screen as the X server shows it, where the widget lies.
QImage Screen_Of(QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect Inside(QWidget* top, QWidget* part) {
    return QRect(part->mapTo(top, QPoint(0, 0)), part->size());
}

void Keep(const QImage& image, const QString& name) {
    QDir().mkpath(QStringLiteral(ZENTAK_TEST_ARTIFACTS));
    image.save(QStringLiteral(ZENTAK_TEST_ARTIFACTS "/") + name);
}

// A click where the control is on the screen: whatever lies on top of it gets it.
void Click_At(QWidget* control) {
    QWidget* top = control->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      Inside(top, control).center());
}

const char kList[] =
    "ignore PONG .*\nignore UPDATE .*\nmatch PROTOCOL (?P<p>\\d+)\nexpect LIST POKER 0 0\n"
    "send TOTAL POKER 1\n"
    "send CHANNEL POKER|FUN|Amberwood|0.05/0.10 NL|Texas Hold'em|6|3|185|0|all\n"
    "send TS 1700000001\nsend #END\nstay-open\n";
const char kGame[] =
    "ignore PING .*\nignore GUID .*\nignore POPUPINFO\nignore UPBAL ALL\nignore INFO .*\n"
    "match PROTOCOL 4\nexpect PROMOINFO\n";

class LobbyPictures : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_lobby_pictures";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
        qunsetenv("ZENTAK_SCRIPTED_ANSWERS");  // real boxes, on the screen
    }

    void Start(const QString& game) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        QDir().mkpath(root + "files");
        for (const char* f : {"Config.Dat", "lang_en.txt"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZENTAK_CLIENT_DIR "/files/") + f,
                                    root + "files/" + f));
        ASSERT_TRUE(QDir().mkpath(root + "images"));
        for (const QString& f : QDir(QStringLiteral(ZENTAK_CLIENT_DIR "/images")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(ZENTAK_CLIENT_DIR "/images/") + f, root + "images/" + f);
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kList}, {"game", game}}));
        QFile ipdev(root + "files/ipdev.txt");
        ASSERT_TRUE(ipdev.open(QIODevice::WriteOnly));
        ipdev.write("127.0.0.1," + QByteArray::number(server.Port("balancer")) + ",,\n");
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

    std::string Report() { return QJsonDocument(server.Report()).toJson().toStdString(); }

    QTemporaryDir dir;
    QString root;
    Test_Server server;
};

TEST_F(LobbyPictures, RefusedLoginBoxAndLoginDialogStandOutInTheSkin) {
    Start(QString(kGame) + "expect LOGIN ann wrong VZD 0\nsend DENIED: LOGIN ann wrong\n---\n" +
          kGame + "stay-open\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 20000)) << Report();
    QTest::keyClicks(login->Edit_username, "ann");
    QTest::keyClicks(login->Edit_password, "wrong");

    // The box runs its own loop: it is read and answered from inside it.
    Legibility text, button;
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = Shown_Box();
        if (!box || answered || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QAbstractButton* ok = box->buttons().value(0);
        if (!label || !ok) return;
        const QImage shot = Screen_Of(box);
        text = Read_Legibility(shot, Inside(box, label));
        button = Read_Legibility(shot, Inside(box, ok));
        // Painted once its text shows; until then the picture is of the empty window.
        if (text.strong < 30 || button.strong < 10) return;
        Keep(shot, QStringLiteral("refused_login_box.png"));
        answered = true;
        Click_At(ok);
    });
    poll.start(50);
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000))
        << "best contrast of the text " << text.best << ", of the OK button " << button.best;
    EXPECT_GE(text.best, 7.0);
    EXPECT_GE(button.best, 4.5);
    EXPECT_LT(Luminance(text.background), 0.2) << "the box keeps the lobby's dark skin";

    // The login dialog, shown again without the refused password, reads the same way.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return login->isVisible() && login->Edit_password->text().isEmpty(); }, 20000));
    login->repaint();
    Legibility user;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            user = Read_Legibility(Screen_Of(login), Inside(login, login->lbUser));
            return user.strong >= 30;
        },
        20000))
        << "best contrast " << user.best;
    EXPECT_GE(user.best, 7.0);
    Keep(Screen_Of(login), QStringLiteral("login_dialog.png"));
}

TEST_F(LobbyPictures, ReconnectDialogShowsItsPicturesAndItsQuit) {
    Start(QString(kGame) + "stay-open\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 20000)) << Report();
    login->reject();
    QFile ready(dir.path() + "/ready.json");
    ASSERT_TRUE(ready.open(QIODevice::ReadOnly));
    const int pid = QJsonDocument::fromJson(ready.readAll()).object()["pid"].toInt();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);

    ASSERT_TRUE(QTest::qWaitFor([] { return TfrmReconnectDialog::Instance() != nullptr; }, 20000));
    TfrmReconnectDialog* dialog = TfrmReconnectDialog::Instance();
    Legibility title, quit;
    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return false;
            shot = Screen_Of(dialog);
            title = Read_Legibility(shot, Inside(dialog, dialog->lbReconnecting));
            quit = Read_Legibility(shot, Inside(dialog, dialog->Image3));
            return title.strong >= 30 && quit.strong >= 10;
        },
        20000))
        << "title " << title.best << ", quit " << quit.best;
    Keep(shot, QStringLiteral("reconnect_dialog.png"));
    EXPECT_EQ(dialog->size(), QSize(300, 133));
    // Its own pictures, not a blank box: the dark background and the red quit button.
    EXPECT_LT(Luminance(title.background), 0.1);
    EXPECT_GT(quit.background.red(), 2 * quit.background.green());
    EXPECT_EQ(dialog->lbQuit->text(), "Quit");

    // The quit, clicked where it is, ends the program.
    Click_At(dialog->Image3);
    EXPECT_TRUE(QTest::qWaitFor([] { return platform::TerminateRequested(); }, 10000));
}

}  // namespace
