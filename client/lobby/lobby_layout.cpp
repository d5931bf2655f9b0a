// The lobby window's layout and its game-type navigation: the header, the tool column, the
// filter panel with the game-type tabs, the grid and the information panel, the status bar.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "client/dialogs/like_panel.h"
#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/window_registry.h"
#include "client/services/artwork.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/services/shared_routines.h"
#include "platform/dialog_skin.h"
#include "platform/file_version.h"
#include "platform/web_view.h"

namespace {

// The logo drawn at the ratio of the screen the lobby is on, and again when it moves to one of
// another ratio: as sharp as the text beside it.
class Logo_At_Ratio : public QObject {
public:
    // The label is the parent, so Qt deletes this helper together with it and the pointer label_
    // cannot outlive its target. Rendering here as well as on events gives the label a picture
    // before it is first shown.
    explicit Logo_At_Ratio(QLabel* label) : QObject(label), label_(label) {
        label->installEventFilter(this);
        Render();
    }
    // Show is watched besides the screen change because the ratio read in the constructor may
    // differ from that of the screen the window finally opens on. Returning false lets the label
    // handle both events itself.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ScreenChangeInternal || e->type() == QEvent::Show) Render();
        return false;
    }

private:
    void Render() {
        const qreal r = label_->devicePixelRatioF();
        // ratio_ starts at 0, so the first call gets past this test; later calls at an unchanged
        // ratio return before any picture is made. A change of the label's size is not noticed, so
        // the label needs its final size first.
        if (r == ratio_) return;
        ratio_ = r;
        label_->setPixmap(
            artwork::Picture(QStringLiteral("logo.png"), artwork::Logo(label_->size(), r)));
    }
    QLabel* label_;
    qreal ratio_ = 0;
};

// The text of row 2 in sbMoney. Money_Item_Delegate paints a line in its place, but Fit_Check_List
// still counts its width when it looks for the longest name.
const QString kSeparator = QStringLiteral("----------------");

// The skin of the lobby window: dark panels, the accent green of the grids.
const char* const kLobbyStyle = R"(
#lobby_form1 { background: #1d2125; }
#lobby_form1 QWidget { font-family: Verdana; font-size: 11px; color: #dfe3e7; }
#spSkinMainMenuBar { background: #16191c; color: #cfd5da; border-bottom: 1px solid #0e1012; }
#spSkinMainMenuBar::item { padding: 3px 10px; background: transparent; }
#spSkinMainMenuBar::item:selected { background: #48751b; color: #ffffff; }
QMenu { background: #262b30; color: #dfe3e7; border: 1px solid #0e1012; }
QMenu::item { padding: 4px 22px 4px 18px; }
QMenu::item:selected { background: #48751b; }
QMenu::item:disabled { color: #676e75; }
QMenu::item:disabled:selected { background: transparent; }
#pnUp { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2a3035, stop:1 #1b1f22);
        border-bottom: 1px solid #0e1012; }
#LabelCompanyName { color: #9aa3ab; font-size: 11px; }
#spMenu { background: #171a1d; border-right: 1px solid #0e1012; }
#spMenu QToolButton { border: none; background: transparent; color: #9aa3ab; font-size: 9px;
                      padding-top: 4px; }
#spMenu QToolButton:hover { background: #2b3136; color: #ffffff; }
#spMenu QToolButton:disabled { color: #50565c; }
#spMenu QToolButton:pressed { background: #48751b; }
#spMenu QToolButton:disabled { color: #50575d; }
#pnfilter0 { background: #23282c; }
#tabGames::pane { border: 1px solid #0e1012; border-top: 2px solid #48751b; background: #262b30;
                  top: -1px; }
#tabGames QTabBar::tab { background: #1b1f22; color: #9aa3ab; padding: 5px 16px; margin-right: 2px;
                         border: 1px solid #0e1012; border-bottom: none;
                         border-top-left-radius: 4px; border-top-right-radius: 4px;
                         font-weight: bold; }
#tabGames QTabBar::tab:selected { background: #48751b; color: #ffffff; }
#tabGames QTabBar::tab:hover:!selected { background: #2b3136; color: #dfe3e7; }
#tbsRigGames, #tabTournament, #tabSitGo { background: #262b30; }
#tabGames QListWidget { background: #1e2226; border: 1px solid #121417; border-radius: 3px;
                        padding: 1px; outline: none; }
#tabGames QListWidget::item { padding: 0px 2px; border-radius: 2px; }
#tabGames QListWidget::item:selected { background: #33393f; color: #ffffff; }
#tabGames QListWidget::item:disabled { color: #5d656c; }
#tabGames QListWidget::indicator { width: 12px; height: 12px; border: 1px solid #6b747c;
                                   border-radius: 2px; background: #15181b; }
#tabGames QListWidget::indicator:checked { background: #6fae34; border-color: #8fd04e; }
#pnMoney0 { background: #23282c; border-left: 1px solid #0e1012; }
#spSkinPanel2, #spSkinPanel3 { background: #1e2226; border: 1px solid #121417; border-radius: 4px; }
#LbPlayer { font-size: 14px; font-weight: bold; color: #ffffff; }
#LbRank { color: #b8c0c7; }
#lbPlayerBalanceHeader { color: #7abc37; font-weight: bold; font-size: 12px; }
#lbPlayerBalanceFun, #lbPlayerBalanceCrd, #lbPlayerBalancePts { color: #dfe3e7; font-size: 12px; }
QProgressBar#GaugRank, QProgressBar#GaugeStars { background: #15181b; border: 1px solid #0e1012;
    border-radius: 3px; max-height: 6px; }
QProgressBar#GaugRank::chunk, QProgressBar#GaugeStars::chunk { background: #6fae34; border-radius: 2px; }
#cxSplitter3::handle, #cxSplitter2::handle { background: #15181b; }
#cxSplitter3::handle:hover, #cxSplitter2::handle:hover { background: #48751b; }
#pnGrid { background: #1d2125; }
#ViewGames, #ViewTournaments { background: #2e3338; border: none; selection-background-color: #48751b; }
#ViewGames QHeaderView::section, #ViewTournaments QHeaderView::section {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a4046, stop:1 #2c3136);
    color: #cfd5da; border: none; border-right: 1px solid #22272b; border-bottom: 1px solid #121417;
    padding: 6px 16px 6px 4px; font-weight: bold; }
#ViewGames QHeaderView::down-arrow, #ViewTournaments QHeaderView::down-arrow,
#ViewGames QHeaderView::up-arrow, #ViewTournaments QHeaderView::up-arrow {
    subcontrol-origin: padding; subcontrol-position: center right; right: 4px; width: 8px; height: 8px; }
