// The quick help: six pictures with four texts in turn, drawn over the whole lobby, started by a
// timer after the lobby opens and after each login, and from the Help menu.
#include <QAction>
#include <QCheckBox>
#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <cstdlib>

#include "client/dialogs/refer_a_friend_form.h"
#include "client/lobby/lobby_commands.h"
#include "client/lobby/lobby_form.h"
#include "client/services/config.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/window_place.h"

namespace {

// Besides being the first waits, these two values mark a show that has just begun: while the timer
// still has either of them, the second step replaces it with the configured delay.
constexpr int kFirstInterval = 2500;
constexpr int kLoginInterval = 1000;

// findChild searches at any depth, so the check box is still found after Create_Quick_Help has
// moved it into its frame. The result is null when nothing has that name.
template <typename T>
T* Child(QObject* parent, const char* name) {
    return parent->findChild<T*>(QLatin1StringView(name));
}

// The setting's interval: a whole number of milliseconds from 100 to 60000; anything else
// keeps the first interval.
int Quick_Help_Delay_Ms(const TClient_Context& ctx) {
    // The text " 1500 " gives 1500, while "50" and "2s" give a warning and 2500. An empty setting
    // also gives 2500, but without a warning.
    bool ok = false;
    const int ms = ctx.QuickHelp_Delay.trimmed().toInt(&ok);
    if (ok && ms >= 100 && ms <= 60000) return ms;
    if (!ctx.QuickHelp_Delay.trimmed().isEmpty())
        qWarning().noquote() << "QuickHelp_Delay is not a number of milliseconds from 100 to 60000:"
                             << ctx.QuickHelp_Delay.left(40);
    return kFirstInterval;
}

QPixmap Picture_File(const QString& name) {
    return QPixmap(platform::ResolvePath(QStringLiteral("images\\") + name));
}

// The close picture: its click, and the hover picture while the pointer is over it.
class Close_Picture : public QObject {
public:
    // The picture is this filter's parent and deletes it, so Create_Quick_Help need not keep the
    // pointer. Enter and Leave still reach the label after the picture is swapped, while a left
    // press and release end here.
    Close_Picture(QLabel* picture, Tlobby_form1* lobby) : QObject(picture), lobby_(lobby) {
        picture->installEventFilter(this);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setPixmap(Picture_File(QStringLiteral("closeQuickHelp1.png")));
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* picture = static_cast<QLabel*>(o);
        switch (e->type()) {
            case QEvent::Enter:
                picture->setPixmap(Picture_File(QStringLiteral("closeQuickHelp2.png")));
                return false;
            case QEvent::Leave:
                picture->setPixmap(Picture_File(QStringLiteral("closeQuickHelp1.png")));
                return false;
            case QEvent::MouseButtonPress:
                return static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
                lobby_->imgCloseQuickHelpClick();
                return true;
            default:
                return false;
        }
    }

private:
    Tlobby_form1* lobby_;
};

}  // namespace

