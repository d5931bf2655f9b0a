// The table window's player controls: the action buttons, the slider and the bet edit, the
// option and pre-play boxes, the seat join buttons and the window's small commands. The
// numbers and flags live in the table state; these widgets mirror it and hand it their clicks.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include "client/dialogs/game_options_form.h"
#include "client/services/config.h"
#include "client/services/lang_texts.h"
#include "client/services/lobby_link.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/services/money.h"
#include "client/services/player_identity.h"
#include "client/services/shared_routines.h"
#include "client/table/history_form.h"
#include "client/table/msg_table.h"
#include "client/table/notes_form.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_lobby.h"
#include "client/table/table_tourn_link.h"
#include "client/table/window_history_form.h"
#include "platform/window_place.h"
#include "common/format_text.h"

// Empty: the live-chat page of the support host.
QString TfrmTable::Live_Chat_Prefix;
// One value shared by every table window; Support_Link puts it, percent-encoded, into the site
// parameter of the live-chat address.
QString TfrmTable::Live_Chat_Account = QStringLiteral("100200");

namespace {

// Whole chips only on a tournament table: "," and "." never reach the bet edit.
class TWhole_Chips_Filter : public QObject {
public:
    // The window is passed twice: as the QObject parent, so the filter is deleted with it, and as
    // a typed pointer for reading the game's mode.
    TWhole_Chips_Filter(TfrmTable* table) : QObject(table), table(table) {}
    // The mode is read at each key press, so a table whose mode is set after its controls were
    // built is still handled. Returning true stops the key before the edit sees it: typing "1,5"
    // on a tournament table leaves "15". Other keys go on as usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && table->Game().Table_Mode == u"Tournament") {
            // The typed text is compared, not the key code, so the main keyboard and the number
            // pad are treated alike.
            const QString text = static_cast<QKeyEvent*>(e)->text();
            if (text == u"," || text == u".") return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TfrmTable* table;
};

// Whether the mouse button is down on the slider, and whether that press moved a page yet.
class TGroove_Press_Filter : public QObject {
public:
    using QObject::QObject;
    // The state is kept as dynamic properties on the slider itself, where the actionTriggered
    // handler reads it. A filter runs before the widget handles the event, so Pressed is already
    // set when the slider raises its first action for that press. The event is passed on, never
    // swallowed.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            watched->setProperty("Pressed", true);
            // Each press starts with its one page still to spend; the actionTriggered handler sets
            // this once the page has been moved.
            watched->setProperty("Paged", false);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            watched->setProperty("Pressed", false);
        }
        return QObject::eventFilter(watched, e);
    }
};

// Buttons start hidden, so none shows before the state asks for it; a caller that wants a
// permanent button calls show() itself. The object name matters: Set_Captions finds the control by
// it.
QPushButton* Command_Button(QWidget* parent, const char* name, const QRect& rect) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(rect);
    b->hide();
    return b;
}

// Unlike Command_Button, this does not hide the box: it appears with its parent until
// Mirror_Actions sets its visibility. The caption given here is a first text that a language text
// can replace.
QCheckBox* Box(QWidget* parent, const char* name, const QString& caption, const QRect& rect) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(rect);
    return b;
}

}  // namespace

