// The commands of the lobby window that are not about the lists: the main menu, the user menu,
// the account panel's clicks, the login area, the refer-a-friend button and the tour.
#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <functional>

#include "client/dialogs/about_form.h"
#include "client/dialogs/company_info_form.h"
#include "client/dialogs/dialog_look.h"
#include "client/dialogs/equipment_form.h"
#include "client/dialogs/game_options_form.h"
#include "client/dialogs/tour_form.h"
#include "client/lobby/lobby_commands.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/shared_routines.h"

// Binds the lobby's menu items, buttons and clickable panels to their handlers.
// Connect_Lobby_Commands finds most controls by object name and skips those it can't find; tool
// buttons and menu items use Qt signals, while plain widgets get event filters that live as long
// as the widget. Many handlers end in Open_Web_Page, with an address joined from the configured
// domain and a page link. The three ReferButton_ strings are shared state: the layout, the click
// and the hover colour read them when they run, so Layout_ReferAFriend has to run again after they
// change.
QString ReferButton_Caption;
// Text that Parse_RGB_Text reads; when it can't be parsed, the hover code falls back to
// Accent_Color.
QString ReferButton_Color;
// Blank hides the whole panel, exactly "Refer_a_Friend" runs the menu command, and other text is
// opened as a web link.
QString ReferButton_Link;

namespace {

// A left click on a control: shapes act when the button goes down, labels and pictures when
// it comes up. The click is taken, so the panel under the control does not act as well.
class Click_Action : public QObject {
public:
    // The target is the QObject parent, so it deletes the filter; callers can drop the pointer
    // that new returns.
    Click_Action(QObject* target, bool onPress, std::function<void()> action)
        : QObject(target), onPress_(onPress), action_(std::move(action)) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        const bool press = e->type() == QEvent::MouseButtonPress;
        const bool release = e->type() == QEvent::MouseButtonRelease;
        // Qt reports the second press of a double click as MouseButtonDblClick, which passes
        // through here. A double click therefore runs a press action once and a release action
        // twice.
        if (!press && !release) return false;
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        // Event filters run before the widget drops input for being disabled, so the state has to
        // be tested here.
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isEnabled()) return false;
        // Only one half of the click acts, but both halves are consumed.
        if (press == onPress_) action_();
        return true;
    }

private:
    bool onPress_;
    std::function<void()> action_;
};

// The hover look of a shape button, over the shape or its label.
class Shape_Hover : public QObject {
public:
    // The colour comes from a function, not a value, so each event uses the colour valid at that
    // moment. The label shares the filter because the pointer over it may not count as being over
    // the shape.
    Shape_Hover(QWidget* shape, QObject* label, std::function<QColor()> normal)
        : QObject(shape), shape_(shape), normal_(std::move(normal)) {
        shape->installEventFilter(this);
        if (label) label->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Enter) Set_Shape_Color(shape_, Hover_Color(normal_()));
        if (e->type() == QEvent::Leave) Set_Shape_Color(shape_, normal_());
        // The event is only observed, so the widget's own enter and leave handling still runs.
        return false;
    }

private:
    QWidget* shape_;
    std::function<QColor()> normal_;
};

template <typename T>
T* Child(QObject* parent, const char* name) {
    // Searches the whole tree below parent; null when no object has both this name and this type,
    // so callers must test the result.
    return parent->findChild<T*>(QLatin1StringView(name));
}

// The form is the connection's context object, so the action can't run after the form is
// destroyed. A missing item is skipped without notice.
void On_Item(QObject* form, const char* name, std::function<void()> action) {
    if (auto* item = Child<QAction>(form, name))
        QObject::connect(item, &QAction::triggered, form, std::move(action));
}

}  // namespace

// Puts exactly one slash between the two parts: "base//" and "/page" give "base/page". An empty
// link gives the base with a slash at its end.
QString Join_Web_Address(const QString& base, const QString& link) {
    const QString l = link.trimmed();
    if (!QUrl(l).scheme().isEmpty()) return l;  // a whole address; the opener checks it
    QString b = base.trimmed();
    while (b.endsWith(u'/')) b.chop(1);
    qsizetype start = 0;
    while (start < l.size() && l[start] == u'/') ++start;
    return b + u'/' + l.mid(start);
}