#ViewGames QHeaderView, #ViewTournaments QHeaderView { background: #2c3136; border: none; }
#pcLobby QTabBar { background: #23282c; }
#pcLobby QHeaderView { background: #2c3136; }
QTableView QTableCornerButton::section { background: #2c3136; border: none; }
QScrollBar:vertical { background: #1b1f22; width: 12px; margin: 0; }
QScrollBar::handle:vertical { background: #454c53; min-height: 24px; border-radius: 5px; margin: 2px; }
QScrollBar::handle:vertical:hover { background: #5b646c; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
#pnInformation0 { background: #23282c; }
#pcLobby::pane { border: 1px solid #121417; background: #1e2226; top: -1px; }
#pcLobby QTabBar::tab { background: #1b1f22; color: #9aa3ab; padding: 4px 4px; font-size: 9px;
                        border: 1px solid #121417; border-bottom: none; margin-right: 1px; }
#pcLobby QTabBar::tab:selected { background: #48751b; color: #ffffff; }
#pcLobby QTabBar QToolButton { background: #2b3136; border: 1px solid #121417; }
#pcLobby QTableView { background: #2e3338; alternate-background-color: #353a41; border: none;
                      selection-background-color: #48751b; selection-color: #151b1b; }
#pcLobby QHeaderView::section { background: #2c3136; color: #aeb6bd; border: none;
                                border-bottom: 1px solid #121417; padding: 3px; }
#TournName { color: #ffffff; font-weight: bold; padding: 3px; background: #1e2226; }
#lbLogin2 { color: #ffffff; font-size: 13px; font-weight: bold; background: transparent; }
#lbOr { color: #7c858d; }
#spSkinStatusBar1 { background: #15181b; border-top: 1px solid #0e1012; }
#spSkinLbReloj { color: #9aa3ab; font-family: Verdana; }
#lbVersion { color: #5d656c; font-size: 10px; }
#spSkinPnlTakeaTourTab { background: transparent; }
#lbTakeATourTab { color: #ffffff; font-weight: bold; background: transparent; }
)";

// A rounded, filled shape that stands for a shape button; its label sits on it.
class Shape_Button : public QWidget {
public:
    // The widget only draws the shape: it has no text, no signal and no mouse handling. Callers
    // put a label on it through a layout of their own, and the name is what style rules and
    // findChild use to reach it.
    Shape_Button(const char* name, QColor color, QSize size, QWidget* parent)
        : QWidget(parent), color_(color) {
        setObjectName(QLatin1StringView(name));
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The fill is chosen in order: grey when disabled, then the dynamic property shapeColor when
    // it is set, then the constructor's colour. Setting the property does not repaint by itself,
    // so whoever changes it must also call update().
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A command that is not built yet draws greyed.
        const QVariant set = property("shapeColor");
        const QColor color = !isEnabled()      ? QColor(70, 76, 82)
                             : set.isValid() ? set.value<QColor>()
                                             : color_;
        // The gradient runs from a slightly lighter tone at the top edge to the plain colour at
        // the bottom, and the outline is a darker tone of the same colour, so one colour value is
        // enough to restyle the whole button.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, color.lighter(118));
        g.setColorAt(1, color);
        p.setPen(QPen(color.darker(150), 1));
        p.setBrush(g);
        // A pen one pixel wide is centred on its path. Moving the path in by half a pixel keeps
        // the outline on whole pixels and inside the widget: at 183 by 37 it runs from 0.5 to
        // 182.5 across and from 0.5 to 36.5 down.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    QColor color_;
};

// The news banner: a web view that shows our own banner picture until its page arrives.
platform::TWebView* Banner_View(Tlobby_form1* form, QWidget* parent) {
    // Returns the view owned by parent, with its three callbacks already set. They capture form
    // and view as plain pointers, which holds because the view is placed below the form in the
    // widget tree and goes when the form does.
    auto* view = new platform::TWebView(parent);
    view->setObjectName(QStringLiteral("WebBrowser1"));
    view->setFixedSize(600, 70);
    auto* picture = new QLabel(view);
    picture->setPixmap(artwork::Picture(QStringLiteral("banner.png"), artwork::Banner(QSize(600, 70))));
    picture->setGeometry(0, 0, 600, 70);
    // The picture is a child of the view; lowering it puts it behind the view's other children, so
    // it does not cover them.
    picture->lower();
    view->BeforeNavigate = [form, view](const platform::TWebView::TNavigation& n) {
        // A load started by the program sets Banner_Loaded and answers true in the same
        // expression, without asking WebBrowser1BeforeNavigate2. Other navigations are decided by
        // that handler.
        if (n.Program_Load) return form->Banner_Loaded = true;
        return form->WebBrowser1BeforeNavigate2(view, n.Url, n.Main_Frame, n.User_Click);
    };
    view->NewWindow = [form](const QUrl&) { return form->WebBrowser1NewWindow2(); };
    view->DocumentComplete = [form, view](const QUrl&, bool) {
        form->WebBrowser1DocumentComplete(view);
    };
    return view;
}

// The currency list's separator never holds the selection and is drawn as a rule.
class Money_Item_Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Row 2 is the separator. The same index is used where the list is built, captioned,
        // enabled and disabled, so moving the separator means changing all of those places
        // together.
        if (index.row() != 2) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        // sbMoneyDrawItem: the rectangle widened 1 up, 2 down, 20 left and 3 right.
        const QRect r = option.rect.adjusted(-20, -1, 3, 2);
        // The painter is shared with the rows drawn after this one, so the pen set below has to be
        // undone by restore.
        p->save();
        p->fillRect(r, QColor(40, 45, 49));
        p->setPen(QColor(30, 30, 30));
        p->drawLine(r.left(), r.center().y(), r.right(), r.center().y());
        p->restore();
    }
    // The separator row is 7 pixels high whatever its text needs. Other rows take at least 19: a
    // hint of 15 becomes 19, while a hint of 24 from a larger font stays 24.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Each check box gets a row of its own height; the rule a thin one.
        s.setHeight(index.row() == 2 ? 7 : std::max(s.height(), 19));
        return s;
    }
};

// Keeps the floating panels in place and the grid's columns fitted when sizes change.
class Layout_Watch : public QObject {
public:
    // The form is both the parent and the watched object, so the filter lives as long as the form.
    // Create_Lobby_Layout installs the same object on the form and on cxGridLobby, and eventFilter
    // tells them apart by the pointer.
    Layout_Watch(Tlobby_form1* form) : QObject(form), form_(form) {}
    // A resize of the form moves the floating panels; a resize of the grid area, which also
    // follows a splitter drag, refits the columns. Qt has already stored the new size when it
    // sends the event, so width() and height() are current here.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) {
            if (o == form_)
                Place_Floating();
            else if (form_->Window && o == form_->Window->cxGridLobby)
                form_->FormResize();
        }
        return false;
    }
    // The floating panels belong to no layout, so their positions are worked out from the form's
    // size each time. They are found by name, and a missing one is skipped. raise keeps them above
    // the laid-out widgets, the later ones over the earlier.
    void Place_Floating() {
        const int w = form_->width(), h = form_->height();
        auto place = [this](const char* name, int x, int y) {
            if (auto* c = form_->findChild<QWidget*>(QLatin1StringView(name))) {
                c->move(x, y);
                c->raise();
            }
        };
        // Beside the news banner, level with its bottom edge.
        place("spSkinPnlTakeaTourTab", qMax(214, w - 10 - 600 - 10 - 100), 22 + 8 + 70 - 41);
        // Bottom right corner, 8 pixels from the edge and from the status bar: 100 and 52 are the
        // panel's size and 24 is the bar's height. A form of 926 by 600 puts it at 818, 516.
        place("PnlReferAFriend", w - 100 - 8, h - 24 - 52 - 8);
        place("PanelInfoNotifications", w - 60, 26);
        // The pointer under the button, the panel hanging from it at the right edge.
        place("spSkinPanelArrow", w - 55, 48);
        // 242 is the panel's width, so it ends at the form's right edge. The pointer starts at 48
        // and is 20 high; taking 1 off makes the two overlap by a pixel, leaving no gap between
        // them.
        place("spSkinPanelNotifications", w - 242, 48 + 20 - 1);
        // The quick help covers the whole form, so it is resized rather than moved, and it is not
        // raised here.
        if (auto* q = form_->findChild<QWidget*>(QStringLiteral("pnlQuickHelp")))
            q->setGeometry(form_->rect());
    }

private:
    Tlobby_form1* form_;
};

// The attribute lets a plain QWidget paint the background and border that the style sheet gives to
// its object name. The name must therefore match the selector in kLobbyStyle exactly.
QWidget* Panel(const char* name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1StringView(name));
    w->setAttribute(Qt::WA_StyledBackground, true);
    return w;
}

QLabel* Label(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1StringView(name));
    // Texts that arrive later, such as translations or a player's name, are shown literally;
    // without this, QLabel would guess the format and could treat angle brackets as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The button is 43 wide, the same as the tool column, so changing one width means changing the
// other. The icon is requested at 48 pixels and shown at 24, which leaves enough detail for a
// screen of ratio 2.
QToolButton* Tool_Button(const char* name, const char* icon, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1StringView(name));
    b->setFixedSize(43, 60);
    b->setIcon(QIcon(artwork::Tool_Icon(QLatin1StringView(icon), QSize(48, 48))));
    b->setIconSize(QSize(24, 24));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Used as the width when sbTypeGames is created and again as the lower limit when Load_GameTypes
// fits the list to the game names.
constexpr int kTypeGamesWidth = 160;

// With the horizontal scroll bar off, a name wider than the list would be cut, which is why the
// fixed width given here is revised by Fit_Check_List once the texts are known.
QListWidget* Check_List(const char* name, int width, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1StringView(name));
    l->setFixedWidth(width);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// A check list keeps its design width for the design's font; a larger font widens it to its
