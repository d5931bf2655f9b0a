/*
 * Collects a name and password and sends them to the server as a LOGIN line, or puts the player
 * back to a guest connection. Changes in the two edits enable one action, which the button and the
 * Enter key both trigger; its handler stores the credentials in the shared client context and
 * hands the line to the lobby's session. The lobby handles the server's answer and closes or
 * reopens the dialog. Each new show resets the form and fills in the remembered name, and closing
 * may reconnect the game client. Without a lobby, built-in captions are used and nothing is sent.
 */
#include "client/lobby/login_form.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <utility>

#include "client/dialogs/sign_up_form.h"
#include "client/lobby/lobby_form.h"
#include "client/services/config.h"
#include "client/services/message_form.h"
#include "common/users_file.h"
#include "platform/dialog_skin.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/window_messages.h"
#include "platform/window_place.h"

Tlogin* login = nullptr;
QString Login_UserName;
// Login_Denied steps through these two on Facebook refusals. The first refusal queues a retry and
// sets this flag, the second queues another and sets FB_Signup_Failed, and the third shows the
// failure text and queues nothing.
bool FB_Login_Retried = false;
bool FB_Signup_Failed = false;

namespace {

constexpr int kWM_SHOW_LOBBY = 0x063C;

// The design text is used only when there is no lobby; with one, whatever GetLangText returns is
// taken as it is.
QString Text(const char* key, const char* design) {
    return lobby_form1 ? lobby_form1->GetLangText(QString::fromLatin1(key))
                       : QString::fromLatin1(design);
}

void Open_Page(const TClient_Context& ctx, const QString& page) {
    QDesktopServices::openUrl(QUrl(ctx.ClientConfig.Domain_name + page));
}

}  // namespace

Tlogin::Tlogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("login"));
    setWindowTitle(QStringLiteral("Login"));
    // With CustomizeWindowHint only the hints listed are given, so the title bar has no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::Apply_Dialog_Skin(this);

    auto make = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    lbUser = make(new QLabel(QStringLiteral("User ID:"), this), "lbUser");
    lbPass = make(new QLabel(QStringLiteral("Password:"), this), "lbPass");
    Edit_username = make(new QLineEdit(this), "Edit_username");
    Edit_password = make(new QLineEdit(this), "Edit_password");
    Edit_password->setEchoMode(QLineEdit::Password);
    lbRemmenber = make(new QCheckBox(QStringLiteral("Remember Password"), this), "lbRemmenber");
    acLogIn = make(new QAction(QStringLiteral("Log In"), this), "acLogIn");
    ImgBtn1 = make(new QPushButton(QStringLiteral("Log In"), this), "ImgBtn1");
    lbCancel = make(new QPushButton(QStringLiteral("Cancel"), this), "lbCancel");
    lbNewAccount = make(new QToolButton(this), "lbNewAccount");
    lbNewAccount->setText(QStringLiteral("Create New Account ..."));
    lbNewAccount->setAutoRaise(true);
    lbForgot = make(new QToolButton(this), "lbForgot");
    lbForgot->setText(QStringLiteral("Forgot User ID/Password"));
    lbForgot->setAutoRaise(true);
    ImgFBLogin = make(new QLabel(this), "ImgFBLogin");
    ImgFBLogin->setCursor(Qt::PointingHandCursor);
    ImgFBLogin->setMinimumHeight(40);
    ImgFBLogin->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal, so eventFilter turns a mouse release on it into
    // ImgFBLoginClick.
    ImgFBLogin->installEventFilter(this);

    lbConnectionLost = make(new QLabel(this), "lbConnectionLost");
    lbConnectionLost->setTextFormat(Qt::PlainText);
    lbConnectionLost->setWordWrap(true);
    lbConnectionLost->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(lbConnectionLost, 0, 0, 1, 3);
    grid->addWidget(lbUser, 1, 0);
    grid->addWidget(Edit_username, 1, 1, 1, 2);
    grid->addWidget(lbPass, 2, 0);
    grid->addWidget(Edit_password, 2, 1, 1, 2);
    grid->addWidget(lbRemmenber, 3, 1, 1, 2);
    grid->addWidget(ImgBtn1, 4, 1);
    grid->addWidget(lbCancel, 4, 2);
    grid->addWidget(lbNewAccount, 5, 0, 1, 3);
    grid->addWidget(lbForgot, 6, 0, 1, 3);
    grid->addWidget(ImgFBLogin, 7, 0, 1, 3);

    Edit_username->installEventFilter(this);
    Edit_password->installEventFilter(this);
    connect(Edit_username, &QLineEdit::textChanged, this, &Tlogin::acLogInUpdate);
    connect(Edit_password, &QLineEdit::textChanged, this, &Tlogin::acLogInUpdate);
    connect(acLogIn, &QAction::triggered, this, &Tlogin::ImgBtn1Click);
    connect(acLogIn, &QAction::changed, this,
            [this] { ImgBtn1->setEnabled(acLogIn->isEnabled()); });
    connect(ImgBtn1, &QPushButton::clicked, acLogIn, &QAction::trigger);
    connect(lbCancel, &QPushButton::clicked, this, &Tlogin::lbCancelClick);
    connect(lbNewAccount, &QToolButton::clicked, this, &Tlogin::lbNewAccountClick);
    connect(lbForgot, &QToolButton::clicked, this, &Tlogin::lbForgotClick);
    FormCreate();
    acLogInUpdate();
}