// Builds the parts once, on a panel and a check box that must already exist. Without either of
// them no timer is made and the menu item is not connected, which is why the methods below test
// for each part they use.
void Tlobby_form1::Create_Quick_Help() {
    auto* panel = Child<QWidget>(this, "pnlQuickHelp");
    auto* box = Child<QCheckBox>(this, "chkDontShowMeAgainQuickHelp");
    if (!panel || !box) return;
    // The selectors go by object name and by the quickText property, so the names set below must
    // match them or a part loses its look.
    panel->setStyleSheet(
        QStringLiteral(
            "#pnlQuickHelp { background: #808080; }"
            "#Shape2, #Shape3 { background: #f3f3f3; border: 2px solid #7abc37; border-radius: "
            "4px; }"
            "#lbQuickHelpTitle { color: %1; font-family: Verdana; font-size: 17px; font-weight: "
            "bold;"
            " background: transparent; }"
            "#chkDontShowMeAgainQuickHelp { background: #f3f3f3; color: #1e2226; font-family: "
            "Verdana;"
            " font-size: 12px; }"
            "QLabel[quickText=\"1\"] { color: #ffffff; background: rgba(20, 24, 28, 215);"
            " border: 2px solid #7abc37; border-radius: 6px; padding: 8px; font-family: Verdana;"
            " font-size: 13px; }")
            .arg(Accent_Color.name()));
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("imgQuickHelp"));
    picture->setScaledContents(true);
    // The picture goes beneath its siblings, so the slides change under the texts, the frames and
    // the close picture.
    picture->lower();
    // Each text beside what its picture points at (the pictures are of the design size).
    const QRect places[4] = {
        {226, 152, 428, 54}, {226, 218, 428, 54}, {226, 284, 428, 54}, {680, 190, 232, 90}};
    for (int k = 0; k < 4; ++k) {
        auto* text = new QLabel(panel);
        text->setObjectName(QStringLiteral("lbQuickHelpText%1").arg(k + 1));
        text->setProperty("quickText", QStringLiteral("1"));
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setGeometry(places[k]);
        text->hide();
    }
    auto* frame = new QWidget(panel);
    frame->setObjectName(QStringLiteral("Shape2"));
    frame->setAttribute(Qt::WA_StyledBackground);
    auto* title = new QLabel(GetLangText(QStringLiteral("lobby_mnuQuickHelp")), frame);
    title->setObjectName(QStringLiteral("lbQuickHelpTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    auto* close = new QLabel(panel);
    close->setObjectName(QStringLiteral("imgCloseQuickHelp"));
    close->setScaledContents(true);
    close->resize(20, 20);
    new Close_Picture(close, this);
    auto* boxFrame = new QWidget(panel);
    boxFrame->setObjectName(QStringLiteral("Shape3"));
    boxFrame->setAttribute(Qt::WA_StyledBackground);
    box->setParent(boxFrame);
    box->setText(GetLangText(QStringLiteral("sDontShowQuickHelp")));
    // The skin's check box acts whenever its state is set, by a click or by the program.
    connect(box, &QCheckBox::toggled, this, [this] { chkDontShowMeAgainQuickHelpClick(); });

    Timer_QuickHelp2 = new QTimer(this);
    Timer_QuickHelp2->setObjectName(QStringLiteral("Timer_QuickHelp2"));
    connect(Timer_QuickHelp2, &QTimer::timeout, this, &Tlobby_form1::Timer_QuickHelp2Timer);
    // The timer repeats: the same ticks that open the quick help also move it from slide to slide.
    Timer_QuickHelp2->start(kFirstInterval);

    if (auto* item = Child<QAction>(this, "mnuQuickHelp"))
        connect(item, &QAction::triggered, this, [this] { mnuQuickHelpClick(); });
}

namespace {
// The frames, the title, the close picture and the check box over a panel of the given size.
void Place_Quick_Help(QWidget* panel) {
    // On a panel 1000 wide and 700 high the title starts at x 350, and the check box's frame spans
    // y 644 to 680, 20 above the bottom.
    const int w = panel->width(), h = panel->height();
    if (auto* title = Child<QWidget>(panel, "Shape2")) {
        title->setGeometry((w - 300) / 2, 14, 300, 40);
        if (auto* l = Child<QWidget>(title, "lbQuickHelpTitle")) l->setGeometry(title->rect());
    }
    if (auto* close = Child<QWidget>(panel, "imgCloseQuickHelp")) {
        close->move(w - 34, 14);
        close->raise();
    }
    if (auto* frame = Child<QWidget>(panel, "Shape3")) {
        frame->setGeometry((w - 300) / 2, h - 56, 300, 36);
        if (auto* box = Child<QWidget>(frame, "chkDontShowMeAgainQuickHelp"))
            box->setGeometry(frame->rect().adjusted(12, 4, -8, -4));
        frame->raise();
    }
}

// While the quick help shows, the panels the lobby shows or raises after it (the notification
// badge, the tour tab) stay under its overlay.
class Quick_Help_On_Top : public QObject {
public:
    // Two kinds of watching work together: the filter on the lobby sees children added later, and
    // the one on each sibling sees it shown or restacked. The panel itself is not watched, so
    // raising it does not set off another raise.
    explicit Quick_Help_On_Top(QWidget* panel) : QObject(panel), panel_(panel) {
        QWidget* lobby = panel->parentWidget();
        lobby->installEventFilter(this);
        for (QObject* c : lobby->children())
            if (c != panel && c->isWidgetType()) c->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        QWidget* lobby = panel_->parentWidget();
        if (o == lobby) {
            if (e->type() == QEvent::ChildAdded) {
                QObject* c = static_cast<QChildEvent*>(e)->child();
                // Only isWidgetType is asked, since the child's own constructor may still be
                // running when it is added.
                if (c != panel_ && c->isWidgetType()) c->installEventFilter(this);
            }
        } else if ((e->type() == QEvent::Show || e->type() == QEvent::ZOrderChange) &&
                   panel_->isVisible() && o->parent() == lobby) {
            // A widget moved out of the lobby keeps the filter, so its parent is checked each
            // time; with the panel hidden nothing is raised.
            panel_->raise();
        }
        return false;
    }

private:
    QWidget* panel_;
};
}  // namespace

// One tick of the show. QuickHelp_Step is the step to take next: 0 sets up the window and goes on
// into step 1 in the same tick, 1 to 6 each change the slide, and 7 does nothing until the quick
// help is closed or started again.
void Tlobby_form1::Timer_QuickHelp2Timer() {
    auto* panel = Child<QWidget>(this, "pnlQuickHelp");
    auto* picture = Child<QLabel>(this, "imgQuickHelp");
    auto* box = Child<QCheckBox>(this, "chkDontShowMeAgainQuickHelp");
    if (!panel || !picture || !box || !Timer_QuickHelp2) return;
    QLabel* texts[4];
    for (int k = 0; k < 4; ++k)
        texts[k] = findChild<QLabel*>(QStringLiteral("lbQuickHelpText%1").arg(k + 1));
    auto show = [&texts](int k, bool on) {
        if (texts[k]) texts[k]->setVisible(on);
    };
    if (box->isChecked()) {
        for (int k = 0; k < 4; ++k) show(k, false);
        Timer_QuickHelp2->stop();
        return;
    }
    if (QuickHelp_Step == 0) {
        // The slide show takes the window at its design size; the close gives it back.
        if (!Saved_Lobby_Bounds) {
            // Saved only when nothing is saved yet. The menu can restart the show while it is
            // open, and saving again would take the fixed design size for the user's own bounds.
            Saved_Lobby_Bounds = geometry();
            Saved_Min_Size = minimumSize();
            Saved_Max_Size = maximumSize();
            Saved_Maximized = isMaximized();
        }
        if (isMaximized()) showNormal();
        setFixedSize(Design_Width, Design_Height);
        // Within a pixel is the design width: a scaled screen rounds the logical width.
        if (std::abs(Saved_Lobby_Bounds->width() - Design_Width) > 1) {
            platform::Centre_Window(this, platform::Screen_Area(this), this);
            // The promotion popup, centred on the lobby's old place, moves with it.
            if (frmReferAFriend && frmReferAFriend->isVisible())
                platform::Centre_Window(frmReferAFriend, frameGeometry(), this);
        }
        // Starting at -1 and one larger than the lobby, the panel ends exactly at the right and
        // bottom edges: for a lobby width of 1000 it covers -1 to 999.
        panel->setGeometry(-1, -1, width() + 1, height() + 1);
        picture->setGeometry(-2, -1, panel->width() + 1, panel->height());
        Place_Quick_Help(panel);
        for (int k = 0; k < 4; ++k) {
            show(k, false);
            if (texts[k])
                texts[k]->setText(GetLangText(QStringLiteral("sQuickHelpText%1").arg(k + 1)));
        }
        panel->show();
        panel->raise();
        // The property gives the panel a single watcher, however often the show starts.
        if (!panel->property("Kept_On_Top").toBool()) {
            new Quick_Help_On_Top(panel);
            panel->setProperty("Kept_On_Top", true);
        }
        picture->show();
        QuickHelp_Step = 1;
    }
    auto slide = [&picture](int n) {
        picture->setPixmap(Picture_File(QStringLiteral("QuickHelp%1.png").arg(n)));
    };
    switch (QuickHelp_Step) {
        case 1:
            slide(0);
            QuickHelp_Step = 2;
            break;
        case 2:
            // Slide 0 stays for the short first or login wait; from slide 1 on the configured
            // delay holds. An interval other than those two is left alone.
            if (Timer_QuickHelp2->interval() == kFirstInterval ||
                Timer_QuickHelp2->interval() == kLoginInterval)
                Timer_QuickHelp2->setInterval(Quick_Help_Delay_Ms(Context()));
            slide(1);
            show(0, true);
            QuickHelp_Step = 3;
            break;
        case 3:
        case 4:
        case 5:
            // Step 3 shows slide 2, hides text 0 and shows text 1; step 5 shows slide 4, hides
            // text 2 and shows text 3. One text is thus seen at a time until step 6 shows all
            // four.
            slide(QuickHelp_Step - 1);
            show(QuickHelp_Step - 3, false);
            show(QuickHelp_Step - 2, true);
            ++QuickHelp_Step;
            break;
        case 6:
            for (int k = 0; k < 4; ++k) show(k, true);
            slide(5);
            QuickHelp_Step = 7;
            break;
        default:
            break;  // the last slide stays until closed
    }
}

// Ends the show for the close picture and for each change of the check box, ticked or cleared. It
// may run when no show is open: the bounds are given back only if some were saved.
void Tlobby_form1::chkDontShowMeAgainQuickHelpClick() {
    if (Saved_Lobby_Bounds) {
        // The fixed size must be lifted first: setGeometry is bound by the minimum and maximum and
        // would otherwise keep the design size.
        setMinimumSize(Saved_Min_Size);
        setMaximumSize(Saved_Max_Size);
        setGeometry(*Saved_Lobby_Bounds);
        if (Saved_Maximized) showMaximized();
        Saved_Lobby_Bounds.reset();  // a later close has nothing to give back
    }
    if (auto* panel = Child<QWidget>(this, "pnlQuickHelp")) {
        panel->hide();
        panel->setGeometry(rect());
    }
    if (Timer_QuickHelp2) Timer_QuickHelp2->stop();
    QuickHelp_Step = 0;
    auto* box = Child<QCheckBox>(this, "chkDontShowMeAgainQuickHelp");
    // Only a ticked box is stored; closing with it clear writes nothing.
    if (!box || !box->isChecked()) return;
    platform::TRegistry reg;
    reg.RootKey = platform::TRegistry::HKEY_LOCAL_MACHINE;
    // Each key is opened, or made, inside the one before; the first that fails ends the chain and
    // nothing is written.
    if (reg.OpenKey(QStringLiteral("SOFTWARE"), true) &&
        reg.OpenKey(QStringLiteral("Zentak"), true) &&
        reg.OpenKey(platform::TRegistry::Key_Name(Context().UserName), true) &&
        reg.OpenKey(QStringLiteral("QuickHelp"), true))
        reg.WriteString(QStringLiteral("ShowQuickAtStart"), QStringLiteral("0"));
}

void Tlobby_form1::imgCloseQuickHelpClick() {
    chkDontShowMeAgainQuickHelpClick();
}

void Tlobby_form1::mnuQuickHelpClick() {
    QuickHelp_Step = 0;
    // A ticked box would stop the show at its first tick. Clearing it runs
    // chkDontShowMeAgainQuickHelpClick, which closes an open show and stops the timer, so the
    // timer has to be started after this.
    if (auto* box = Child<QCheckBox>(this, "chkDontShowMeAgainQuickHelp")) box->setChecked(false);
    if (!Timer_QuickHelp2) return;
    // With this interval the second step reads the configured delay again, so a restarted show
    // runs like one after a login.
    Timer_QuickHelp2->setInterval(kLoginInterval);
    Timer_QuickHelp2->start();
}