// longest name and makes it tall enough for all its rows, so none is cut or scrolled.
void Fit_Check_List(QListWidget* list, int designWidth, bool allRows = true) {
    // A missing or empty list keeps the width it was created with. sbTypeGames is in that state
    // until Load_GameTypes fills it.
    if (!list || list->count() == 0) return;
    const QFontMetrics fm(list->font());
    int text = 0;
    for (int i = 0; i < list->count(); ++i)
        text = std::max(text, fm.horizontalAdvance(list->item(i)->text()));
    QStyle* style = list->style();
    // Room for the check box and the focus margins on both sides, as the list's current style
    // reports them, plus a gap of 8. Asking the style keeps the sum right when its metrics change.
    const int check = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list) +
                      2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
    const int frame = 2 * list->frameWidth();
    // The design width is a lower limit. With a longest name of 130, check 26 and frame 2, the
    // need is 130 + 26 + 2 + 8 = 166, so a list designed for 160 grows to 166; a longest name of
    // 90 leaves it at 160.
    list->setFixedWidth(std::max(designWidth, text + check + frame + 8));
    // With allRows false the height is left to the layout and the list may scroll. That is how the
    // money, limit and tournament lists are fitted.
    if (!allRows) return;
    int rows = 0;
    for (int i = 0; i < list->count(); ++i) rows += list->sizeHintForRow(i);
    // This is a minimum and not a fixed height, so the layout may still give the list more.
    list->setMinimumHeight(rows + frame + 2);
}

// The filter lists and the grids' columns wide enough for their texts in the language shown.
void Fit_Lobby_Texts(Lobby_Window& w) {
    // sbMoney goes first because the three panels below copy its new width. setFixedWidth resizes
    // the widget at once, so width() is already up to date. All three panels get it because
    // tabGamesChange moves the one list between them.
    Fit_Check_List(w.sbMoney, 120, false);
    for (QWidget* panel : {w.spSkinPanelRGames, w.spSkinPanelTourn, w.spSkinPanelSitGo})
        panel->setFixedWidth(w.sbMoney->width());
    Fit_Check_List(w.sbLimits, 115, false);
    Fit_Check_List(w.tournamentsType, 160, false);
    Fit_Check_List(w.sitGoTypes, 160, false);
    for (QTableView* view : {w.ViewGames, w.ViewTournaments}) {
        QHeaderView* header = view->horizontalHeader();
        // The style sheet's bold font and padding reach the header when it is polished. Measuring
        // earlier could use the wrong font and give columns too narrow for their captions.
        header->ensurePolished();
        // Hidden sections are left alone. The others only grow: 50 with a caption needing 72
        // becomes 72, and 90 stays 90, so a switch to shorter captions does not narrow a column
        // here.
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                header->resizeSection(c, std::max(header->sectionSize(c), Header_Text_Width(header, c)));
    }
}

// Constructing the item with the list appends it and gives the list ownership. The check box
// appears because a check state is set. These calls make the list emit itemChanged, so fill a
// connected list under a QSignalBlocker.
void Add_Check_Item(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// The menu and its action get the same name, so a search for either type finds it. The action is
// the part that shows or hides the menu's entry in the bar, as is done for the account menu.
QMenu* Menu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QLatin1StringView(name));
    m->menuAction()->setObjectName(QLatin1StringView(name));
    return m;
}

// An item created invisible still exists and can be found by its name, so other code can reveal it
// later without building it or losing its position in the menu.
void Menu_Item(QMenu* menu, const char* name, const QString& caption, bool visible = true) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1StringView(name));
    a->setVisible(visible);
}

}  // namespace