void Tlogin::FormCreate() {
    const QString icon = platform::ResolvePath(Context().IconFile);
    if (!Context().IconFile.isEmpty() && QFile::exists(icon)) setWindowIcon(QIcon(icon));
    if (lobby_form1) lobby_form1->Set_Form_Language(this);
    lbUser->setText(Text("SUserID", "User ID:"));
    lbPass->setText(Text("SPassword", "Password:"));
    lbRemmenber->setText(Text("SRememberPass", "Remember Password"));
    acLogIn->setText(Text("SbtLogIn", "Log In"));
    ImgBtn1->setText(acLogIn->text());
    lbCancel->setText(Text("SbtCancel", "Cancel"));
    lbNewAccount->setText(Text("SCreateCount", "Create New Account ..."));
    lbForgot->setText(Text("SRememberID", "Forgot User ID/Password"));
    const bool facebook = !lobby_form1 || lobby_form1->FacebookLoginEnabled;
    ImgFBLogin->setVisible(facebook);
    const QString picture = platform::ResolvePath(QStringLiteral("images\\fb_login.png"));
    if (QFile::exists(picture)) ImgFBLogin->setPixmap(QPixmap(picture));
    // The picture's minimum height of 40 is taken off when its row is hidden: 218 - 40 = 178.
    resize(374, facebook ? 218 : 218 - ImgFBLogin->minimumHeight());
}

void Tlogin::FormShow() {
    ImgBtn1_Tag = 0;
    // The line says why the player is a guest again; any other show goes without it.
    lbConnectionLost->setText(
        Text("SMessageYourConnectionHasBeen", "SMessageYourConnectionHasBeen"));
    lbConnectionLost->setVisible(std::exchange(After_Loss, false));
    if (styleSheet() != platform::Dialog_Skin()) platform::Apply_Dialog_Skin(this);
    const QString word =
        lobby_form1 ? lobby_form1->GetLangText(QStringLiteral("sLoginTitle")) : QString();
    setWindowTitle((lobby_form1 ? lobby_form1->AppCaption : QStringLiteral("Zentak")) +
                   QStringLiteral(" - ") + (word.isEmpty() ? QStringLiteral("Login") : word) +
                   u' ');
    Edit_password->clear();
    QStringList lines;
    if (Read_Users_File(platform::ResolvePath(QString::fromLatin1(kUsersFile)), &lines)) {
        const QString usr = Users_Value(lines, QStringLiteral("usr"));
        // The box is ticked for a remembered name but not cleared otherwise. Its state decides
        // later, in Login_Accepted, whether the name is written to the users file or removed from
        // it.
        if (!usr.isEmpty()) {
            Edit_username->setText(usr);
            lbRemmenber->setChecked(true);
        }
    }
    Edit_username->setFocus();
}

void Tlogin::Centre_On_Lobby() {
    if (lobby_form1) platform::Centre_Window(this, lobby_form1->frameGeometry(), lobby_form1);
}

