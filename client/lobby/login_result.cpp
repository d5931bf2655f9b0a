// The server's side of a login: the LOGIN line, DENIED: and ACCEPTED, and the remembered name.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "client/dialogs/sign_up_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/lobby/message_bye_form.h"
#include "client/lobby/window_registry.h"
#include "client/services/config.h"
#include "client/services/display_text.h"
#include "client/services/shared_routines.h"
#include "client/session/dispatch_words.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "common/users_file.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"

namespace {

template <typename T>
T* Child(QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

void Set_Visible(QObject* parent, const char* name, bool visible) {
    if (auto* w = Child<QWidget>(parent, name)) w->setVisible(visible);
    if (auto* a = Child<QAction>(parent, name)) a->setVisible(visible);
}

}  // namespace

void Tlobby_form1::login_menuClick() {
    if (!Lobby_Activated) Sending_socket(QStringLiteral("POPUPINFO"));
    if (!login) return;
    // Not modal: the seated tables keep answering while the dialog is up.
    login->setWindowModality(Qt::NonModal);
    login->show();
    login->raise();
    login->activateWindow();
}

void Tlobby_form1::Login_Denied(const QString& line) {
    const QStringList words = Line_Words(line);
    bool facebookBox = false;
    if (login) ++login->Refusal_Count;
    auto error = [this](const char* key) {
        platform::ShowMessageDialog(platform::DialogKind::Error, Context().ClientConfig.Designation,
                                    GetLangText(QString::fromLatin1(key)), {}, this);
    };
    if (Word_At(words, 3).toLower() == u"banned") {
        error("SThatAccountIsCurrentlyBanned");
    } else if (words.contains(QStringLiteral("FB"))) {
        facebookBox = true;
        Set_Visible(this, "spSkinPanelWaitFacebook", false);
        const char* key = FB_Signup_Failed ? "SYourSignUpWithFBFailed" : "SYouAreNotSignedUpWithFB";
        platform::ShowMessageDialog(platform::DialogKind::Information, Context().ClientConfig.Designation,
                                    Replace_First(GetLangText(QString::fromLatin1(key)),
                                                  QStringLiteral(".."), QStringLiteral("\n")),
                                    {}, this);
        if (!FB_Signup_Failed) {
            // The refusal ends this session below; the retry goes out on the next one.
            Session->Set_Pending_Login(QStringLiteral("LOGIN ") + FBUserName + u' ' + FBUserId +
                                       u' ' + Context().ClientConfig.Name + u' ' + FBFlag + u' ' +
                                       FBAccessToken);
            if (FB_Login_Retried) FB_Signup_Failed = true;
            FB_Login_Retried = true;
        }
    } else if (line.contains(u"Database")) {
        error("SDatabaseUnavailable");
    } else {
        error("SYouTypedAWrongUsernameOrPassword");
    }
    if (Session->ClientGame) Session->ClientGame->SetConnected(false);
    Context().ScreenName = Context().UserName = QStringLiteral("GUEST");
    Logged_In = false;
    Context().Password.clear();
    if (!login) return;
    login->ImgBtn1_Tag = 0;
    // The refused password is gone; the name stays, selected, so the next try types afresh.
    login->Edit_password->clear();
    if (facebookBox || Context().App_Closing) return;
    login->show();
    login->raise();
    login->activateWindow();
    login->Edit_username->setFocus();
    login->Edit_username->selectAll();
}

void Tlobby_form1::Remember_Login(const QString& typedName) {
    // Only the remembered name changes; the update flag and any other line stay. An empty name
    // forgets the remembered one.
    const QString path = platform::ResolvePath(QString::fromLatin1(kUsersFile));
    QStringList lines;
    Read_Users_File(path, &lines);
    if (typedName.isEmpty()) {
        bool found = false;
        Users_Value(lines, QStringLiteral("usr"), &found);
        if (!found) return;
        lines.removeIf([](const QString& l) {
            return l.section(u'=', 0, 0).compare(u"usr", Qt::CaseInsensitive) == 0;
        });
    } else {
        Set_Users_Value(lines, QStringLiteral("usr"), typedName);
    }
    QString error;
    if (!Write_Users_File(path, lines, &error))
        Log_Line(QStringLiteral(" !! "), QStringLiteral("users.dat not written: ") + error);
}

void Tlobby_form1::Login_Accepted(const QStringList& w) {
    // 1.
    Context().UserName = Word_At(w, 1);
    Load_ReferButton_Picture();
    if (FacebookLoginEnabled) Login_UserName = Context().UserName;
    // 2.
    if (Context().UserName == u"GUEST") return;
    // 3.
    if (auto* pages = Child<QWidget>(this, "pcLobby"); pages && !pages->property("Grown").toBool()) {
        pages->resize(pages->width(), pages->height() + 55);
        pages->setProperty("Grown", true);  // given back at a drop to guest
    }
    Set_Visible(this, "lbOr", false);
    update();
    // 4.
    Sending_socket(QStringLiteral("UPBAL ALL"));
    // 5.
    const QStringList parts = Version.split(u'.');
    const QString shortVersion = parts.size() >= 2 ? parts[0] + u'.' + parts[1] : Version;
    setWindowTitle(QStringLiteral("Zentak ") + shortVersion + QStringLiteral(" - ") + Context().UserName);
    if (auto* player = Child<QLabel>(this, "LbPlayer")) {
        player->setTextFormat(Qt::PlainText);
        player->setText(Word_At(w, 1));
    }
    PlayerId = Word_At(w, 2);
    Set_Visible(this, "mnuReferAFriendData", true);
    // 6.
    if (auto* box = Child<QCheckBox>(this, "chkDontShowMeAgainQuickHelp")) {
        box->setChecked(Read_QuickHelp_Hidden(Context().UserName));
        if (!box->isChecked()) box->setChecked(box->property("Tag").toInt() == 1);
    }
    Tour_Setup();
    // 7.
    Popup_Allowed_After_Login();
    // 8.
    if (FBFlag != u"1") {
        Set_Visible(this, "ImgLike", true);
    } else {
        FBConnected = true;
        Set_Visible(this, "spSkinPanelWaitFacebook", false);
    }
    Show_FBLike(this, QString());
    // 9.
    Set_Visible(this, "PanelInfoNotifications", true);
    Set_Visible(this, "Login_Button", false);
    Set_Visible(this, "btUser", true);
    Set_Visible(this, "spSkinMenuHistories", true);
    // The hand-history button opens its menu: the histories of closed tables and archives.
    if (auto* history = Child<QToolButton>(this, "spSkinMenuHistories")) {
        history->setEnabled(true);
        history->setMenu(spSkinPopupHistory);
        history->setPopupMode(QToolButton::InstantPopup);
    }
    // Logged in: the login area's button and its "or" go.
    Set_Visible(this, "shLogin2", false);
    Set_Visible(this, "lbOr", false);
    // 10.
    Unlock_All_Tournaments();
    // 11. The dispatch drops a repeated ACCEPTED once this returns.
    // 12.
    for (const auto& table : ListTables) {
        if (!table) continue;
        if (!Word_user_enter.isEmpty())
            table->setWindowTitle(
                Displayable_Text(table->windowTitle().replace(Word_user_enter, Context().UserName)));
        if (table->Game().Seated_Count == table->Game().Max_Players &&
            table->Game().My_Seat == 12 && table->Game().Table_Mode != u"Tournament")
            table->Waiting_List_button->show();
    }
    // 13.
    if (!Accepted_Once && !Context().Free_Version &&
        Rounded_Day(QDateTime::currentDateTime()) != Context().Previous_Run)
        if (Message_Bye_form) Message_Bye_form->Prepare();
    Accepted_Once = true;
    // 14. An unchecked box forgets a name remembered before (a Facebook login leaves it).
    if (login && FBFlag != u"1")
        Remember_Login(login->lbRemmenber->isChecked() ? login->Edit_username->text().trimmed()
                                                       : QString());
    // 15.
    Context().ScreenName = Word_At(w, 1);
    Logged_In = true;
    // 16.
    for (const auto& tourn : ListTournaments) {
        if (!tourn) continue;
        tourn->Login_Button->hide();
        tourn->Message_accepted();
    }
    // 17.
    if (login && login->isVisible()) login->close();
    if (auto* timer = Child<QTimer>(this, "Timer_QuickHelp2")) timer->start(1000);
    // A fresh sign-up keeps its Cashier and Play until the player leaves it.
    if (sign_up && !sign_up->In_Success_State()) sign_up->hide();
    Set_Visible(this, "login_menu", false);
    if (auto* button = Child<QWidget>(this, "Login_Button")) {
        button->setEnabled(false);
        button->hide();
    }
    if (auto* item = Child<QAction>(this, "SignUp1")) {
        item->setEnabled(false);
        item->setVisible(false);
    }
    // 18.
    Context().UserName = Login_UserName;
    // 19.
    for (const auto& table : ListTables)
        if (table) table->Message_accepted();
    // 20.
    Rejoin_Tables();
    Load_Notifications();
    // 21.
    Set_Visible(this, "ImgReferAFriend", false);
    Layout_ReferAFriend();
}

void Tlobby_form1::Reset_Lobby_To_Guest() {
    // What a login showed belongs to the player who is gone: the lobby goes back to the one a
    // guest's start shows, each thing the login changed undone.
    Context().ScreenName = QStringLiteral("GUEST");
    Logged_In = false;
    FBConnected = false;
    PlayerId.clear();
    if (auto* player = Child<QLabel>(this, "LbPlayer"))
        player->setText(GetLangText(QStringLiteral("user_enter")));
    Rank_Name = QStringLiteral("no_rank");
    if (auto* rank = Child<QLabel>(this, "LbRank"))
        rank->setText(GetLangText(QStringLiteral("SNoRank")));
    for (const char* name : {"lbPlayerBalanceFun", "lbPlayerBalanceCrd", "lbPlayerBalancePts"})
        if (auto* label = Child<QLabel>(this, name)) label->clear();
    const QStringList parts = Version.split(u'.');
    const QString shortVersion = parts.size() >= 2 ? parts[0] + u'.' + parts[1] : Version;
    setWindowTitle(AppCaption + u' ' + shortVersion + QStringLiteral(" - ") + Word_user_enter);
    if (auto* pages = Child<QWidget>(this, "pcLobby"); pages && pages->property("Grown").toBool()) {
        pages->resize(pages->width(), pages->height() - 55);
        pages->setProperty("Grown", false);
    }
    for (const char* name : {"btUser", "spSkinMenuHistories", "PanelInfoNotifications",
                             "mnuReferAFriendData", "spSkinPanelWaitFacebook"})
        Set_Visible(this, name, false);
    // The hand-history button does nothing again until the next login gives it its menu.
    if (auto* history = Child<QToolButton>(this, "spSkinMenuHistories")) {
        history->setEnabled(false);
        history->setMenu(nullptr);
    }
    for (const char* name : {"Login_Button", "login_menu", "lbOr", "shLogin2", "SignUp1"}) {
        Set_Visible(this, name, true);
        if (auto* w = Child<QWidget>(this, name)) w->setEnabled(true);
        if (auto* a = Child<QAction>(this, name)) a->setEnabled(true);
    }
    // The company the player belonged to.
    CompanyMsg.Clear();
    if (auto* label = Child<QLabel>(this, "LabelCompanyName")) label->clear();
    Set_Visible(this, "mnuCompanyInfo", false);
    // The guest's own quick-help flag; restoring it is no click of the player's.
    if (auto* box = Child<QCheckBox>(this, "chkDontShowMeAgainQuickHelp")) {
        const QSignalBlocker quiet(box);
        box->setChecked(Read_QuickHelp_Hidden(QStringLiteral("GUEST")));
    }
    // The like entry of a guest, and the refer picture that leads a guest to the sign-up.
    Show_FBLike(this, QString());
    Load_ReferButton_Picture();
    Layout_ReferAFriend();
    for (const auto& tourn : ListTournaments)
        if (tourn) Show_FBLike(tourn.data(), tourn->Like_Query);
}