// Builds the window once, in an order that matters: list state and data first, then the widgets
// that show them, then the signal connections, and last the captions and the first page. A second
// call returns at once because Window is set.
void Tlobby_form1::Create_Lobby_Layout() {
    if (Window) return;
    Session->Lists.Reset_List_State();
    lists::Ensure_Data(this);
    // Window is non-null from here on while its fields are still being filled. Other methods test
    // only Window before they use those fields, so nothing below may trigger them until the
    // widgets they need exist.
    Window = new Lobby_Window(this);
    Lobby_Window& w = *Window;

    setMinimumSize(926, 600);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString::fromLatin1(kLobbyStyle));
    QFont formFont(QStringLiteral("Verdana"));
    formFont.setPixelSize(11);
    // Fit_LabelHeight measures with the form's font, so it is set here to the same family and
    // pixel size that the style sheet gives the widgets.
    setFont(formFont);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Menu bar; the commands behind the items belong to the menu handling.
    w.spSkinMainMenuBar = new QMenuBar(this);
    w.spSkinMainMenuBar->setObjectName(QStringLiteral("spSkinMainMenuBar"));
    // Keeps the bar inside the window on platforms that would otherwise move it to a system menu
    // bar. The root layout and the 22 pixels counted in Place_Floating both depend on it being
    // here.
    w.spSkinMainMenuBar->setNativeMenuBar(false);
    w.spSkinMainMenuBar->setFixedHeight(22);
    QMenu* account = Menu(w.spSkinMainMenuBar, "myaccount1", QStringLiteral("&My Account"));
    // The whole menu is hidden through its action in the free version, yet its items are still
    // created and can be found.
    account->menuAction()->setVisible(!Context().Free_Version);
    Menu_Item(account, "login_menu", QStringLiteral("Log in"));
    Menu_Item(account, "myaccount_menu", QStringLiteral("Account info"));
    Menu_Item(account, "mnuCompanyInfo", QStringLiteral("Company Info."), false);
    QMenu* options = Menu(w.spSkinMainMenuBar, "Options1", QStringLiteral("Options"));
    Menu_Item(options, "mnuReferAFriendData", QStringLiteral("Refer_A_Friend_Data"), false);
    Menu_Item(options, "GameOptions1", QStringLiteral("Game Options"));
    Menu_Item(options, "mnuVorlakEquipment", QStringLiteral("Vorlak equipment"), false);
    QMenu* help = Menu(w.spSkinMainMenuBar, "Help2", QStringLiteral("&Help"));
    Menu_Item(help, "Contactus_menu", QStringLiteral("About..."));
    Menu_Item(help, "mnuQuickHelp", QStringLiteral("Quick_Help"));
    Menu_Item(help, "mnuZentaktour", QStringLiteral("Zentak tour"));
    Menu_Item(help, "Gamehelp_menu", QStringLiteral("Tech Support"));
    root->addWidget(w.spSkinMainMenuBar);

    // Header: logo, company name, news banner.
    w.pnUp = Panel("pnUp", this);
    w.pnUp->setFixedHeight(110);
    auto* up = new QHBoxLayout(w.pnUp);
    up->setContentsMargins(0, 0, 10, 0);
    up->setSpacing(8);
    w.spSkinLinkImage1 = Label("spSkinLinkImage1", {}, w.pnUp);
    w.spSkinLinkImage1->setFixedSize(210, 110);
    // Must follow setFixedSize, because the first picture is drawn in the constructor for the
    // label's size at that moment, here 210 by 110.
    new Logo_At_Ratio(w.spSkinLinkImage1);
    w.spSkinLinkImage1->setCursor(Qt::PointingHandCursor);
    up->addWidget(w.spSkinLinkImage1);
    up->addStretch(1);
    auto* right = new QVBoxLayout;
    // The top margin of 8 is one of the terms in Place_Floating's position for the tour tab;
    // changing it shifts the banner away from the tab.
    right->setContentsMargins(0, 8, 0, 0);
    right->setSpacing(4);
    w.WebBrowser1 = Banner_View(this, w.pnUp);
    right->addWidget(w.WebBrowser1, 0, Qt::AlignRight);
    w.LabelCompanyName = Label("LabelCompanyName", {}, w.pnUp);
    w.LabelCompanyName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    right->addWidget(w.LabelCompanyName);
    right->addStretch(1);
    up->addLayout(right);
    root->addWidget(w.pnUp);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    root->addLayout(middle, 1);

    // Tool column.
    w.spMenu = Panel("spMenu", this);
    w.spMenu->setFixedWidth(43);
    auto* tools = new QVBoxLayout(w.spMenu);
    tools->setContentsMargins(0, 4, 0, 0);
    tools->setSpacing(0);
    w.btUser = Tool_Button("btUser", "user", QString(), w.spMenu);
    w.spSkinMenuHistories = Tool_Button("spSkinMenuHistories", "history", QString(), w.spMenu);
    // Their captions are language texts (Set_List_Captions).
    w.Login_Button = Tool_Button("Login_Button", "login", {}, w.spMenu);
    w.btOptions = Tool_Button("btOptions", "options", {}, w.spMenu);
    w.Support_button = Tool_Button("Support_button", "support", {}, w.spMenu);
    w.Store_button = Tool_Button("Store_button", "store", {}, w.spMenu);
    w.ShareSocial_Button = Tool_Button("ShareSocial_Button", "share", {}, w.spMenu);
    for (QToolButton* b : {w.btUser, w.spSkinMenuHistories, w.Login_Button, w.btOptions,
                           w.Support_button, w.Store_button, w.ShareSocial_Button})
        tools->addWidget(b);
    tools->addStretch(1);
    // The layout gives hidden buttons no room, so the visible ones close up. Showing one later
    // puts it back in its place in the order above.
    w.btUser->hide();
    w.spSkinMenuHistories->hide();
    w.Store_button->hide();
    middle->addWidget(w.spMenu);

    // Centre: filter panel over the grid panel.
    w.pnCentral0 = Panel("pnCentral0", this);
    auto* central = new QVBoxLayout(w.pnCentral0);
    central->setContentsMargins(0, 0, 0, 0);
    central->setSpacing(0);
    w.cxSplitter3 = new QSplitter(Qt::Vertical, w.pnCentral0);
    w.cxSplitter3->setObjectName(QStringLiteral("cxSplitter3"));
    w.cxSplitter3->setHandleWidth(8);
    // Stops a drag from shrinking either part to nothing, so the filter panel keeps its minimum
    // height of 130.
    w.cxSplitter3->setChildrenCollapsible(false);
    central->addWidget(w.cxSplitter3);
    middle->addWidget(w.pnCentral0, 1);

    w.pnfilter0 = Panel("pnfilter0", w.cxSplitter3);
    w.pnfilter0->setMinimumHeight(130);
    auto* filter = new QHBoxLayout(w.pnfilter0);
    filter->setContentsMargins(6, 6, 0, 6);
    filter->setSpacing(6);

    w.tabGames = new QTabWidget(w.pnfilter0);
    w.tabGames->setObjectName(QStringLiteral("tabGames"));
    w.tabGames->setMinimumWidth(420);
    w.tabGames->setMaximumWidth(661);
    // Builds one filter tab: a page whose row starts with a panel that can host sbMoney, followed
    // by whatever lists the caller adds to the returned layout. The panel needs its own layout,
    // because tabGamesChange adds sbMoney through it. The page has no parent until addTab takes
    // it.
    auto page = [&](const char* name, const char* panel, QWidget*& pageOut, QWidget*& panelOut) {
        pageOut = Panel(name, nullptr);
        auto* l = new QHBoxLayout(pageOut);
        l->setContentsMargins(6, 6, 6, 6);
        l->setSpacing(6);
        panelOut = Panel(panel, pageOut);
        panelOut->setFixedWidth(120);
        auto* pl = new QVBoxLayout(panelOut);
        pl->setContentsMargins(0, 0, 0, 0);
        l->addWidget(panelOut);
        return l;
    };
    QHBoxLayout* ring =
        page("tbsRigGames", "spSkinPanelRGames", w.tbsRigGames, w.spSkinPanelRGames);
    w.sbMoney = Check_List("sbMoney", 120, w.spSkinPanelRGames);
    // A view does not take ownership of its delegate, so the list is passed as parent to have the
    // delegate deleted with it.
    w.sbMoney->setItemDelegate(new Money_Item_Delegate(w.sbMoney));
    // There is one sbMoney for all three tabs. It starts on the ring game page, the first tab, and
    // moves whenever the tab changes, so its ticks carry over.
    w.spSkinPanelRGames->layout()->addWidget(w.sbMoney);
    w.sbTypeGames = Check_List("sbTypeGames", kTypeGamesWidth, w.tbsRigGames);
    w.sbLimits = Check_List("sbLimits", 115, w.tbsRigGames);
    ring->addWidget(w.sbTypeGames);
    ring->addWidget(w.sbLimits);
    ring->addStretch(1);
    QHBoxLayout* tourn =
        page("tabTournament", "spSkinPanelTourn", w.tabTournament, w.spSkinPanelTourn);
    w.tournamentsType = Check_List("tournamentsType", 160, w.tabTournament);
    // These names stay as written here: Set_List_Captions translates the money and limit rows but
    // does not touch the texts of this list or of sitGoTypes.
    for (const char* t : {"Freeroll", "Regular", "Satellite", "Exclusive", "GTD"})
        Add_Check_Item(w.tournamentsType, QString::fromLatin1(t));
    tourn->addWidget(w.tournamentsType);
    tourn->addStretch(1);
    QHBoxLayout* sitgo = page("tabSitGo", "spSkinPanelSitGo", w.tabSitGo, w.spSkinPanelSitGo);
    w.sitGoTypes = Check_List("sitGoTypes", 160, w.tabSitGo);
    Add_Check_Item(w.sitGoTypes, QStringLiteral("Sit-Go"));
    sitgo->addWidget(w.sitGoTypes);
    sitgo->addStretch(1);
    // The order gives the indexes 0, 1 and 2 that tabGamesChange and Set_List_Captions rely on.
    // Adding the first page emits currentChanged, which reaches nothing yet because the connection
    // is made further down.
    for (QWidget* p : {w.tbsRigGames, w.tabTournament, w.tabSitGo})
        w.tabGames->addTab(p, QString());
    for (const char* s : {"Fixed Limit", "No Limit", "Pot Limit"})
        Add_Check_Item(w.sbLimits, QString::fromLatin1(s));
    // Four rows without text: Set_List_Captions writes rows 0, 1 and 3 and puts the separator in
    // row 2, so their number and order have to agree with it.
    for (int i = 0; i < 4; ++i) Add_Check_Item(w.sbMoney, QString());
    // Without flags the separator can be neither selected nor ticked. The empty variant on the
    // next line then removes its check state, and with it the check box that Add_Check_Item gave
    // it.
    w.sbMoney->item(2)->setFlags(Qt::NoItemFlags);
    w.sbMoney->item(2)->setData(Qt::CheckStateRole, QVariant());
    filter->addWidget(w.tabGames, 1);

    // Account panel: identity and balances (filled by the login and balance handling).
    w.pnMoney0 = Panel("pnMoney0", w.pnfilter0);
    w.pnMoney0->setFixedWidth(399);
    auto* money = new QHBoxLayout(w.pnMoney0);
    money->setContentsMargins(8, 4, 8, 4);
    money->setSpacing(8);
    QWidget* identity = Panel("spSkinPanel2", w.pnMoney0);
    auto* id = new QGridLayout(identity);
    id->setContentsMargins(8, 8, 8, 8);
    id->setHorizontalSpacing(8);
    id->setVerticalSpacing(2);
    QLabel* avatar = Label("ImageAvatar", {}, identity);
    avatar->setFixedSize(64, 64);
    avatar->setPixmap(artwork::Avatar(QSize(64, 64)));
    avatar->setCursor(Qt::PointingHandCursor);
    // The avatar spans the four rows of column 0: name, rank, rank gauge and stars stand beside it
    // in columns 1 and 2.
    id->addWidget(avatar, 0, 0, 4, 1, Qt::AlignTop);
    QLabel* player = Label("LbPlayer", {}, identity);
    player->setCursor(Qt::PointingHandCursor);
    id->addWidget(player, 0, 1, 1, 2);
    QLabel* rankImg = Label("ImgRank", {}, identity);
    rankImg->setFixedSize(16, 16);
    rankImg->setPixmap(artwork::Rank_Badge(QSize(16, 16)));
    id->addWidget(rankImg, 1, 1);
    id->addWidget(Label("LbRank", {}, identity), 1, 2);
    auto* rankGauge = new QProgressBar(identity);
    rankGauge->setObjectName(QStringLiteral("GaugRank"));
    rankGauge->setTextVisible(false);
    rankGauge->setRange(0, 100);
    rankGauge->setValue(10);
    id->addWidget(rankGauge, 2, 1, 1, 2);
    // The points and membership labels are children of the panel but are not added to the grid, so
    // they take up no cell; code that needs them finds them by name.
    QLabel* points = Label("LbPoints", {}, identity);
    points->hide();
    QLabel* membership = Label("LabelMembership", {}, identity);
    membership->hide();
    QLabel* membershipImg = Label("ImageMemberShip", {}, identity);
    membershipImg->hide();
    QLabel* stars = Label("ImgStars", {}, identity);
    stars->setFixedSize(80, 16);
    stars->setPixmap(artwork::Stars(0, QSize(80, 16)));
    id->addWidget(stars, 3, 1, 1, 2, Qt::AlignLeft);
    auto* starGauge = new QProgressBar(identity);
    starGauge->setObjectName(QStringLiteral("GaugeStars"));
    starGauge->setTextVisible(false);
    starGauge->hide();
    // Column 2 takes the spare width, which keeps the 16 pixel badge in column 1 close to the rank
    // text that follows it.
    id->setColumnStretch(2, 1);
    money->addWidget(identity, 3);
    QWidget* balances = Panel("spSkinPanel3", w.pnMoney0);
    auto* bl = new QVBoxLayout(balances);
    bl->setContentsMargins(10, 8, 10, 8);
    bl->setSpacing(4);
    bl->addWidget(Label("lbPlayerBalanceHeader", {}, balances));
    for (const char* n : {"lbPlayerBalanceFun", "lbPlayerBalanceCrd", "lbPlayerBalancePts"})
        bl->addWidget(Label(n, {}, balances));
    bl->addStretch(1);
    money->addWidget(balances, 2);
    filter->addWidget(w.pnMoney0);

    // Grid panel: the lobby grid and the information panel.
    w.pnGrid = Panel("pnGrid", w.cxSplitter3);
    auto* gridBox = new QHBoxLayout(w.pnGrid);
    gridBox->setContentsMargins(0, 0, 0, 0);
    gridBox->setSpacing(0);
    w.cxSplitter2 = new QSplitter(Qt::Horizontal, w.pnGrid);
    w.cxSplitter2->setObjectName(QStringLiteral("cxSplitter2"));
    w.cxSplitter2->setHandleWidth(8);
    w.cxSplitter2->setChildrenCollapsible(false);
    gridBox->addWidget(w.cxSplitter2);
    // Has to come before the next line, which takes the cxGridLobby that this call provides, and
    // before the event filter and captions that also use the grids.
    Create_Lobby_Grids(this, w);
    w.cxSplitter2->addWidget(w.cxGridLobby);
    w.cxGridLobby->hide();  // shown by the first complete list

    w.pnInformation0 = Panel("pnInformation0", w.cxSplitter2);
    w.pnInformation0->setMinimumWidth(215);
    auto* info = new QVBoxLayout(w.pnInformation0);
    info->setContentsMargins(4, 4, 4, 6);
    info->setSpacing(6);
    w.pcLobby = Create_Info_Tabs(this, w, w.pnInformation0);
    w.pcLobby->setMinimumHeight(165);
    info->addWidget(w.pcLobby, 1);
    auto* loginArea = Panel("pnLoginArea", w.pnInformation0);
    auto* la = new QVBoxLayout(loginArea);
    la->setContentsMargins(0, 2, 0, 0);
    la->setSpacing(4);
    w.shLogin2 = new Shape_Button("shLogin2", QColor(72, 117, 27), QSize(183, 37), loginArea);
    auto* loginBox = new QHBoxLayout(w.shLogin2);
    loginBox->setContentsMargins(0, 0, 0, 0);
    QLabel* login = Label("lbLogin2", {}, w.shLogin2);
    login->setAlignment(Qt::AlignCenter);
    loginBox->addWidget(login);
    la->addWidget(w.shLogin2, 0, Qt::AlignHCenter);
    QLabel* orLabel = Label("lbOr", {}, loginArea);
    orLabel->setAlignment(Qt::AlignCenter);
    la->addWidget(orLabel);
    auto* like = new TLike_Panel(loginArea);
    like->setAttribute(Qt::WA_StyledBackground, true);
    like->setFixedHeight(28);
    la->addWidget(like);
    info->addWidget(loginArea);
    w.cxSplitter2->addWidget(w.pnInformation0);
    // Spare width goes to the grid at index 0, while the information panel at index 1 keeps its
    // width as the window grows. The user can still change the split by dragging.
    w.cxSplitter2->setStretchFactor(0, 1);
    w.cxSplitter2->setStretchFactor(1, 0);
    w.cxSplitter2->setSizes({640, 240});

    // Without a list yet the grid area shows its own background.
    w.cxSplitter3->addWidget(w.pnfilter0);
    w.cxSplitter3->addWidget(w.pnGrid);
    w.cxSplitter3->setStretchFactor(0, 0);
    w.cxSplitter3->setStretchFactor(1, 1);
    w.cxSplitter3->setSizes({130, 300});

    // Status bar.
    w.spSkinStatusBar1 = Panel("spSkinStatusBar1", this);
    w.spSkinStatusBar1->setFixedHeight(24);
    auto* status = new QHBoxLayout(w.spSkinStatusBar1);
    status->setContentsMargins(8, 0, 10, 0);
    status->setSpacing(10);
    QLabel* version =
        Label("lbVersion", QStringLiteral("v") + platform::FileVersion(), w.spSkinStatusBar1);
    status->addWidget(version);
    status->addStretch(1);
    QLabel* connection =
        Label("spSkinStatPnlConnection", QStringLiteral("Connection"), w.spSkinStatusBar1);
    connection->hide();
    status->addWidget(connection);
    auto* speed = new QProgressBar(w.spSkinStatusBar1);
    speed->setObjectName(QStringLiteral("spSkinGaugeSpeed"));
    speed->setFixedWidth(110);
    speed->hide();
    status->addWidget(speed);
    w.spSkinLbReloj =
        Label("spSkinLbReloj", QStringLiteral("00/00/0000  00:00:00"), w.spSkinStatusBar1);
    status->addWidget(w.spSkinLbReloj);
    root->addWidget(w.spSkinStatusBar1);

    // Floating panels, filled and shown by their own handling.
    auto floating = [this](const char* name, QSize size, bool visible) {
        // The panel is a child of the form outside the root layout, so it keeps the size given
        // here. Its position comes from Place_Floating or from the code that shows it.
        QWidget* p = Panel(name, this);
        p->resize(size);
        p->setVisible(visible);
        return p;
    };
    floating("PanelInfoNotifications", QSize(50, 24), false);
    floating("spSkinPanelNotifications", QSize(242, 300), false);
    floating("spSkinPanelArrow", QSize(40, 20), false);
    QWidget* refer = floating("PnlReferAFriend", QSize(100, 52), false);
    new Shape_Button("shpReferAFriend", QColor(72, 117, 27), QSize(80, 40), refer);
    Label("lbReferAFriend", QStringLiteral("Get credits"), refer);
    QWidget* tour = floating("spSkinPnlTakeaTourTab", QSize(100, 41), true);
    auto* tourShape = new Shape_Button("shTakeaTourTab", QColor(72, 117, 27), QSize(100, 41), tour);
    auto* tourBox = new QHBoxLayout(tourShape);
    tourBox->setContentsMargins(0, 0, 0, 0);
    QLabel* tourLabel = Label("lbTakeATourTab", {}, tourShape);
    tourLabel->setAlignment(Qt::AlignCenter);
    tourLabel->setWordWrap(true);  // longer captions of other languages take two lines
    tourBox->addWidget(tourLabel);
    // The form's size at this moment is just a start; Place_Floating gives the panel the form's
    // full area after each resize.
    QWidget* quickHelp = floating("pnlQuickHelp", size(), false);
    auto* dontShow = new QCheckBox(GetLangText(QStringLiteral("sDontShowQuickHelp")), quickHelp);
    dontShow->setObjectName(QStringLiteral("chkDontShowMeAgainQuickHelp"));
    floating("spSkinPanelFacebook", QSize(400, 300), false);
    floating("spSkinPanelWaitFacebook", QSize(120, 60), false);

    // Game-type navigation.
    connect(w.tabGames, &QTabWidget::currentChanged, this, [this](int i) { tabGamesChange(i); });
    // The three lists share one handler because together they form the ring game filter.
    // itemChanged also fires for a changed text or flag, not just for a tick, so code that changes
    // those blocks the list's signals first.
    for (QListWidget* l : {w.sbMoney, w.sbTypeGames, w.sbLimits})
        connect(l, &QListWidget::itemChanged, this, [this] { sbTypeGamesClickCheck(); });
    connect(w.tournamentsType, &QListWidget::itemChanged, this,
            [this] { tournamentsTypeClickCheck(); });
    connect(w.sitGoTypes, &QListWidget::itemChanged, this, [this] { sitGoTypesClickCheck(); });
    connect(w.cxSplitter2, &QSplitter::splitterMoved, this, [this] { cxSplitter2Moved(); });
    auto* watch = new Layout_Watch(this);
    installEventFilter(watch);
    w.cxGridLobby->installEventFilter(watch);
    // The panels are placed once by hand, so that they are right before the first resize event
    // arrives.
    watch->Place_Floating();

    // Captions come first, since they also set the list and column widths. Then the information
    // tabs are set for ring games, and the ring grid is brought to the front with a row focused.
    Set_List_Captions();
    Show_TableInfoTabs();
    Show_RingGames();
}

