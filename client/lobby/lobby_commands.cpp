// The commands of the lobby window that are built so far: logging in and the options dialog.
// The other visible commands stay disabled until their windows and pages exist.
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "client/dialogs/game_options_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/shared_routines.h"
#include "client/start/config.h"

namespace {

// A press on a shape button or a click on its label.
class Login_Area_Click : public QObject {
public:
    Login_Area_Click(Tlobby_form1* form) : QObject(form), form_(form) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        const bool shape = o->objectName() == u"shLogin2";
        if ((shape && e->type() == QEvent::MouseButtonPress) ||
            (!shape && e->type() == QEvent::MouseButtonRelease)) {
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                form_->login_menuClick();
                return true;
            }
        }
        return false;
    }

private:
    Tlobby_form1* form_;
};

}  // namespace

void Tlobby_form1::Connect_Lobby_Commands() {
    if (!Window) return;
    Lobby_Window& w = *Window;
    connect(w.Login_Button, &QToolButton::clicked, this, [this] { login_menuClick(); });
    if (auto* item = findChild<QAction*>(QStringLiteral("login_menu")))
        connect(item, &QAction::triggered, this, [this] { login_menuClick(); });
    auto* area = new Login_Area_Click(this);
    for (const char* name : {"shLogin2", "lbLogin2"})
        if (auto* c = findChild<QWidget*>(QLatin1StringView(name))) c->installEventFilter(area);

    connect(w.btOptions, &QToolButton::clicked, this, [this] { GameOptions1Click(); });
    if (auto* item = findChild<QAction*>(QStringLiteral("GameOptions1")))
        connect(item, &QAction::triggered, this, [this] { GameOptions1Click(); });

    connect(w.Support_button, &QToolButton::clicked, this, [this] { Support_buttonClick(); });
    if (auto* item = findChild<QAction*>(QStringLiteral("Gamehelp_menu")))
        connect(item, &QAction::triggered, this, [this] { Support_buttonClick(); });

    // Commands whose windows or pages are not built yet: shown, but disabled.
    for (const char* name : {"myaccount_menu", "mnuCompanyInfo", "mnuReferAFriendData",
                             "mnuVorlakEquipment", "Contactus_menu", "mnuQuickHelp",
                             "mnuZentaktour", "Mycount1", "mnuLogout"})
        if (auto* item = findChild<QAction*>(QLatin1StringView(name))) item->setEnabled(false);
    for (const char* name : {"btUser", "spSkinMenuHistories", "shTakeaTourTab", "shpReferAFriend"})
        if (auto* c = findChild<QWidget*>(QLatin1StringView(name))) {
            c->setEnabled(false);
            c->unsetCursor();
        }
    // The account panel's texts and pictures keep their look; they only stop looking clickable.
    for (const char* name : {"ImageAvatar", "LbPlayer", "ImgStars"})
        if (auto* c = findChild<QWidget*>(QLatin1StringView(name))) c->unsetCursor();
}

void Tlobby_form1::Support_buttonClick() { Open_Web_Page(supportDomain); }

void Tlobby_form1::GameOptions1Click() {
    if (!game_options || (login && login->isVisible())) return;
    // Centred on the lobby, modeless.
    const QRect frame = frameGeometry();
    game_options->move(frame.center() -
                       QPoint(game_options->width() / 2, game_options->height() / 2));
    game_options->show();
    game_options->raise();
    game_options->activateWindow();
}