void Tlogin::showEvent(QShowEvent* e) {
    // Spontaneous shows come from the window system, such as a restore from minimized; they
    // neither move the dialog nor reset what has been typed.
    if (!e->spontaneous() && lobby_form1 && lobby_form1->isVisible()) {
        Centre_On_Lobby();
        // The window manager frames the dialog, and places a lobby shown a moment ago, only
        // once they are mapped: the dialog is centred again on their final frames.
        for (QWindow* w : {lobby_form1->windowHandle(), windowHandle()})
            if (w && !w->isExposed()) w->installEventFilter(this);
    }
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

// Accepting, rejecting and closing the visible dialog all pass through done in Qt, so FormClose
// runs on each of these ways out, before the dialog hides.
void Tlogin::done(int result) {
    FormClose();
    QDialog::done(result);
}

void Tlogin::FormClose() {
    ImgBtn1_Tag = 0;
    // A program that is ending (its fatal box closed the dialog) connects nothing.
    if (Context().App_Closing || !lobby_form1 || !lobby_form1->Session->ClientGame) return;
    // A session whose end is not yet reported, or is held for the lines before it (a last
    // "QUIT KICK"), is followed by no new one here: that end decides.
    if (lobby_form1->Session->Game_End_Unhandled()) return;
    if (!lobby_form1->Session->ClientGame->GetConnected())
        lobby_form1->Session->ClientGame->Connect(false);
}

void Tlogin::acLogInUpdate() {
    acLogIn->setEnabled(!Edit_username->text().trimmed().isEmpty() &&
                        !Edit_password->text().trimmed().isEmpty());
}

// Watches the two edits, the Facebook picture and, until they are exposed, the lobby and dialog
// windows. Returning true swallows the event.
bool Tlogin::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Expose && watched->isWindowType()) {
        // Expose also arrives when a window stops being visible, so the filter stays until the
        // window is really exposed. It then removes itself, and later exposes no longer move the
        // dialog.
        if (static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            if (isVisible()) Centre_On_Lobby();
            // The player types here next, unless a table waits for his move.
            if (isVisible() && watched == windowHandle() && !(Table_Turn_Waits && Table_Turn_Waits()))
                platform::Bring_To_Front(this);
        }
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Swallowed so that QDialog does not also press its default button on Enter.
        if (watched == Edit_username && enter) {
            Edit_password->setFocus();
            return true;
        }
        if (watched == Edit_password && enter) {
            acLogIn->trigger();
            return true;
        }
        // Typed spaces are refused because the LOGIN line separates its fields with spaces. Pasted
        // text does not come this way, so ImgBtn1Click checks again.
        if (watched == Edit_password && key->text() == u" ") return true;
    }
    if (watched == ImgFBLogin && e->type() == QEvent::MouseButtonRelease) {
        ImgFBLoginClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void Tlogin::ImgBtn1Click() {
    Context().UserName = Edit_username->text().trimmed();
    Context().Password = Edit_password->text().trimmed();
    // An inner space would shift the fields of the LOGIN line: the name "a b" would put b where
    // the password belongs.
    if (Context().UserName.contains(u' ') || Context().Password.contains(u' ')) {
        platform::ShowMessageDialog(
            platform::DialogKind::Error, Context().ClientConfig.Designation,
            Text("SYouTypedAWrongUsernameOrPassword", "SYouTypedAWrongUsernameOrPassword"), {},
            this);
        Edit_username->clear();
        Edit_password->clear();
        Context().Password.clear();
        Context().UserName.clear();
        return;
    }
    Login_UserName = Context().UserName;
    if (!lobby_form1) return;
    // Marks a login by name and password: Login_Accepted takes only "1" as a Facebook login.
    lobby_form1->FBFlag = QStringLiteral("0");
    // Drops a second press while the first is unanswered, so one LOGIN line goes out.
    // Login_Denied, FormShow and FormClose set the tag back to 0.
    if (ImgBtn1_Tag == 1) return;
    ImgBtn1_Tag = 1;
    lobby_form1->Free_Notes_Forms();
    // For name anna and password pw the line is "LOGIN anna pw", then ClientConfig.Name and 0.
    lobby_form1->Session->Send_Login(QStringLiteral("LOGIN ") + Context().UserName + u' ' + Context().Password + u' ' +
                                     Context().ClientConfig.Name + u' ' + lobby_form1->FBFlag);
}

void Tlogin::lbCancelClick() {
    TmidClient* game = lobby_form1 ? lobby_form1->Session->ClientGame.get() : nullptr;
    // A queued login must not go out on the guest connection made below.
    if (lobby_form1) lobby_form1->Session->Set_Pending_Login({});
    // A guest who is already connected keeps the connection; only the dialogs close.
    if (Context().UserName.toUpper() == u"GUEST" && game && game->GetConnected()) {
        close();
        if (sign_up) sign_up->close();
        return;
    }
    if (game) game->Disconnect(true);
    // The identity is a guest's before close() runs, because FormClose may connect from there.
    Context().UserName = QStringLiteral("GUEST");
    Context().Password.clear();
    close();
    if (sign_up) sign_up->close();
    if (game) game->Connect(false);
}

void Tlogin::lbNewAccountClick() {
    if (sign_up) sign_up->Show_From_Login();
}

void Tlogin::lbForgotClick() {
    Open_Page(Context(), Context().ClientUrls.PageForgotPassword);
}

void Tlogin::ImgFBLoginClick() {
    // Closing first runs FormClose, so the game client may already be connecting when the lobby
    // takes over in SignUp1Click.
    if (isVisible()) close();
    if (!lobby_form1) return;
    platform::PostMessage(lobby_form1, kWM_SHOW_LOBBY, 1, 0);
    lobby_form1->SignUp1Click();
}