void Tlobby_form1::Apply_Skin_Colors() {
    // The settings' colours win over the skin's own: the form's background, and the row
    // colours of the players and waiting grids (text that stays readable on them).
    bool ok = false;
    // ok tells whether Back_Color could be read. If not, the next line falls back to the fixed
    // colour 00FF00, so the form has a defined background in either case.
    const int back = Hex_To_Color(Context().ClientConfig.Back_Color, &ok);
    const QColor form = To_QColor(ok ? back : Hex_To_Color(QStringLiteral("00FF00")));
    const QColor row0 = To_QColor(Context().Color_row_a_0), row1 = To_QColor(Context().Color_row_a_1);
    // The text is dark on a light row and light on a dark one, split at 128 on a scale of 0 to
    // 255: a row of lightness 200 gets 21, 24, 27 and one of 51 gets 223, 227, 231. Only row0 is
    // measured, and row1 gets the same text colour.
    const QColor text = row0.lightness() > 128 ? QColor(21, 24, 27) : QColor(223, 227, 231);
    // Every box and dialog takes the form's colour, with text that stands out from it.
    platform::Set_Dialog_Background(form);
    // The sheet is rebuilt from kLobbyStyle on each call, so repeated calls do not pile up rules.
    // The colour rules stand last and therefore win over equal selectors before them. arg works on
    // the appended literal alone, so a percent sign in the base sheet would not be replaced.
    setStyleSheet(
        QString::fromLatin1(kLobbyStyle) +
        QStringLiteral(
            "#lobby_form1 { background: %1; }\n"
            "#pcLobby QTableView#ViewPlayers, #pcLobby QTableView#ViewWating { background: %2; "
            "alternate-background-color: %3; color: %4; }\n")
            .arg(form.name(), row0.name(), row1.name(), text.name()));
}