// Needs Window and its controls to exist already. Call it once: a second call would connect the
// lambdas again, and one menu choice would then run its handler twice.
void Tlobby_form1::Connect_Lobby_Commands() {
    if (!Window) return;
    Lobby_Window& w = *Window;
    connect(w.Login_Button, &QToolButton::clicked, this, [this] { login_menuClick(); });
    On_Item(this, "login_menu", [this] { login_menuClick(); });
    new Click_Action(w.shLogin2, true, [this] { login_menuClick(); });
    if (auto* label = Child<QWidget>(this, "lbLogin2"))
        new Click_Action(label, false, [this] { login_menuClick(); });
    new Shape_Hover(w.shLogin2, nullptr, [] { return Accent_Color; });

    connect(w.btOptions, &QToolButton::clicked, this, [this] { GameOptions1Click(); });
    On_Item(this, "GameOptions1", [this] { GameOptions1Click(); });
    connect(w.Support_button, &QToolButton::clicked, this, [this] { Support_buttonClick(); });
    On_Item(this, "Gamehelp_menu", [this] { Support_buttonClick(); });
    connect(w.Store_button, &QToolButton::clicked, this, [this] { Store_buttonClick(); });

    On_Item(this, "myaccount_menu", [this] { Open_AccountPage(); });
    On_Item(this, "mnuCompanyInfo", [this] { mnuCompanyInfoClick(); });
    On_Item(this, "mnuVorlakEquipment", [this] { mnuVorlakEquipmentClick(); });
    On_Item(this, "Contactus_menu", [this] { Contactus_menuClick(); });

    // The user menu of btUser; its membership submenu stays hidden.
    pmMain = new QMenu(this);
    pmMain->setObjectName(QStringLiteral("pmMain"));
    QAction* account = pmMain->addAction(QStringLiteral("My Account"));
    account->setObjectName(QStringLiteral("Mycount1"));
    connect(account, &QAction::triggered, this, [this] { Open_AccountPage(); });
    QMenu* membership = pmMain->addMenu(QStringLiteral("Membership"));
    membership->setObjectName(QStringLiteral("mnuMembership"));
    // The entry in the parent menu is the submenu's action, so that is what has to be hidden.
    membership->menuAction()->setVisible(false);
    QAction* logout = pmMain->addAction(GetLangText(QStringLiteral("sLogout")));
    logout->setObjectName(QStringLiteral("mnuLogout"));
    // Logging out here means closing the lobby window; the rest depends on how the window handles
    // its close.
    connect(logout, &QAction::triggered, this, [this] { close(); });
    w.btUser->setMenu(pmMain);
    w.btUser->setPopupMode(QToolButton::InstantPopup);

    // The account panel.
    const std::pair<const char*, std::function<void()>> panel[] = {
        {"LbPlayer", [this] { Open_Web_Page(Join_Web_Address(Context().ClientConfig.Domain_name,
                                                             Context().ClientUrls.PagePlayerLink)); }},
        {"LbRank", [this] { LbRankClick(); }},
        {"ImgRank", [this] { LbRankClick(); }},
        {"spSkinPanel2", [this] { LbRankClick(); }},
        {"ImgStars", [this] { Open_Web_Page(Join_Web_Address(Context().ClientConfig.Domain_name,
                                                         Context().ClientUrls.PageRatingLink)); }},
        {"ImageAvatar", [this] { Open_Web_Page(Join_Web_Address(Context().ClientConfig.Domain_name,
                                                            Context().ClientUrls.PageAvatarsLink)); }},
        {"LabelMembership", [this] { LabelMembershipClick(); }},
        {"ImageMemberShip", [this] { LabelMembershipClick(); }},
    };
    // The page links are read inside the lambdas, at the click, so configuration that changes
    // later is used without wiring again.
    for (const auto& [name, action] : panel)
        if (auto* c = Child<QWidget>(this, name)) {
            // The filter keeps its own copy of the action, since the panel array is gone when this
            // method returns.
            new Click_Action(c, false, action);
            c->setCursor(Qt::PointingHandCursor);
        }
    Create_Notification_Controls();
    Create_Quick_Help();

    // The refer-a-friend button: its target and colour come with the promotion's button.
    if (auto* shape = Child<QWidget>(this, "shpReferAFriend")) {
        new Click_Action(shape, true, [this] { shpReferAFriendClick(); });
        auto* label = Child<QWidget>(this, "lbReferAFriend");
        if (label) new Click_Action(label, false, [this] { shpReferAFriendClick(); });
        // The promotion's colour may arrive after this wiring, so it is parsed at each hover.
        new Shape_Hover(shape, label, [] {
            return Parse_RGB_Text(ReferButton_Color).value_or(Accent_Color);
        });
    }
    // The tour: its menu item and the take-a-tour tab set it up again and show it.
    const auto openTour = [this] {
        // Runs on every opening, before the null test, because Tour_Setup does its own.
        Tour_Setup();
        if (!frmTour) return;
        frmTour->show();
        frmTour->raise();
        frmTour->activateWindow();
    };
    On_Item(this, "mnuZentaktour", openTour);
    if (auto* tour = Child<QWidget>(this, "shTakeaTourTab")) {
        new Click_Action(tour, true, openTour);
        auto* label = Child<QWidget>(this, "lbTakeATourTab");
        if (label) new Click_Action(label, false, openTour);
        new Shape_Hover(tour, label, [] { return Accent_Color; });
        tour->setCursor(Qt::PointingHandCursor);
    }
    // The notification button's free space opens or closes the panel as its bell does.
    if (auto* bell = Child<QWidget>(this, "PanelInfoNotifications")) {
        new Click_Action(bell, false, [this] { LabelNotificationsClick(); });
        bell->setCursor(Qt::PointingHandCursor);
    }

    On_Item(this, "mnuReferAFriendData", [this] { mnuReferAFriendDataClick(); });
    // The hand-history button does nothing for a guest: the login gives it its menu.
    for (const char* name : {"spSkinMenuHistories"})
        if (auto* c = Child<QWidget>(this, name)) {
            c->setEnabled(false);
            // Drops the control's own cursor so that it doesn't look clickable while disabled.
            c->unsetCursor();
        }
}