// Builds the controls, connects their clicks to the table state or to the window's own handlers,
// and leaves what they show to Mirror_Actions. The lower panel and the join buttons must exist
// before this runs.
void TfrmTable::Create_Player_Controls() {
    First_Ante_Hint = true;
    QWidget* p = Panel_bottom;
    // Action buttons on the right of the lower panel.
    Button7 = Command_Button(p, "Button7", QRect(440, 112, 112, 40));
    Button3 = Command_Button(p, "Button3", QRect(560, 112, 112, 40));
    // Same rectangle as Button3: the two are alternatives for one place, and the state's Visible
    // flags decide which is seen.
    Button9 = Command_Button(p, "Button9", QRect(560, 112, 112, 40));
    Button2 = Command_Button(p, "Button2", QRect(680, 112, 112, 40));
    Button4 = Command_Button(p, "Button4", QRect(680, 68, 112, 40));
    spSkinBtnAllIn = Command_Button(p, "spSkinBtnAllIn", QRect(680, 40, 112, 24));
    // Where the fold button is: the actions are hidden while the player is taken out.
    Button10 = Command_Button(p, "Button10", QRect(440, 112, 112, 40));
    Button10->setText(Lang_Text(QStringLiteral("table_button_im_back")));
    TrackBar1 = new QSlider(Qt::Horizontal, p);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setGeometry(440, 80, 232, 24);
    TrackBar1->hide();
    Edit_bet = new QLineEdit(p);
    Edit_bet->setObjectName(QStringLiteral("Edit_bet"));
    Edit_bet->setGeometry(440, 44, 90, 24);
    Edit_bet->installEventFilter(new TWhole_Chips_Filter(this));
    Edit_bet->hide();
    Label_Min_bet = new QLabel(p);
    Label_Min_bet->setObjectName(QStringLiteral("Label_Min_bet"));
    // Plain text keeps the label from reading any part of its text as markup.
    Label_Min_bet->setTextFormat(Qt::PlainText);
    Label_Min_bet->setGeometry(540, 48, 100, 18);
    Label_Min_bet->hide();

    connect(Button7, &QPushButton::clicked, this, [this] { game_.Button7Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { game_.Button3Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { game_.Button9Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { game_.Button2Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { game_.Button4Click(); });
    connect(spSkinBtnAllIn, &QPushButton::clicked, this, [this] { game_.spSkinBtnAllInClick(); });
    connect(Button10, &QPushButton::clicked, this, [this] { game_.Button10Click(); });
    // The mirror sets the slider with its signals blocked: a change here is the player's.
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) {
        // Syncing_Actions is true only while Mirror_Actions runs, a second guard beside the
        // blocked signals against reporting the mirror's own value as a player's move.
        if (!Syncing_Actions) game_.TrackBar1Change(v);
    });
    // A press on the groove moves one page, however long the button is held: the toolkit's
    // repeat would run the handle on to the pointer. A drag of the handle is left alone.
    TrackBar1->installEventFilter(new TGroove_Press_Filter(TrackBar1));
    // This signal comes after the slider position has moved but before the value follows it, so
    // the handler can still take the move back. Keyboard steps come with no button down, leave at
    // the Pressed test and repeat freely.
    connect(TrackBar1, &QSlider::actionTriggered, this, [this](int action) {
        if (TrackBar1->isSliderDown() || action == QAbstractSlider::SliderNoAction ||
            !TrackBar1->property("Pressed").toBool())
            return;
        const bool page = action == QAbstractSlider::SliderPageStepAdd ||
                          action == QAbstractSlider::SliderPageStepSub;
        // The first page of a press goes through. With the value at 100 and a page step of 10, it
        // brings 110; the next repeat moves the position to 120, finds Paged set and falls through
        // to the line that puts it back to 110.
        if (page && !TrackBar1->property("Paged").toBool()) {
            TrackBar1->setProperty("Paged", true);
            return;
        }
        TrackBar1->setSliderPosition(TrackBar1->value());  // not yet applied: undone
    });
    // Once the handle is let go, it shows the amount again whatever came meanwhile.
    connect(TrackBar1, &QSlider::sliderReleased, this, [this] { Actions_Changed(); });
    // textEdited reports only the player's typing, not setText, so Mirror_Actions can write the
    // edit without its text coming back as a new bet.
    connect(Edit_bet, &QLineEdit::textEdited, this,
            [this](const QString& t) { game_.Edit_betChange(t); });

    // Option boxes on the left.
    CheckSitOut = Box(p, "CheckSitOut", QStringLiteral("Deal Me Out"), QRect(8, 38, 164, 19));
    chkAutoAnte = Box(p, "chkAutoAnte", QStringLiteral("Auto Ante"), QRect(8, 56, 164, 19));
    chkWaitbb = Box(p, "chkWaitbb", QStringLiteral("Wait big blind"), QRect(8, 74, 164, 19));
    chkAutoFold = Box(p, "chkAutoFold", QStringLiteral("Take Out"), QRect(8, 92, 164, 19));
    // Each box is paired with a pointer to the flag it stands for, so one loop wires them all and
    // Set_Option_Box learns which flag to change.
    const std::pair<QCheckBox*, bool TOption_Boxes::*> options[] = {
        {CheckSitOut, &TOption_Boxes::Sit_Out},
        {chkAutoAnte, &TOption_Boxes::Auto_Ante},
        {chkWaitbb, &TOption_Boxes::Wait_BB},
        {chkAutoFold, &TOption_Boxes::Auto_Fold}};
    // clicked is used rather than toggled because setChecked does not emit it: only the player's
    // own click reaches the state.
    for (const auto& [box, field] : options)
        connect(box, &QCheckBox::clicked, this,
                [this, field = field](bool on) { game_.Set_Option_Box(field, on); });

    // The pre-play boxes, two columns over the action buttons' place.
    Panel_PrePlayButtons = new QWidget(p);
    Panel_PrePlayButtons->setObjectName(QStringLiteral("Panel_PrePlayButtons"));
    Panel_PrePlayButtons->setGeometry(440, 40, 352, 112);
    Panel_PrePlayButtons->hide();
    // Names and captions are indexed by tag. Slot 0 stays null because the tags, and the grid
    // arithmetic below, count from 1.
    const char* names[7] = {nullptr,  "cbCheckFold", "cbCheckCall", "cbBetRaise",
                            "cbFold", "cbCallAny",   "cbRaiseAny"};
    const char* captions[7] = {nullptr, "Check / Fold", "Check / Call", "Bet / Raise",
                               "Fold",  "Call Any",     "Raise Any"};
    for (int tag = kCheckFold; tag <= kRaiseAny; ++tag) {
        // Tags fill the first column downwards, then the second. Tag 5 gives column 4 / 3 = 1 and
        // row 4 % 3 = 1, so its box stands at x = 8 + 176 = 184 and y = 8 + 34 = 42.
        const int column = (tag - 1) / 3, row = (tag - 1) % 3;
        QCheckBox* box = Box(Panel_PrePlayButtons, names[tag], QLatin1String(captions[tag]),
                             QRect(8 + column * 176, 8 + row * 34, 168, 28));
        box->setProperty("Tag", tag);
        // Kept under its tag, the same index the state's PrePlay.Box uses, so Mirror_Actions and
        // Set_Captions can pair widget and state directly.
        PrePlay_Box_Controls[size_t(tag)] = box;
        connect(box, &QCheckBox::clicked, this,
                [this, tag](bool on) { game_.Set_PrePlay_Box(tag, on); });
    }

    // Commands of the toolbar and the menu.
    // Shown by an accepted buy-in: a watcher has the waiting-list button at this place.
    Rebuy_button1 = Command_Button(p, "Rebuy_button1", QRect(264, 8, 120, 26));
    connect(Rebuy_button1, &QPushButton::clicked, this, &TfrmTable::Rebuy_buttonClick);
    Rebuy_button = new QAction(this);
    Rebuy_button->setObjectName(QStringLiteral("Rebuy_button"));
    Rebuy_button->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    connect(Rebuy_button, &QAction::triggered, this, &TfrmTable::Rebuy_buttonClick);
    Options_button = new QAction(this);
    Options_button->setObjectName(QStringLiteral("Options_button"));
    connect(Options_button, &QAction::triggered, this, &TfrmTable::Options_ButtonClick);
    Support1 = new QAction(this);
    Support1->setObjectName(QStringLiteral("Support1"));
    connect(Support1, &QAction::triggered, this, &TfrmTable::Support_ButtonClick);
    HandHistory = new QAction(this);
    HandHistory->setObjectName(QStringLiteral("HandHistory"));
    connect(HandHistory, &QAction::triggered, this, &TfrmTable::Instanthandhistory1Click);
    // A second action for the same command as HandHistory; both end in the same handler.
    Instanthandhistory1 = new QAction(this);
    Instanthandhistory1->setObjectName(QStringLiteral("Instanthandhistory1"));
    connect(Instanthandhistory1, &QAction::triggered, this, &TfrmTable::Instanthandhistory1Click);
    // An action's shortcut works only once the action is added to a widget, so without this Ctrl+R
    // would do nothing.
    addActions({Rebuy_button, Options_button, Support1, HandHistory, Instanthandhistory1});
    // The toolbar's Options button beside the support button.
    Options_button1 = Command_Button(p, "Options_button1", QRect(440, 8, 88, 26));
    Options_button1->show();
    connect(Options_button1, &QPushButton::clicked, this, &TfrmTable::Options_ButtonClick);
    Support_button = Command_Button(p, "Support_button", QRect(392, 8, 40, 26));
    Support_button->setText(QStringLiteral("?"));
    Support_button->show();
    connect(Support_button, &QPushButton::clicked, this, &TfrmTable::Support_ButtonClick);
    btnHH = Command_Button(p, "btnHH", QRect(8, 114, 26, 22));
    btnHH->setText(QStringLiteral("H"));
    btnHH->show();
    connect(btnHH, &QPushButton::clicked, this, &TfrmTable::Instanthandhistory1Click);
    lHandHistory = Command_Button(p, "lHandHistory", QRect(38, 114, 134, 22));
    lHandHistory->setFlat(true);
    lHandHistory->setText(QStringLiteral("Instant hand history"));
    lHandHistory->show();
    connect(lHandHistory, &QPushButton::clicked, this, &TfrmTable::ShowDetailedHistory_Chat);
    spSkinButtonLastHand = Command_Button(p, "spSkinButtonLastHand", QRect(8, 138, 90, 20));
    spSkinButtonLastHand->show();
    connect(spSkinButtonLastHand, &QPushButton::clicked, this,
            &TfrmTable::spSkinButtonLastHandClick);
    // Not shown here, unlike the buttons before it; its click brings up the tournament window and
    // does nothing on a table that has none.
    spSkinSpeedButton3 = Command_Button(p, "spSkinSpeedButton3", QRect(8, 8, 120, 26));
    connect(spSkinSpeedButton3, &QPushButton::clicked, this, &TfrmTable::spSkinSpeedButton3Click);

    // The join buttons were made earlier and are only enabled and wired here. The index is
    // captured by value, so each click carries its own seat number.
    for (int i = 0; i < kSeats; ++i) {
        Join_Buttons[i]->setEnabled(true);
        connect(Join_Buttons[i], &QPushButton::clicked, this, [this, i] { Join800Click(i); });
    }
    // Comes last, when the widgets that mirror the action state have all been made.
    game_.Set_Actions_invisible();
}

// ---------------------------------------------------------------- the mirror

void TfrmTable::Actions_Changed() {
    // Only marks the actions as changed. The widgets are written later together with the other
    // controls, so many changes from one run of lines cost one refresh.
    Update_Controls(Update_Actions);
}

// Copies one way, from the state to the widgets, and rewrites them in full on each call. A box the
// player clicked therefore goes back to its old look if the state did not take the change.
void TfrmTable::Mirror_Actions() {
    if (!Button7) return;  // still being built
    Syncing_Actions = true;
    auto apply = [](QPushButton* b, const TAction_Button& s) {
        b->setText(s.Caption);
        b->setVisible(s.Visible);
    };
    apply(Button7, game_.Actions.Button7);
    apply(Button3, game_.Actions.Button3);
    apply(Button9, game_.Actions.Button9);
    apply(Button2, game_.Actions.Button2);
    apply(Button4, game_.Actions.Button4);
    apply(spSkinBtnAllIn, game_.Actions.AllIn);
    Button10->setVisible(game_.Actions.Button10_Visible);
    {
        // setRange can clamp the old value and setValue changes it; with signals on, either would
        // look like the player moving the slider.
        const QSignalBlocker block(TrackBar1);
        // The handle the player holds is his: its range and place wait for its release.
        if (!TrackBar1->isSliderDown()) {
            TrackBar1->setSingleStep(1);
            // The range goes before the value, because setValue clamps to the range in force:
            // moving from 0..50 to 100..400, a value of 150 set first would be cut to 50. A
            // maximum below the minimum collapses the range, so 40 and 25 give 40..40.
            TrackBar1->setRange(game_.Actions.Slider_Min,
                                std::max(game_.Actions.Slider_Min, game_.Actions.Slider_Max));
            TrackBar1->setValue(game_.Actions.Slider_Pos);
        }
        // Outside the held-handle test on purpose: the slider can be hidden even while the player
        // is dragging it.
        TrackBar1->setVisible(game_.Actions.Slider_Visible);
    }
    // An equal text is left alone, since setText moves the cursor to the end and drops the
    // selection, which would disturb a player who is typing.
    if (Edit_bet->text() != game_.Actions.Edit_Text) Edit_bet->setText(game_.Actions.Edit_Text);
    Edit_bet->setVisible(game_.Actions.Edit_Visible);
    Label_Min_bet->setText(game_.Actions.Min_Text);
    Label_Min_bet->setVisible(game_.Actions.Min_Visible);
    const std::pair<QCheckBox*, bool> boxes[] = {{CheckSitOut, game_.Option_Boxes.Sit_Out},
                                                 {chkAutoAnte, game_.Option_Boxes.Auto_Ante},
                                                 {chkWaitbb, game_.Option_Boxes.Wait_BB},
                                                 {chkAutoFold, game_.Option_Boxes.Auto_Fold}};
    for (const auto& [box, on] : boxes) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    CheckSitOut->setEnabled(game_.Option_Boxes.Sit_Out_Enabled);
    chkAutoAnte->setEnabled(game_.Option_Boxes.Auto_Ante_Enabled);
    CheckSitOut->setVisible(game_.Option_Boxes.Sit_Out_Visible);
    chkAutoAnte->setVisible(game_.Option_Boxes.Auto_Ante_Visible);
    chkWaitbb->setVisible(game_.Option_Boxes.Wait_BB_Visible);
    chkAutoFold->setVisible(game_.Option_Boxes.Auto_Fold_Visible);
    for (int tag = kCheckFold; tag <= kRaiseAny; ++tag) {
        QCheckBox* box = PrePlay_Box_Controls[size_t(tag)];
        const TPrePlay_Box& s = game_.PrePlay.Box[size_t(tag)];
        const QSignalBlocker block(box);
        box->setChecked(s.Checked);
        box->setEnabled(s.Enabled);
        box->setVisible(s.Visible);
        // The caption key belongs to the state and may change with it, so the text is looked up
        // again at each refresh.
        box->setText(Lang_Text(s.Caption_Key));
    }
    Panel_PrePlayButtons->setVisible(game_.PrePlay.Panel_Visible);
    Syncing_Actions = false;
}

// The message window is made at the first error and used again for later ones.
void TfrmTable::Show_Error(const QString& text) {
    if (!Message_form) Message_form = new TMessage_form;
    Message_form->Display_message(QStringLiteral("Error"), text, this);
}

// Does not wait for the answer: the question is opened, control returns at once, and the choice
// reaches the state through Answered. Play at the table goes on meanwhile, and Fold_Question keeps
// a second question from opening.
void TfrmTable::Ask_Free_Fold() {
    if (Fold_Question) return;  // already asking
    if (Table_Lobby()) Store_Notes_Forms();
    Fold_Question =
        new TfrmMsgTable(TfrmMsgTable::Kind::YesNo,
                         Lang_Text(QStringLiteral("SAreYouSureYouWantToFoldItIsFreeT")), this);
    // With a parent but no window flag it would be drawn inside the table; this makes it a
    // separate window that still belongs to the table.
    Fold_Question->setWindowFlag(Qt::Window);
    Fold_Question->setAttribute(Qt::WA_DeleteOnClose);
    connect(Fold_Question, &TfrmMsgTable::Answered, this,
            [this](bool yes) { game_.Free_Fold_Answer(yes); });
    Fold_Question->show();
}

// A missing link counts as not connected, just like a lost one.
bool TfrmTable::Game_Connected() {
    const TLobbyLink* link = Lobby_Link();
    return link && !link->Link_Connection_Lost();
}

// Pairs with Prompt_Ends. The remembered widget may be null when nothing in the program has the
// focus.
void TfrmTable::Prompt_Starts() {
    Prompt_Focus = QApplication::focusWidget();
}

void TfrmTable::Prompt_Ends() {
    QWidget* w = Prompt_Focus;
    Prompt_Focus = nullptr;
    // Focus returns only to a control that can still use it: one hidden or disabled while the
    // prompt was up is passed over, and so is a top-level window, which has no parent.
    if (w && w->isVisible() && w->isEnabled() && w->parentWidget() &&
        w->parentWidget()->isVisible())
        w->setFocus();
}

// ---------------------------------------------------------------- seats and buy-ins

void TfrmTable::Join800Click(int seat) {
    // Clicks outside the seat range, or while joining is not offered, change nothing.
    if (!game_.Show_Join || seat < 0 || seat >= kSeats) return;
    // The seat is noted before anyone has agreed to it. A guest who cancels the login has it set
    // back to kNoSeat in After_Guest_Login.
    game_.My_Seat = seat;
    const int slot = game_.Table_Index.toInt();
    // Without a link the player is treated as a guest and is led to the login.
    const QString user = Lobby_Link() ? Lobby_Link()->Link_UserName() : QStringLiteral("GUEST");
    if (user != u"GUEST") {
        Send(QStringLiteral("CLIENT ") + game_.Table_Index + QStringLiteral(" canbuy"));
        Send(QStringLiteral("UPBAL ALL"));
        // The requests above only ask; the target and the pending flag record that this table is
        // waiting for a buy-in, and for which slot.
        BuyinTarget = TBuyinTarget::Table(slot);
        Buyin_Pending = true;
        return;
    }
    TTable_Lobby* lobby = Table_Lobby();
    QDialog* login = lobby ? lobby->Login_Dialog() : nullptr;
    if (!lobby || !login) return;
    // Lets After_Guest_Login tell this table's request from another's when the login is cancelled.
    lobby->Set_Pending_Buyin_Table(slot);
    if (game_.Table_Mode == u"Tournament" || game_.Tourn_Index >= 0)
        Send(QStringLiteral("TOURN ") + QString::number(game_.Tourn_Index) +
             QStringLiteral(" leave"));
    if (!lobby->Lobby_Is_Activated()) Send(QStringLiteral("POPUPINFO"));
    // The login answer arrives while the dialog is up; what follows it runs once the dialog
    // closed and the lobby has taken the new name.
    QPointer<TfrmTable> self(this);
    // Single-shot, so a later login through the same dialog does not run this table's old request
    // again. Queued, so the handler runs from the event loop and not inside the dialog's closing.
    connect(
        login, &QDialog::finished, this,
        [self] {
            if (self) self->After_Guest_Login();
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // Set before show(), since modality takes effect when a window is shown.
    login->setWindowModality(Qt::NonModal);  // the other tables keep playing
    login->show();
    login->raise();
    login->activateWindow();
}

void TfrmTable::After_Guest_Login() {
    TTable_Lobby* lobby = Table_Lobby();
    if (!lobby) return;
    // The dialog's finished signal comes after a cancel too, so the user name decides. The pending
    // table is cleared only when it is this one, which leaves another table's request in place.
    if (Context().UserName.isEmpty() || Context().UserName == u"GUEST") {
        // Cancelled: no buy-in is asked for and the seat is not held.
        if (lobby->Pending_Buyin_Table() == game_.Table_Index.toInt())
            lobby->Set_Pending_Buyin_Table(-1);
        game_.My_Seat = kNoSeat;
        return;
    }
    // Every table window the lobby lists is asked, not just the one whose seat was clicked.
    for (TfrmTable* table : lobby->Table_Windows()) table->Request_Buyin();
    // The window's own game and stakes, not whatever row the lobby shows now.
    const QString format =
        QStringLiteral("%s %s %s ") + game_.Word_user_table + QStringLiteral(": %s");
    // The third place is filled with an empty text. A game "Holdem", mode "Ring", word "Table" and
    // name "Oak" give "Holdem Ring  Table: Oak", with two spaces before the word.
    const QString head =
        Format_Text(format, {game_.Game_Name, game_.Table_Mode, QString(), game_.Table_Name});
    QString caption = head + QStringLiteral(" - Stakes: ") + game_.Selected_Stakes +
                      QStringLiteral(" (") + Context().UserName + u')';
    // The first word of the stakes is exchanged for the table's current blinds. Stakes "1/2 NL"
    // with blinds "2/4" put "2/4 NL" into the caption; with blank blinds, or stakes of a single
    // word, the caption keeps the stakes as they are.
    if (!game_.Blinds_Text.trimmed().isEmpty() && game_.Selected_Stakes.contains(u' ')) {
        const QString old = game_.Selected_Stakes.section(u' ', 0, 0).trimmed();
        if (!old.isEmpty()) caption.replace(old, game_.Blinds_Text);
    }
    game_.Caption = caption;
    game_.History_Caption = QStringLiteral("Instant hand history - ") + head + u' ';
    // Called once both captions are set, so the texts are refreshed from a complete pair.
    Texts_Changed();
}

void TfrmTable::Rebuy_buttonClick() {
    // An error left from an earlier attempt is cleared even when this click then goes no further.
    if (auto* error = findChild<QWidget*>(QStringLiteral("Panel_Error_Buy"))) error->hide();
    if (Panel_buy->isVisible()) return;
    // Either sign is enough: the mode's name or a valid tournament index.
    const bool tournament = game_.Table_Mode == u"Tournament" || game_.Tourn_Index >= 0;
    // These tournaments take the rebuy through their own window. The others, and a table without a
    // lobby, go on to the buy-in request below.
    if (tournament && game_.Tourn_Type != u"GS" && Table_Lobby()) {
        TTable_Tourn_Link* link = Table_Lobby()->Tourn_Link_Of(game_.Tourn_Id);
        QWidget* t = link ? link->Link_Window() : nullptr;
        if (!t) return;
        // Set only after the window was found, so a click that leads nowhere leaves no rebuy
        // marked.
        Rebuy_Requested = true;
        if (!game_.Tourn_Id.trimmed().isEmpty())
            Send(QStringLiteral("TOURNINFO ") + game_.Tourn_Id);
        // Shown first: its own show places it under the lobby, and beside the table is where
        // the player looks.
        t->show();
        // Offset by 40 to the right of and above the table, but not above the top edge: a table at
        // y = 25 would give -15, which becomes 0.
        t->move(frameGeometry().left() + 40, std::max(0, frameGeometry().top() - 40));
        return;
    }
    // Not seated or sitting out: nothing is asked, and no later panel counts as a rebuy.
    if (game_.My_Seat < 0 || game_.My_Seat >= kChairs) return;
    // Sitting out is recognised by the text shown as the balance, so whatever writes that text
    // must take it from the same language key.
    if (game_.Player(game_.My_Seat).Balance_Text == Lang_Text(QStringLiteral("table_out_caption")))
        return;
    Rebuy_Requested = true;
    BuyinTarget = TBuyinTarget::Table(game_.Table_Index.toInt());
    // Only an OK in this panel during a hand waits for the hand's end; the panel alone buys
    // nothing.
    Rebuy_Panel = true;
    // The same two requests Join800Click sends for a named player; Rebuy_Requested and Rebuy_Panel
    // are what mark this one as a rebuy.
    Send(QStringLiteral("CLIENT ") + game_.Table_Index + QStringLiteral(" canbuy"));
    Send(QStringLiteral("UPBAL ALL"));
    Buyin_Pending = true;
}

// ---------------------------------------------------------------- the window's commands

void TfrmTable::Options_ButtonClick() {
    // While the login is open, the options are not brought up over it.
    QDialog* login = Table_Lobby() ? Table_Lobby()->Login_Dialog() : nullptr;
    if (login && login->isVisible()) return;
    if (!game_options) return;
    // Centred on the table: a frame at x = 100 with a width of 1000 and an options window 400 wide
    // gives 100 + 300 = 400.
    game_options->move(frameGeometry().left() + (width() - game_options->width()) / 2,
                       frameGeometry().top() + (height() - game_options->height()) / 2);
    game_options->show();
    game_options->raise();
    game_options->activateWindow();
    game_options->setFocus();
}

QString TfrmTable::Support_Link() const {
    // Nothing is put in front of the prefix, so either source must already begin as a complete
    // address.
    const QString prefix =
        Live_Chat_Prefix.isEmpty()
            ? Context().supportDomain + QStringLiteral("/livechat/chat.php?SESSIONVAR!skill=")
            : Live_Chat_Prefix;
    // Encoding keeps the name inside its own parameter: "A&B" becomes "A%26B" and cannot start a
    // new one.
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(Context().ClientConfig.Name.trimmed())) +
           QStringLiteral("&cmd=file&file=visitorWantsToChat&site=") +
           QString::fromLatin1(QUrl::toPercentEncoding(Live_Chat_Account)) +
           QStringLiteral("&byhref=1");
}

void TfrmTable::Support_ButtonClick() {
    Open_Web_Page(Support_Link());
}

// Finds controls by object name, so a renamed control silently loses its text here, and a name
// with no control is passed over. The pre-play boxes listed in the table get their text again from
// the state at the end, and that later text is the one that stays.
void TfrmTable::Set_Captions() {
    struct Caption {
        const char* control;
        const char* key;
        bool colon;
    };
    static const Caption captions[] = {
        {"Rebuy_button", "table_rebuy_button", false},
        {"Rebuy_button1", "table_rebuy_button", false},
        {"Options_button", "table_options_button", false},
        {"Options_button1", "table_options_button", false},
        {"Lobby_button", "table_lobby_button", false},
        {"Standup_button", "table_leave_table_button", false},
        {"Standup_button1", "table_leave_table_button", false},
        {"Support1", "lobby_support_btn", false},
        {"HandHistory", "lobby_handhistory_menu", false},
        {"Cashier_Button", "table_cashier_button", false},
        {"GroupBox1", "table_gbox1", false},
        {"Full_Radio", "table_full_amount_radio", false},
        {"Amount_Radio", "table_amount_radio", false},
        {"Send_button", "table_send_button", false},
        {"CheckSitOut", "table_label_sitout", false},
        {"chkAutoFold", "table_label_autofold", false},
        {"chkWaitbb", "table_label_waitbb", false},
        {"cbFold", "table_fold_pp", false},
        {"cbCallAny", "table_call_any_pp", false},
        {"cbRaiseAny", "table_raise_any_pp", false},
        {"lbPlayType", "sPlayType", true},
        {"lbGameType", "sGameType", true},
        {"lbTableName", "sTableName", true},
        {"lbMinBuy", "sMinimumBuy", true},
        {"lbMaxBuy", "sMaximumBuy", true},
        {"lbBalance", "sBalance", true},
        {"lbTablePoints", "sPoints", true},
        {"spSkinSpeedButton2", "sMainLobby", false},
        {"spSkinSpeedButton3", "sTournLobby", false},
        {"spSkinButtonLastHand", "sLastHand", false},
        {"LabelWaringHandPoint", "sWaringHandPoint", false},
    };
    for (const Caption& c : captions) {
        const QString text =
            Lang_Text(QLatin1String(c.key)) + (c.colon ? QStringLiteral(":") : QString());
        const QString name = QLatin1String(c.control);
        // Actions are looked up first because they are not widgets. For a widget, setProperty
        // returns false when its class declares no such property; a group box has no "text" and so
        // takes the caption as its "title".
        if (auto* action = findChild<QAction*>(name)) {
            action->setText(text);
        } else if (auto* widget = findChild<QWidget*>(name)) {
            // Labels, buttons, boxes and group boxes all carry their caption as "text" or
            // "title".
            if (!widget->setProperty("text", text)) widget->setProperty("title", text);
        }
    }
    // Not in the list above because its key depends on whether the game has blinds.
    chkAutoAnte->setText(Auto_Ante_Caption());
    for (QPushButton* join : Join_Buttons)
        join->setText(Lang_Text(QStringLiteral("table_join_button")));
    // The pre-play boxes' own texts follow their state's keys.
    for (int tag = kCheckFold; tag <= kRaiseAny; ++tag)
        if (PrePlay_Box_Controls[size_t(tag)])
            PrePlay_Box_Controls[size_t(tag)]->setText(
                Lang_Text(game_.PrePlay.Box[size_t(tag)].Caption_Key));
}

QString TfrmTable::Auto_Ante_Caption() const {
    return Lang_Text(game_.Has_Blind ? QStringLiteral("table_label_autoblind")
                                     : QStringLiteral("table_label_autoante"));
}

// grab() renders the window and its child widgets itself, so other windows lying over the table do
// not appear in the picture. The previous picture is replaced.
void TfrmTable::Capture_Table() {
    Last_Hand_Picture = grab().toImage();
}

void TfrmTable::ShowDetailedHistory_Chat() {
    if (!History_Form) return;
    // On the lobby's screen: centred there the first time, later kept where it was put.
    if (!History_Form->isVisible()) {
        // Without a lobby the table itself is the reference for the screen.
        QWidget* lobbyWindow = Table_Lobby() ? Table_Lobby()->Lobby_Widget() : this;
        // The mark is stored on the history window, so it lasts as long as that window does. A
        // window already open is not moved at all, only brought forward.
        if (History_Form->property("Placed").toBool()) {
            platform::Keep_On_Screen(History_Form, lobbyWindow);
        } else {
            platform::Centre_Window(History_Form, platform::Screen_Area(lobbyWindow), lobbyWindow);
            History_Form->setProperty("Placed", true);
        }
    }
    // Also brings the window back when it was minimized.
    History_Form->showNormal();
    History_Form->raise();
}

void TfrmTable::Instanthandhistory1Click() {
    // Guests get no history, and an empty chat opens nothing. Rows still waiting count as chat:
    // Add_Chat_Row only queues them, and the grid's own count stays at zero until they are shown.
    const QString user = Lobby_Link() ? Lobby_Link()->Link_UserName() : QStringLiteral("GUEST");
    // The table's own chat grid, not the history window's.
    if (user == u"GUEST" || !History_Form || (ViewChat->rowCount() < 1 && !ViewChat->Rows_Waiting())) return;
    ShowDetailedHistory_Chat();
}

void TfrmTable::spSkinButtonLastHandClick() {
    if (!frmWindowHistory) return;
    // A picture still waiting for its gap is taken now: never an older hand's.
    if (Picture_Timer && Picture_Timer->isActive()) {
        // Stopped before the picture is taken, so the timer does not fire later and take it a
        // second time.
        Picture_Timer->stop();
        Take_Last_Hand_Picture();
    }
    showNormal();
    // Changing a window flag hides a window that is open, so this comes before the call that shows
    // the picture.
    frmWindowHistory->setWindowFlag(Qt::WindowStaysOnTopHint);
    frmWindowHistory->Show_Last_Hand(Last_Hand_Picture, game_.Table_Name, game_.Game_Name,
                                     Table_Lobby() ? Table_Lobby()->Lobby_Widget() : this, this);
    // Where the picture had to cover the table, it does not stay over it during the player's turn.
    if (game_.My_Seat >= 0 && game_.My_Seat < kChairs && game_.Turn_Seat == game_.My_Seat &&
        frmWindowHistory->frameGeometry().intersects(frameGeometry())) {
        // Reached only when the two frames overlap on the player's turn; a picture lying beside
        // the table keeps its place on top.
        platform::Uncover(this);
        raise();
    }
}

void TfrmTable::spSkinSpeedButton3Click() {
    // Both are needed: a live link for this table's tournament and the window to show.
    if (!Table_Lobby() || !Table_Lobby()->Tourn_Link_Of(game_.Tourn_Id) || !Tournament) return;
    // Only a minimized window is restored, so a maximized one keeps its size.
    if (Tournament->isMinimized()) Tournament->showNormal();
    Tournament->show();
    Tournament->raise();
}