// Writes the translated texts into widgets and models that already exist, so it can run again
// after a change of language. It adds no rows or columns, and before the layout is built it does
// nothing.
void Tlobby_form1::Set_List_Captions() {
    if (!Window) return;
    Lobby_Window& w = *Window;
    auto T = [this](const QString& k) { return GetLangText(k); };
    // Tab texts are shown as typed: no "&" becomes a shortcut mark.
    auto tab = [&T](const char* key) {
        // A tab title treats a single ampersand as a shortcut mark. Doubled, it is drawn as one: a
        // text "A & B" is passed on as "A && B" and shown as "A & B".
        return T(QString::fromLatin1(key)).replace(u'&', QStringLiteral("&&"));
    };
    w.tabGames->setTabText(0, tab("SRingGame"));
    w.tabGames->setTabText(1, tab("STournament"));
    w.tabGames->setTabText(2, tab("SSitGo"));
    // The order is that of the tabs in pcLobby. Show_TableInfoTabs and Show_TournInfoTab use the
    // same numbers: 0 to 3 describe a table and 4 describes a tournament.
    const char* const pages[] = {"SPlayer", "SWaiting",   "SRooms",
                                 "SRules",  "STournInfo", "STournaments"};
    for (int i = 0; i < 6; ++i) w.pcLobby->setTabText(i, tab(pages[i]));

    static const char* const ring[] = {"PlayType", "NameOfTable", "NameOfGame",
                                       "Stakes",   "SeatsA",      "Seated",
                                       "Waiting",  "AvgPot",      "PlayersTable"};
    // Column c takes the key made of the prefix and ring[c], so column 0 looks up
    // sSViewGamesPlayType. The array has nine names in column order; a new column needs a name
    // here too, or the loop would read past its end.
    for (int c = 0; c < TRing_Data::Column_Count; ++c)
        JvData->Set_Caption(c, T(QStringLiteral("sSViewGames") + QLatin1StringView(ring[c])));
    static const char* const tourn[] = {"TypeTournament",   "Id",       "WaitingPlayers",
                                        "NameOfTournament", "CurrPlay", "Fees",
                                        "Status",           "Locked"};
    for (int c = 0; c < 8; ++c)
        JvTourData->Set_Caption(
            c, T(QStringLiteral("sSViewTournaments") + QLatin1StringView(tourn[c])));

    w.Players->Set_Caption(0, T(QStringLiteral("SNames")));
    w.Players->Set_Caption(1, T(QStringLiteral("SBalance")));
    w.Wating->Set_Caption(0, T(QStringLiteral("SNoPlayer")));
    w.Wating->Set_Caption(1, T(QStringLiteral("SWatingPlayer")));
    MyRooms_Data->setHeaderData(0, Qt::Horizontal, T(QStringLiteral("SRoomNo")));
    MyTournaments_Data->setHeaderData(0, Qt::Horizontal, T(QStringLiteral("StournamentName")));
    // The key is the field's own name with an S in front, so a new field needs a matching language
    // text. The tournament fields below follow the same rule.
    for (const QString& f : w.Rules->Fields()) w.Rules->Set_Caption(f, T(u'S' + f));
    for (const QString& f : w.TournamentInfo->Fields())
        w.TournamentInfo->Set_Caption(f, T(u'S' + f));

    // Changing a row's text emits itemChanged, which would run sbTypeGamesClickCheck for a mere
    // translation. The blocker lasts to the end of the method and silences the list widget alone;
    // its model still updates the view.
    const QSignalBlocker money(w.sbMoney);
    w.sbMoney->item(0)->setText(T(QStringLiteral("SCreditsChk")));
    w.sbMoney->item(1)->setText(T(QStringLiteral("SFreeMoneyChk")));
    w.sbMoney->item(2)->setText(kSeparator);
    w.sbMoney->item(3)->setText(T(QStringLiteral("SPointsChk")));
    w.sbMoney->setCurrentRow(0);
    const QSignalBlocker limits(w.sbLimits);
    // The keys follow the row order made in Create_Lobby_Layout: fixed, no limit, pot limit. Only
    // the texts change, so the user's ticks stay.
    const char* const limitKeys[] = {"SFixLimit", "SNoLimit", "SPotLimit"};
    for (int i = 0; i < 3; ++i) w.sbLimits->item(i)->setText(T(QString::fromLatin1(limitKeys[i])));
    // Must run after the row texts and column captions are in place, because it measures them.
    Fit_Lobby_Texts(w);

    w.Login_Button->setToolTip(T(QStringLiteral("lobby_login_btn")));
    w.Support_button->setToolTip(T(QStringLiteral("lobby_support_btn")));
    w.Store_button->setToolTip(T(QStringLiteral("lobby_store_btn")));
    w.ShareSocial_Button->setToolTip(T(QStringLiteral("lobby_sharesocial_btn")));
    w.btOptions->setToolTip(T(QStringLiteral("lobby_options1")));
    w.btUser->setToolTip(T(QStringLiteral("lobby_user")));
    w.spSkinMenuHistories->setToolTip(T(QStringLiteral("lobby_handhistories")));
    // The tool column's short captions.
    w.Login_Button->setText(T(QStringLiteral("lobby_login_tool")));
    w.btOptions->setText(T(QStringLiteral("lobby_options_tool")));
    w.Support_button->setText(T(QStringLiteral("lobby_help_tool")));
    w.Store_button->setText(T(QStringLiteral("lobby_store_tool")));
    w.ShareSocial_Button->setText(T(QStringLiteral("lobby_share_tool")));
    w.btUser->setText(T(QStringLiteral("lobby_user_tool")));
    w.spSkinMenuHistories->setText(T(QStringLiteral("lobby_history_tool")));
    // The login area and the account panel as a guest sees them.
    if (auto* l = findChild<QLabel*>(QStringLiteral("lbLogin2")))
        l->setText(T(QStringLiteral("lobby_login_btn")));
    if (auto* l = findChild<QLabel*>(QStringLiteral("lbOr"))) l->setText(T(QStringLiteral("sOr")));
    if (auto* l = findChild<QLabel*>(QStringLiteral("lbPlayerBalanceHeader")))
        l->setText(T(QStringLiteral("sPlayerBalanceHeader")));
    // The invitation to log in is written only for a guest, so a change of language does not
    // overwrite the name of a player who is logged in.
    if (Context().UserName == u"GUEST")
        if (auto* l = findChild<QLabel*>(QStringLiteral("LbPlayer")))
            l->setText(T(QStringLiteral("user_enter")));
    // The same care for the rank: the text for no rank is used when Rank_Name is empty or says
    // no_rank, and a real rank is left as it stands.
    if (Rank_Name.isEmpty() || Rank_Name == u"no_rank")
        if (auto* l = findChild<QLabel*>(QStringLiteral("LbRank")))
            l->setText(T(QStringLiteral("SNoRank")));
    if (auto* tour = findChild<QLabel*>(QStringLiteral("lbTakeATourTab")))
        tour->setText(T(QStringLiteral("lobby_mnuZentaktour")));
}