void Tlobby_form1::Tour_Setup() {
    if (!frmTour) return;
    // The hooks are stored in the tour window and could be called after the lobby is gone; the
    // guarded pointer then reads as null, and they return an empty caption or do nothing.
    const QPointer<Tlobby_form1> self(this);
    frmTour->Tour_Menu_Caption = [self] {
        const QAction* item = self ? Child<QAction>(self, "mnuZentaktour") : nullptr;
        return item ? item->text() : QString();
    };
    frmTour->Show_Tour_Tab = [self](bool visible) {
        if (QWidget* tab = self ? Child<QWidget>(self, "spSkinPnlTakeaTourTab") : nullptr) {
            tab->setVisible(visible);
            if (visible) tab->raise();
        }
    };
    // Called last, so the hooks are already set when the form initialises itself.
    frmTour->FormCreate();
}

void Tlobby_form1::Support_buttonClick() { Open_Web_Page(Context().supportDomain); }

void Tlobby_form1::Store_buttonClick() {
    Open_Web_Page(Join_Web_Address(Context().ClientConfig.Domain_name, Context().ClientUrls.PageStore));
}

// The user name is added with "&", so the ClientAccount link must already carry a query.
// Percent-encoding keeps the name a single value: "A&B" becomes "A%26B".
void Tlobby_form1::Open_AccountPage() {
    // A blank name, as before a login, is sent as GUEST.
    const QString user = Context().UserName.trimmed().isEmpty() ? QStringLiteral("GUEST") : Context().UserName.trimmed();
    Open_Web_Page(Join_Web_Address(Context().ClientConfig.Domain_name, Context().ClientUrls.ClientAccount) +
                  QStringLiteral("&username=") + QString::fromLatin1(QUrl::toPercentEncoding(user)));
}

