// The table window's chat, message bar, timers, notes and profile controls: their creation,
// their part of the show and the close, and the seats' mouse handlers on the canvas.
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "client/table/table_lobby.h"
#include "client/services/lang_texts.h"
#include "client/table/profile_panel.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"

namespace {

// Runs an action when its widget takes the focus (the chat edit's placeholder).
class TFocus_Filter : public QObject {
public:
    // The parent given here owns the filter through QObject, so nobody deletes it by hand. The
    // action must not be empty, because calling an empty std::function throws.
    TFocus_Filter(QObject* parent, std::function<void()> onFocus)
        : QObject(parent), onFocus(std::move(onFocus)) {}
    // The action runs before the watched widget handles the event. The base class then returns
    // false, so the focus event still reaches the widget and the caret appears as usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) onFocus();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> onFocus;
};

// Hands back a stopped, repeating timer that the parent owns; the interval is in milliseconds.
// Callers that want a single shot must set that themselves.
QTimer* Make_Timer(QObject* parent, const char* name, int interval) {
    auto* t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(interval);
    return t;
}

// Plain text is forced because a QLabel otherwise detects markup by itself: a name such as
// "<b>Max</b>" would be drawn bold instead of as typed.
QLabel* Plain_Label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

// Panel_bottom and PanelMesa must exist before this runs, as they become parents here. It must in
// turn run before Social_Show, Social_Close and Sync_Timers, which use these pointers without a
// null check. Every timer is created stopped.
void TfrmTable::Create_Social_Controls() {
    // Chat under the table.
    ViewChat = new TChat_Rows(this);
    cxGridChat = new QTableView(Panel_bottom);
    cxGridChat->setObjectName(QStringLiteral("cxGridChat"));
    // The model has to be set before the column calls below: without one the header has no
    // sections, and hiding or sizing a column is ignored.
    cxGridChat->setModel(ViewChat);
    cxGridChat->setColumnHidden(4, true);
    // Four columns do not fit the panel's chat: the dealer and play columns stay in the model
    // and the history window; here the name and the text, the dealer's rows in their colour.
    cxGridChat->setColumnHidden(0, true);
    cxGridChat->setColumnHidden(2, true);
    // Column 3 is the last visible one and takes what column 1 leaves: of the 256 pixels, 78 go to
    // the name and about 178, less frame and scroll bar, to the text. The width of 200 set below
    // therefore does not decide what is seen.
    cxGridChat->horizontalHeader()->setStretchLastSection(true);
    cxGridChat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cxGridChat->setWordWrap(true);
    cxGridChat->setTextElideMode(Qt::ElideNone);
    cxGridChat->setShowGrid(false);
    cxGridChat->horizontalHeader()->hide();
    cxGridChat->verticalHeader()->hide();
    cxGridChat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridChat->setSelectionMode(QAbstractItemView::NoSelection);
    cxGridChat->setColumnWidth(0, 40);
    cxGridChat->setColumnWidth(1, 78);
    cxGridChat->setColumnWidth(2, 48);
    cxGridChat->setColumnWidth(3, 200);
    // Five rows of 17 pixels make 85, which fits the height of 88 given below with 3 pixels left
    // for the frame.
    cxGridChat->verticalHeader()->setDefaultSectionSize(17);
    // Between the option boxes on the left and the action buttons on the right: five rows.
    cxGridChat->setGeometry(176, 38, 256, 88);
    Edit_chat_new = new QLineEdit(Panel_bottom);
    Edit_chat_new->setObjectName(QStringLiteral("Edit_chat_new"));
    Edit_chat_new->setGeometry(176, 130, 190, 24);
    Send_button = new QPushButton(QStringLiteral("Send"), Panel_bottom);
    Send_button->setObjectName(QStringLiteral("Send_button"));
    Send_button->setGeometry(370, 130, 62, 24);
    Timer_chat = Make_Timer(this, "Timer_chat", 2000);
    connect(Send_button, &QPushButton::clicked, this, &TfrmTable::Send_ButtonClick);
    connect(Timer_chat, &QTimer::timeout, this, &TfrmTable::Timer_chatTimer);
    // Return uses the same slot as the button, but only while Timer_chat is idle. A Return pressed
    // while it runs is dropped, not queued, and the edit keeps its text.
    connect(Edit_chat_new, &QLineEdit::returnPressed, this, [this] {
        if (!Timer_chat->isActive()) Send_ButtonClick();
    });
    // The placeholder is real text in the edit, so taking the focus has to be noticed; QLineEdit
    // has no signal for that, hence the filter.
    Edit_chat_new->installEventFilter(new TFocus_Filter(this, [this] { Edit_chat_newEnter(); }));

    // The message bar at the top.
    PanelMsgTable = new QWidget(this);
    PanelMsgTable->setObjectName(QStringLiteral("PanelMsgTable"));
    // A plain child widget does not paint its own background; without this the colour that
    // Display_MsgTable puts in the palette would not show.
    PanelMsgTable->setAutoFillBackground(true);
    PanelMsgTable->hide();
    ImageMsgTable = new QLabel(PanelMsgTable);
    ImageMsgTable->setObjectName(QStringLiteral("ImageMsgTable"));
    ImageMsgTable->setScaledContents(true);
    LabelMsgTable = Plain_Label(PanelMsgTable, "LabelMsgTable");
    LabelMsgTable->setAlignment(Qt::AlignCenter);
    LabelMsgTable->setWordWrap(true);
    // This bold font is used again for the profile's name label further down. Display_MsgTable
    // measures its text with the label's font, so a change here also changes the bar's line count.
    QFont bold = LabelMsgTable->font();
    bold.setBold(true);
    LabelMsgTable->setFont(bold);
    BtnCloseTableMsg = new QPushButton(QStringLiteral("X"), PanelMsgTable);
    BtnCloseTableMsg->setObjectName(QStringLiteral("BtnCloseTableMsg"));
    // The interval must stay one second because MsgTable_Seconds is counted down once per tick.
    // The bar hides when the count falls below zero, so a value of 3 hides it on the fourth tick.
    TimerMsgTable = Make_Timer(this, "TimerMsgTable", 1000);
    connect(BtnCloseTableMsg, &QPushButton::clicked, this, &TfrmTable::Hide_MsgTable);
    connect(TimerMsgTable, &QTimer::timeout, this, &TfrmTable::TimerMsgTableTimer);

    // The table's own timers.
    WalkerTimer = Make_Timer(this, "WalkerTimer", 200);
    // 1800000 ms are 30 minutes without a restart. The timer repeats, so Timer_outTimer stops it
    // before it closes the window.
    Timer_out = Make_Timer(this, "Timer_out", 1800000);
    Timer_Expire = Make_Timer(this, "Timer_Expire", 1000);
    Timer_NoGame = Make_Timer(this, "Timer_NoGame", 10000);
    TimerLefTime = Make_Timer(this, "TimerLefTime", 500);
    connect(WalkerTimer, &QTimer::timeout, this, &TfrmTable::WalkerTimerTimer);
    connect(Timer_out, &QTimer::timeout, this, &TfrmTable::Timer_outTimer);
    connect(Timer_Expire, &QTimer::timeout, this, &TfrmTable::Timer_ExpireTimer);
    connect(Timer_NoGame, &QTimer::timeout, this, &TfrmTable::Timer_NoGameTimer);
    connect(TimerLefTime, &QTimer::timeout, this, &TfrmTable::TimerLefTimeTimer);
    // Starts hidden; Sync_Timers shows or hides it from the game state, and Timer_ExpireTimer
    // writes its text.
    Label_Expire2 = Plain_Label(PanelMesa, "Label_Expire2");
    Label_Expire2->setGeometry(250, 44, 120, 18);
    Label_Expire2->hide();

    // The profile panel.
    spSkinPanelProfile = new QWidget(this);
    spSkinPanelProfile->setObjectName(QStringLiteral("spSkinPanelProfile"));
    spSkinPanelProfile->resize(202, 109);
    spSkinPanelProfile->setCursor(Qt::PointingHandCursor);
    spSkinPanelProfile->setAutoFillBackground(true);
    // The palette is copied, changed and set back. Child labels inherit it, which is how their
    // text becomes white without a colour of their own.
    QPalette dark = spSkinPanelProfile->palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    spSkinPanelProfile->setPalette(dark);
    spSkinPanelProfile->hide();
    LbPlayerProfile = Plain_Label(spSkinPanelProfile, "LbPlayerProfile");
    LbPlayerProfile->setFont(bold);
    LbPlayerProfile->setGeometry(60, 6, 136, 18);
    ImageRankProfile = Plain_Label(spSkinPanelProfile, "ImageRankProfile");
    ImageRankProfile->setScaledContents(true);
    ImageRankProfile->setGeometry(170, 28, 26, 26);
    spSkinPnlImageAvatarProfile = new QWidget(spSkinPanelProfile);
    spSkinPnlImageAvatarProfile->setObjectName(QStringLiteral("spSkinPnlImageAvatarProfile"));
    spSkinPnlImageAvatarProfile->setGeometry(6, 6, 48, 48);
    ImageAvatarProfile = Plain_Label(spSkinPnlImageAvatarProfile, "ImageAvatarProfile");
    ImageAvatarProfile->setScaledContents(true);
    ImageAvatarProfile->setGeometry(0, 0, 48, 48);
    GaugeStarsProfile = new QProgressBar(spSkinPanelProfile);
    GaugeStarsProfile->setObjectName(QStringLiteral("GaugeStarsProfile"));
    GaugeStarsProfile->setTextVisible(false);
    GaugeStarsProfile->setStyleSheet(QStringLiteral(
        "QProgressBar{background:transparent;border:0}QProgressBar::chunk{background:yellow}"));
    GaugeStarsProfile->setGeometry(60, 28, 100, 18);
    ImgStars = Plain_Label(spSkinPanelProfile, "ImgStars");
    LbPointsProfile = Plain_Label(spSkinPanelProfile, "LbPointsProfile");
    LbPointsProfile->setGeometry(60, 56, 136, 18);
    GaugeRankProfile = new QProgressBar(spSkinPanelProfile);
    GaugeRankProfile->setObjectName(QStringLiteral("GaugeRankProfile"));
    GaugeRankProfile->setTextVisible(false);
    GaugeRankProfile->setStyleSheet(QStringLiteral("QProgressBar::chunk{background:lime}"));
    GaugeRankProfile->setGeometry(6, 84, 190, 12);
    // By now the panel and its children exist, while TimerUserProfile is only made on the next
    // line.
    Watch_Profile_Panel();
    TimerUserProfile = Make_Timer(this, "TimerUserProfile", 5000);
    // Unlike the other timers here this one fires once per start, five seconds later; starting it
    // again while it runs begins the five seconds anew.
    TimerUserProfile->setSingleShot(true);
    connect(TimerUserProfile, &QTimer::timeout, this, &TfrmTable::TimerUserProfileTimer);

    // Without tracking, Qt reports mouse moves only while a button is held, and the hover handling
    // in Seat_MouseMove would miss a plain pass over a rank picture.
    PanelMesa->setMouseTracking(true);
}

void TfrmTable::Social_Show() {
    // The prompt is kept in a member because it is written into the edit as ordinary text, so
    // other code can tell it from a typed message only by comparing.
    Chat_Placeholder = Lang_Text(QStringLiteral("SMessageTypetoChat")).trimmed();
    // Only an empty edit gets the prompt; a message begun before the window was shown again stays.
    if (Edit_chat_new->text().isEmpty()) Edit_chat_new->setText(Chat_Placeholder);
    WalkerTimer->start();
    // Outside tournaments there is no blind clock. Timer and flag are cleared together, since a
    // flag left on would make the next Sync_Timers start the timer again.
    if (game_.Tourn_Index < 0 && game_.Table_Mode != u"Tournament") {
        TimerLefTime->stop();
        game_.Timer_LefTime_On = false;
    }
    if (TTable_Lobby* lobby = Table_Lobby()) lobby->Start_Turn_Pointer();
}

// Stops the timers and then clears the four flags that Sync_Timers follows; with a flag still set,
// a later sync would revive its timer in a closed window. WalkerTimer has no flag and is started
// again by Social_Show.
void TfrmTable::Social_Close() {
    for (QTimer* t : {WalkerTimer, Timer_out, Timer_Expire, Timer_NoGame, TimerLefTime,
                      TimerMsgTable, TimerUserProfile, Timer_chat})
        t->stop();
    game_.Timer_out_On = game_.Timer_NoGame_On = game_.Timer_Expire_On = game_.Timer_LefTime_On =
        false;
}

void TfrmTable::Sync_Timers() {
    // The state says which of the window's timers run; a running one is not restarted.
    auto follow = [](QTimer* t, bool on) {
        // Starting an active QTimer resets its interval. If each sync did that, a sync every
        // minute would keep the 30 minutes of Timer_out from ever running out.
        if (on && !t->isActive()) t->start();
        if (!on && t->isActive()) t->stop();
    };
    follow(Timer_out, game_.Timer_out_On);
    follow(Timer_NoGame, game_.Timer_NoGame_On);
    follow(Timer_Expire, game_.Timer_Expire_On);
    follow(TimerLefTime, game_.Timer_LefTime_On);
    Label_Expire2->setVisible(game_.Label_Expire2_Visible);
}

// ---------------------------------------------------------------- the seats' mouse handlers

namespace {

// The seat whose painted item holds the point, or -1.
template <class Pick>
int Seat_At(const TfrmTable& t, QPoint pos, Pick pick) {
    // Seats are tried in ascending order, so where two items overlap the lower seat number wins.
    for (int seat = 0; seat < kChairs; ++seat) {
        const TSeat_Items items = Seat_Items(t.Game().Points, seat);
        // The pick returns an empty QRect for an item that is not painted. An empty rectangle
        // contains no point, so hidden items cannot be hit.
        if (pick(items, t.Game().Player(seat)).contains(pos)) return seat;
    }
    return -1;
}

}  // namespace

// Takes a position in canvas coordinates and tries avatar, plate and turn frame in that order; the
// first hit decides. Turn_Seat is range-checked before it is used as a seat index, since it may
// hold no valid seat.
void TfrmTable::Seat_MouseUp(QPoint pos, Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    for (int k = 0; k < kChairs; ++k)
        if (game_.Player(k).Avatar_Visible && Seat_Items(game_.Points, k).Avatar.contains(pos)) {
            // The popup needs screen coordinates, hence the mapping from the canvas. The return
            // keeps a click on an avatar that overlaps a plate from opening the notes too.
            Avatar_Popup(k, PanelMesa->mapToGlobal(pos));
            return;
        }
    // Plate, name and balance (Imageback, Labelplayer, Labelbalance): the notes of the seat.
    int seat = Seat_At(*this, pos, [](const TSeat_Items& i, const TPlayer& p) {
        return p.Back_Visible || p.Name_Visible || p.Balance_Visible ? i.Plate : QRect();
    });
    // The turn frame (Shape1) passes its mouse-up to the name of the seat that has the turn.
    if (seat < 0 && game_.Turn_Frame_Visible && game_.Turn_Seat >= 0 && game_.Turn_Seat < kChairs &&
        Seat_Items(game_.Points, game_.Turn_Seat).Turn_Frame.contains(pos))
        seat = game_.Turn_Seat;
    if (seat >= 0) ShowNotes(seat);
}

// Only a visible note picture reacts, and the mouse button is not looked at.
void TfrmTable::Seat_DoubleClick(QPoint pos) {
    const int seat = Seat_At(*this, pos, [](const TSeat_Items& i, const TPlayer& p) {
        return p.Note_Visible ? i.Note : QRect();
    });
    if (seat >= 0) ShowNotes(seat);
}

// Turns a stream of positions into paired enter and leave calls, with Hovered_Rank as the memory
// and -1 for no seat. Going from seat 2 straight to seat 5 gives leave 2, then enter 5; moves
// within one picture give nothing.
void TfrmTable::Seat_MouseMove(QPoint pos) {
    const int seat = Seat_At(*this, pos, [](const TSeat_Items& i, const TPlayer& p) {
        return p.Rank_Visible ? Rank_Rect(i.Avatar, p.Rank_Large) : QRect();
    });
    if (seat == Hovered_Rank) return;
    if (Hovered_Rank >= 0) Image12MouseLeave(Hovered_Rank);
    Hovered_Rank = seat;
    if (seat >= 0) Image12MouseEnter(seat);
}

// The note is asked before the plate, so the player's own note text wins where both lie under the
// pointer. An empty string means no tip.
QString TfrmTable::Seat_ToolTip(QPoint pos) const {
    const int note = Seat_At(*this, pos, [](const TSeat_Items& i, const TPlayer& p) {
        return p.Note_Visible ? i.Note : QRect();
    });
    if (note >= 0) return game_.Player(note).Note_Hint;
    const int seat = Seat_At(*this, pos, [](const TSeat_Items& i, const TPlayer& p) {
        return p.Back_Visible || p.Name_Visible ? i.Plate : QRect();
    });
    if (seat >= 0) return QStringLiteral("Right Click here to open the notes window");
    return QString();
}