// --- Navigation ----------------------------------------------------------------------------

void Tlobby_form1::tabGamesChange(int index) {
    if (!Window) return;
    Lobby_Window& w = *Window;
    QWidget* panels[] = {w.spSkinPanelRGames, w.spSkinPanelTourn, w.spSkinPanelSitGo};
    // QTabWidget reports -1 when no tab is current. The array has three panels, so any other index
    // has to be turned away before it is used.
    if (index < 0 || index > 2) return;
    // Adding the list to this layout takes it out of the previous tab's panel and gives it a new
    // parent. Qt hides a widget whose parent changes, hence the show that follows.
    panels[index]->layout()->addWidget(w.sbMoney);
    w.sbMoney->show();
    // Ring games just bring their grid back with the filter it already has. The two tournament
    // tabs share one grid and one filter, so each rebuilds the filter through its own click
    // method.
    if (index == 0) {
        Show_TableInfoTabs();
        w.cxGridLobby->setCurrentWidget(w.ViewGames);
        ShownList = 0;
        Show_RingGames();
    } else if (index == 1) {
        Show_TournInfoTab();
        bGTTourClick();
    } else {
        Show_TournInfoTab();
        bGTSitGoClick();
    }
}

// Rebuilds the ring game filter and keeps the user's table focused where possible. It also works
// before the window exists: the rows are filtered and the signal blocker simply has nothing to
// block.
void Tlobby_form1::bGTMoneyClick() {
    lists::Ensure_Data(this);
    ShownList = 0;
    Session->Lists.Ring_List_Shown();
    const QString clause = Build_TableFilter();
    // With no clause the play types are the whole filter. With one, the outer parentheses turn the
    // list of play types into a single operand, since "and" would otherwise bind to its first
    // comparison alone.
    const QString filter =
        clause.isEmpty()
            ? QStringLiteral(
                  "(PlayType='FUN') or (PlayType='PTS') or (PlayType='EUR') or "
                  "(PlayType='BTC') or (PlayType='CRD')")
            : clause + QStringLiteral(
                           " and ((PlayType='FUN') or (PlayType='USD') or (PlayType='PTS') or "
                           "(PlayType='EUR') or (PlayType='BTC') or (PlayType='CRD'))");
    // The focused table stays focused when the new filter still shows it, else the first row
    // is; its tabs are asked for once, not for the rows passed on the way.
    const QString before = lists::Current_Ring_Name(this);
    {
        // Filtering and refocusing can change the current row several times. The blocker holds
        // back the selection signals within this block, and the handler is called once after it,
        // also when the same table is still focused.
        const QSignalBlocker quiet(Window ? Window->ViewGames->selectionModel() : nullptr);
        ViewGamesRows->Set_Filter(filter);
        ViewGamesRows->Set_Filtered(true);
        if (!lists::Locate_Ring(this, before)) lists::Focus_Ring_Row(this, 0);
    }
    ViewGamesFocusedRecordChanged();
}

namespace {

// Greys the money list while tournaments are shown, since money types filter ring games. Only the
// enabled bit is cleared, so the ticks survive until Show_RingGames sets it again. Row 2 is
// skipped, and signals are blocked because a changed flag emits itemChanged.
void Disable_Money(Lobby_Window& w) {
    const QSignalBlocker block(w.sbMoney);
    w.sbMoney->setEnabled(false);
    for (int i = 0; i < w.sbMoney->count(); ++i)
        if (i != 2) w.sbMoney->item(i)->setFlags(w.sbMoney->item(i)->flags() & ~Qt::ItemIsEnabled);
}

// Focuses the first tournament row and makes sure its information request runs, also when the
// row was focused already.
void Focus_First_Tourn(Tlobby_form1* f) {
    // If row 0 was current already, focusing it changes nothing and gives no signal, so the
    // handler is called directly. Two invalid indexes are equal too, so it also runs for an empty
    // list. The caller must have checked Window.
    const QModelIndex before = f->Window->ViewTournaments->currentIndex();
    lists::Focus_Tourn_Row(f, 0, true);
    if (f->Window->ViewTournaments->currentIndex() == before)
        f->ViewTournamentsFocusedRecordChanged();
}

void Log_Text(const QString& text) {
    // Lines are dropped while the log form does not exist, so callers need no test of their own.
    if (frmLogs) frmLogs->Add_Line(text);
}

}  // namespace

// Requests the list and sets the filter even without a window; the part after the Window test only
// chooses what the grid shows and focuses. The earlier Selected_Tourn is looked up first, and row
// 0 is taken if the new filter no longer shows it.
void Tlobby_form1::bGTTourClick() {
    lists::Ensure_Data(this);
    if (Window) Disable_Money(*Window);
    ShownList = 1;
    Session->Lists.Request_Tourn_List(false);
    const QString filter = Build_TournFilter();
    // A filter of nothing but blanks is turned into an empty string before it is set, so the row
    // filter does not have to interpret spaces.
    ViewTournamentsRows->Set_Filter(filter.trimmed().isEmpty() ? QString() : filter);
    ViewTournamentsRows->Set_Filtered(true);
    if (!Window) return;
    Window->cxGridLobby->setCurrentWidget(Window->ViewTournaments);
    Session->Lists.Set_Tourn_Info_Asked(true);
    Log_Text(QStringLiteral("--------->TPoker: Locating ") + Selected_Tourn);
    if (lists::Locate_Tourn(this, Selected_Tourn)) {
        Log_Text(QStringLiteral("--------->Located, Goto ") + Selected_Tourn);
    } else {
        Log_Text(QStringLiteral("--------->Not located, Goto first"));
        Session->Lists.Set_Tourn_Info_Asked(true);
        Focus_First_Tourn(this);
    }
}

// Works like bGTTourClick on the same grid and rows, but asks for the other list with true. When
// the earlier selection is gone, it focuses row 0 and sends the information request itself instead
// of leaving that to the focus handler.
void Tlobby_form1::bGTSitGoClick() {
    lists::Ensure_Data(this);
    if (Window) Disable_Money(*Window);
    ShownList = 2;
    Session->Lists.Request_Tourn_List(true);
    const QString filter = Build_SitGoFilter();
    ViewTournamentsRows->Set_Filter(filter.trimmed().isEmpty() ? QString() : filter);
    ViewTournamentsRows->Set_Filtered(true);
    if (!Window) return;
    Window->cxGridLobby->setCurrentWidget(Window->ViewTournaments);
    Log_Text(QStringLiteral("--------->TPoker: Locating ") + Selected_Tourn);
    if (lists::Locate_Tourn(this, Selected_Tourn)) {
        Log_Text(QStringLiteral("--------->Located, Goto ") + Selected_Tourn);
        return;
    }
    Log_Text(QStringLiteral("--------->Not located, Goto first"));
    lists::Focus_Tourn_Row(this, 0, false);
    // The selection is read back after the focus has moved, because the request below names this
    // id. For an id of 1234 the line sent is "TOURNINFO 1234".
    Selected_Tourn = lists::Current_Tourn_Id(this);
    Session->Lists.Set_Tourn_Info_Asked(true);
    // An empty list names no tournament: nothing is asked.
    if (Selected_Tourn.isEmpty()) return;
    lists::Send_Game(this, QStringLiteral("TOURNINFO ") + Selected_Tourn);
    Log_Line(QStringLiteral(" <- "), QStringLiteral("TOURNINFO ") + Selected_Tourn);
}