void Tlobby_form1::LbRankClick() {
    Open_Web_Page(Join_Web_Address(Context().ClientConfig.Domain_name, Context().ClientUrls.PageRanksLink));
}

// Membership is tested at the click: members get their own page, others the page for getting
// credits.
void Tlobby_form1::LabelMembershipClick() {
    Open_Web_Page(Join_Web_Address(Context().ClientConfig.Domain_name, IsMember
                                                                 ? Context().ClientUrls.PageMembersLink
                                                                 : Context().ClientUrls.PageGetCreditsLink));
}

void Tlobby_form1::Contactus_menuClick() {
    if (frmAbout) Show_Over_Lobby(frmAbout);
}

void Tlobby_form1::mnuCompanyInfoClick() {
    // The request goes out before the window is shown, even when there is no window, and no answer
    // is awaited here.
    Sending_socket(QStringLiteral("COMPANYINFO ") + CompanyMsg.Fields[4]);
    if (frmCompanyInfo) Show_Over_Lobby(frmCompanyInfo);
}

void Tlobby_form1::mnuVorlakEquipmentClick() {
    if (!frmVorlakEquipment) return;
    // The lobby fades behind the window until it closes.
    setWindowOpacity(150.0 / 255.0);
    // Single-shot, because each opening adds a connection; otherwise they would pile up on the
    // dialog.
    connect(frmVorlakEquipment, &QDialog::finished, this, [this] { setWindowOpacity(1.0); },
            Qt::SingleShotConnection);
    Show_Over_Lobby(frmVorlakEquipment);
}

void Tlobby_form1::shpReferAFriendClick() {
    // The comparison is exact, so different case or surrounding blanks make it a web link.
    if (ReferButton_Link == u"Refer_a_Friend") {
        mnuReferAFriendDataClick();
        return;
    }
    Open_Web_Page(Join_Web_Address(Context().ClientConfig.Domain_name, ReferButton_Link));
}

void Tlobby_form1::Layout_ReferAFriend() {
    auto* panel = Child<QWidget>(this, "PnlReferAFriend");
    auto* shape = Child<QWidget>(this, "shpReferAFriend");
    if (!panel || !shape) return;
    // Without a promotion's button there is nothing to show.
    if (ReferButton_Link.trimmed().isEmpty()) {
        panel->hide();
        return;
    }
    // A fetched picture shows instead of the shape button.
    auto* picture = panel->findChild<QLabel*>(QStringLiteral("ImgReferAFriend"));
    auto* label = Child<QLabel>(this, "lbReferAFriend");
    // The caption has two uses: the absolute path of an existing file stands for a picture, other
    // text is the button's label. The picture must also be loaded already, or the shape button is
    // laid out.
    const QFileInfo file(ReferButton_Caption);
    if (picture && !picture->pixmap().isNull() && file.isAbsolute() && file.isFile()) {
        shape->hide();
        if (label) label->hide();
        picture->show();
        picture->raise();
    } else {
        if (picture) picture->hide();
        Place_ShapeButton(10, 3, panel, ReferButton_Caption, label, ReferButton_Color, shape);
    }
    Set_RoundRect_Region(panel, 16, 16);
    panel->show();
    panel->raise();
}

void Tlobby_form1::GameOptions1Click() {
    // The options stay closed while the login window is showing.
    if (!game_options || (login && login->isVisible())) return;
    // Centred on the lobby, modeless.
    const QRect frame = frameGeometry();
    // Half the window's size is taken from the lobby's centre: centre (500, 400) and size 300 x
    // 200 put the corner at (350, 300). A window already open is centred again and brought to the
    // front.
    game_options->move(frame.center() -
                       QPoint(game_options->width() / 2, game_options->height() / 2));
    game_options->show();
    game_options->raise();
    game_options->activateWindow();
}