// Undoes Disable_Money and brings the ring grid to the front. It leaves the filter as it is; a
// changed filter is the work of bGTMoneyClick.
void Tlobby_form1::Show_RingGames() {
    if (!Window) return;
    Lobby_Window& w = *Window;
    {
        // Restoring the flags emits itemChanged for each row, which would run the filter handler.
        // Row 2 is skipped again, so the separator stays without flags and cannot be picked.
        const QSignalBlocker block(w.sbMoney);
        w.sbMoney->setEnabled(true);
        for (int i = 0; i < w.sbMoney->count(); ++i)
            if (i != 2)
                w.sbMoney->item(i)->setFlags(w.sbMoney->item(i)->flags() | Qt::ItemIsEnabled);
    }
    w.cxGridLobby->setCurrentWidget(w.ViewGames);
    Log_Text(QStringLiteral("--------->Poker: Locating ") + Selected_Table);
    // Selected_Table is looked up among the rows now shown. If it is not there the first row is
    // focused instead.
    if (lists::Locate_Ring(this, Selected_Table)) {
        Log_Text(QStringLiteral("--------->Located, Goto ") + Selected_Table);
    } else {
        lists::Focus_Ring_Row(this, 0);
        Log_Text(QStringLiteral("--------->Not located, Goto first"));
    }
}

void Tlobby_form1::Show_TableInfoTabs() {
    if (!Window) return;
    // The table tabs are made visible before the tournament tab is hidden, so there is a visible
    // tab to move to when tab 4 was current. Tab 5 is touched by neither of these two methods and
    // stays as it is.
    for (int i = 0; i < 4; ++i) Window->pcLobby->setTabVisible(i, true);
    Window->pcLobby->setTabVisible(4, false);
    Window->pcLobby->setCurrentIndex(0);
    // The tournament information is no longer on view, so its timer is stopped. The timer may not
    // have been created yet, hence the test.
    if (Timer_info_tournament) Timer_info_tournament->stop();
}

void Tlobby_form1::Show_TournInfoTab() {
    if (!Window) return;
    // The reverse order of Show_TableInfoTabs for the same reason: tab 4 is shown and made current
    // first, so hiding the other four does not make the tab bar choose a page on its own.
    Window->pcLobby->setTabVisible(4, true);
    Window->pcLobby->setCurrentIndex(4);
    for (int i = 0; i < 4; ++i) Window->pcLobby->setTabVisible(i, false);
}

// Appends the names without clearing the list, so it expects an empty one. Signals are blocked, so
// neither the new rows nor the tick on the first one runs the filter; the caller has to bring the
// grid up to date.
void Tlobby_form1::Load_GameTypes() {
    if (!Window || Game_Names.isEmpty()) return;
    const QSignalBlocker block(Window->sbTypeGames);
    // At most the first 20 names are used; with 25 names the last five get no row.
    for (qsizetype i = 0; i < Game_Names.size() && i < 20; ++i)
        Add_Check_Item(Window->sbTypeGames, Game_Names[i]);
    // The row exists, since an empty Game_Names has already returned above.
    Window->sbTypeGames->item(0)->setCheckState(Qt::Checked);
    Fit_Check_List(Window->sbTypeGames, kTypeGamesWidth);
}

void Tlobby_form1::Check_EmptyGameList() {
    // JvData itself is counted and not ViewGamesRows, which carries the filter, so a filter that
    // hides every table does not bring up the warning. A JvData that does not exist counts as
    // empty.
    if (Context().Free_Version || (JvData && JvData->rowCount() > 0)) return;
    if (!Window) return;
    if (!Window->Empty_List_Dialog) {
        auto* d = new QDialog(this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        d->setObjectName(QStringLiteral("EmptyGameList"));
        d->setWindowTitle(QStringLiteral("Warning"));
        d->setFixedSize(400, 120);
        d->setStyleSheet(QStringLiteral("QDialog { background: #23282c; }"));
        auto* label = new QLabel(GetLangText(QStringLiteral("SEmptyGameList")), d);
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral("color: white;"));
        // Sizes the label to its text before it is centred. A label 300 wide then starts at (400 -
        // 300) / 2 = 50.
        label->adjustSize();
        label->move((400 - label->width()) / 2, 20);
        auto* ok = new QPushButton(QStringLiteral("OK"), d);
        ok->setObjectName(QStringLiteral("btOK"));
        ok->setFixedWidth(80);
        ok->move((400 - 80) / 2, 60);
        ok->setStyleSheet(
            QStringLiteral("background: #48751b; color: white; border: none; padding: 4px;"));
        // deleteLater waits for the event loop, because the button sending this click is a child
        // of the dialog and must not be destroyed inside its own signal.
        connect(ok, &QPushButton::clicked, d, [d] {
            d->close();
            d->deleteLater();
        });
        // Releasing Enter closes it too.
        struct Enter_Hides : QObject {
            using QObject::QObject;
            // Only the release is caught, from the main Enter key or the one on the number pad.
            // The filter is installed on the dialog alone, so o is that dialog and the cast holds.
            // Hiding does not delete it, so a later call can show it again.
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::KeyRelease &&
                    (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return ||
                     static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter)) {
                    static_cast<QWidget*>(o)->hide();
                    return true;
                }
                return false;
            }
        };
        d->installEventFilter(new Enter_Hides(d));
        // 200 and 60 are half of the fixed size of 400 by 120, which centres the dialog on the
        // lobby's screen. Without a screen its position is left to the system.
        if (QScreen* s = screen()) d->move(s->geometry().center() - QPoint(200, 60));
        Window->Empty_List_Dialog = d;
    }
    // show returns at once, so the lobby keeps running and receiving lists while the warning is
    // open.
    Window->Empty_List_Dialog->show();
}

// Reached from Layout_Watch when the grid area changes size and from cxSplitter2Moved. Both grids
// are fitted to the shared container, so the one behind is already right when the tab changes.
void Tlobby_form1::FormResize() {
    if (!Window) return;
    Fit_Lobby_Columns(Window->ViewGames, Window->cxGridLobby, QString());
    Fit_Lobby_Columns(Window->ViewTournaments, Window->cxGridLobby, QString());
}

void Tlobby_form1::cxSplitter2Moved() {
    FormResize();
}

void Tlobby_form1::Minimize_Lobby() {
    if (!isMinimized()) showMinimized();
}

// Fixes the label's height from an estimate of how many lines its text needs at its present width.
// Call it after the text and width are set, and again when either changes.
void Tlobby_form1::Fit_LabelHeight(QLabel* label, bool extraLine, int margin) {
    if (!label) return;
    label->setContentsMargins(label->contentsMargins().left(), margin,
                              label->contentsMargins().right(), margin);
    // The mask keeps the horizontal alignment the label already had and replaces just the vertical
    // part.
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(label->text());
    const int textHeight = fm.height();
    int lines = 1;
    // Text of 250 in a label 100 wide gives 2.5, rounded up to 3 lines; whole-number division
    // would give 2. A width of 0, before layout, is excluded from the division and counts as one
    // line.
    if (label->width() > 0 && label->width() < textWidth)
        lines = int(std::ceil(double(textWidth) / label->width()));
    // The extra line leaves room for breaks between words, which can need more lines than the
    // plain ratio says. With a line height of 14, 3 lines and one extra give 56; a margin of 3
    // above and below makes 62.
    const int height = textHeight * (extraLine ? lines + 1 : lines);
    label->setFixedHeight(margin + height + margin);
}
