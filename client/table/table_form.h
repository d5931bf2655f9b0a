#pragma once
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <utility>

#include "client/table/chat_rows.h"
#include "client/table/table_game.h"
#include "client/table/table_layout.h"
#include "client/table/table_paint.h"
#include "client/services/lobby_link.h"

class QAction;
class QGroupBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TBuy_Edit;
class TClick_Label;
class QSlider;
class QTableView;
class QTimer;
class TfHistory;
class TfrmMsgTable;
class TTable_Tourn_Link;
class TTable_Canvas;

// One window per table the player follows: a top-level window with its own task-bar entry,
// created hidden and shown at the end of its first snapshot. The lobby creates it in a slot of
// its table list, routes the slot's lines to it and frees it after it closed.
// The window holds one widget-free table state (TTable_Game) and is its effects, each part of
// them: it paints the state on its canvas and keeps its few real controls in step with it.
class TfrmTable : public QWidget,
                  public TTable_Client,
                  public TTable_Link,
                  public TTable_View,
                  public TTable_Prompt_View,
                  public TTable_Buyin_View {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TfrmTable(QWidget* parent = nullptr);
    ~TfrmTable() override;

    // The table's state; the pictures exist before it.
    TTable_Pictures Pictures;
    TTable_Game& Game() { return game_; }
    const TTable_Game& Game() const { return game_; }

    // One routed line of this table's slot; true when the window handled it.
    bool Message_gr(const QString& line);
    // A tournament round line for this table.
    void Message_trb(const QStringList& words);
    // The state changed: the canvas and the labels follow.
    void Refresh();
    // While a line is handled the controls are not touched: what it changed is marked and
    // applied once, at the end of the drain's slice or at the next event-loop turn, so a
    // flood lays out and updates the controls once per turn instead of once per line.
    enum TUpdate : unsigned {
        Update_Layout = 1,
        Update_Actions = 2,
        Update_Texts = 4,
        Update_Joins = 8,
        Update_Picture = 16,
        Update_Chat = 32,
    };
    void Apply_Updates();
    int Control_Updates = 0;  // how often they were applied (tests read it)
    // The join answer for a window that already holds the slot.
    void Request_Buyin();
    // The end of a table snapshot: the first one shows the window and minimises the lobby.
    void GR_state_end();
    // "Main Lobby": restore and focus the lobby.
    void Lobby_buttonClick();
    // The lobby's connection quality from the delay of its last echo, and the text for it.
    void Show_Connection_Quality(int delaySeconds, const QString& text);
    // "Leave Table": ask for the balance, then close.
    void Standup_ButtonClick();
    void FormCreate();
    void FormShow();
    // The resize event: the first one after creation only clears Skip_Resize.
    void FormResize();
    void MovePosInTable();
    // The lower panel's controls at the panel's width.
    void Layout_Bottom_Panel();
    void Create_players();

    QString Hist_TableName;  // the name under which the lobby linked the history window
    QPointer<TfHistory> History_Form;
    // The seats' join buttons from the seats' Join_Visible.
    void Sync_Join_Buttons();
    QPointer<QWidget> Tournament;  // the tournament window that opened or uses this table
    // That window's view for its tables; none for a ring table or a freed tournament.
    TTable_Tourn_Link* Tourn_Link() const;
    bool Tourn_Assigned = false;
    qint64 Tourn_Total = 0;  // cents
    QStringList Prize_List;  // a copy: the tournament window may be freed first
    bool Tourn_Result_Shown = false;
    bool Closing = false;          // the lobby closes every window: leave without asking
    bool Reconnect_Close = false;  // the lobby closes it after a lost connection
    bool Not_Available = false;    // the server said the table is not available
    bool Rebuy_Requested = false;
    bool Rebuy_Panel = false;  // the panel shown is a seated player's rebuy
    int Pointer_Count = 0;
    int First_Seat = 0;
    int Last_Seat = 9;
    int Stud_Shift = 0;
    double Height_Ratio = 1;
    double Width_Ratio = 1;
    QPoint Pot_Offset;
    bool Skip_Resize = true;

    TTable_Layout Layout;
    std::array<QPushButton*, kSeats> Join_Buttons{};             // Join0 .. Join9
    std::array<QLabel*, kSeats> Avatar_Images{}, Rank_Images{};  // download targets
    QLabel* Label_Watching = nullptr;
    QLabel* Label_rake = nullptr;
    QLabel* Label_Expire = nullptr;
    TTable_Canvas* PanelMesa = nullptr;
    QWidget* Panel_bottom = nullptr;
    QPushButton* spSkinSpeedButton2 = nullptr;  // main lobby
    QPushButton* Standup_button1 = nullptr;     // leave table
    QAction* Lobby_button = nullptr;
    QAction* Standup_button = nullptr;
    QLabel* Label_round = nullptr;
    QLabel* lNextBreakValue0 = nullptr;
    QWidget* Panel_tournament = nullptr;
    QPointer<TfrmMsgTable> Question;  // the open close question, if any

    // How many lines the lobby handed to this window, and the last of them; no copies are
    // kept, so a long session does not grow the window.
    int Lines_Count = 0;
    QString Last_Line;
    int Trb_Count = 0;
    QStringList Last_Trb;
    int Buyin_Requests = 0;
    int Show_Count = 0;  // FormShow runs: once per hidden-to-visible change

    QPushButton* Waiting_List_button = nullptr;
    QWidget* Panel_buy = nullptr;

    // Entry points of later work; they log until their handlers are built, and are virtual so
    // the lobby's routing can be tested with a recording table.
    virtual void Message_grb(const QStringList& words);
    virtual void message_GBO(const QStringList& words);
    virtual void Message_UserProfile(const QStringList& words);
    virtual void chat_Message(const QString& sender, const QString& message);
    virtual void Message_accepted();
    void Display_buy() override;  // filled from the limits and the balance reply

    // The player's controls (table_controls.cpp): real widgets mirroring the table state's
    // Actions, Option_Boxes and PrePlay.
    QPushButton *Button7 = nullptr, *Button3 = nullptr, *Button9 = nullptr, *Button2 = nullptr,
                *Button4 = nullptr, *spSkinBtnAllIn = nullptr, *Button10 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLineEdit* Edit_bet = nullptr;
    QLabel* Label_Min_bet = nullptr;
    QCheckBox *CheckSitOut = nullptr, *chkAutoAnte = nullptr, *chkWaitbb = nullptr,
              *chkAutoFold = nullptr;
    QWidget* Panel_PrePlayButtons = nullptr;
    std::array<QCheckBox*, 7> PrePlay_Box_Controls{};  // by tag: cbCheckFold .. cbRaiseAny
    QAction *Rebuy_button = nullptr, *Options_button = nullptr, *Support1 = nullptr,
            *HandHistory = nullptr, *Instanthandhistory1 = nullptr;
    QPushButton *Rebuy_button1 = nullptr, *Options_button1 = nullptr, *Support_button = nullptr,
                *btnHH = nullptr,
                *lHandHistory = nullptr, *spSkinButtonLastHand = nullptr,
                *spSkinSpeedButton3 = nullptr;
    QImage Last_Hand_Picture;
    QPointer<TfrmMsgTable> Fold_Question;
    void Join800Click(int seat);
    void Rebuy_buttonClick();
    void Options_ButtonClick();
    void Support_ButtonClick();
    void Set_Captions();
    // "Auto Blind" at a table with blinds, else "Auto Ante".
    QString Auto_Ante_Caption() const;
    void Capture_Table();
    void ShowDetailedHistory_Chat();
    void Instanthandhistory1Click();
    void spSkinButtonLastHandClick();
    void spSkinSpeedButton3Click();
    // The live-support link of the settings; an address that is not http or https is not opened.
    QString Support_Link() const;
    static QString Live_Chat_Prefix, Live_Chat_Account;  // operator settings
    void Actions_Changed() override;
    void Show_Error(const QString& text) override;
    void Ask_Free_Fold() override;
    bool Game_Connected() override;
    void Prompt_Starts() override;
    void Prompt_Ends() override;

private:
    void Create_Player_Controls();
    void After_Guest_Login();
    QPointer<QWidget> Prompt_Focus;
    bool Syncing_Actions = false;

public:
    // --- Chat, timers and message bar, player notes, profile panel ---
    // Rows of the chat grid (newest first), each mirrored in the hand-history window.
    void Dealer_Chat_Message(const QString& player, const QString& game,
                             const QString& text) override;
    void AddTextToMemoGame_chat_Message(const QString& player, const QString& game,
                                        const QString& text) override;
    void Send_ButtonClick();
    void Timer_chatTimer();
    void Edit_chat_newEnter();
    QTableView* cxGridChat = nullptr;
    TChat_Rows* ViewChat = nullptr;  // Dealer, Player, Game, Comments, Nro
    TChat_Measures Chat_Measures;
    TRow_Texts Row_Texts;  // the texts the dealer's rows keep
    QLineEdit* Edit_chat_new = nullptr;
    QPushButton* Send_button = nullptr;
    QTimer* Timer_chat = nullptr;
    QString Chat_Placeholder;

    void Display_MsgTable(const QString& kind, const QString& format, bool hideClose, int seconds,
                          const QVariantList& args = {});
    void Hide_MsgTable();
    void TimerMsgTableTimer();
    void Tick_StartCountdown();
    void Timer_pointeurTimer();
    // Alerts the window and raises it, once per turn.
    void Bring_Forward();
    void WalkerTimerTimer();
    void Timer_outTimer();
    void Timer_ExpireTimer();
    void Timer_NoGameTimer();
    void TimerLefTimeTimer();
    QWidget* PanelMsgTable = nullptr;
    QLabel* ImageMsgTable = nullptr;
    QLabel* LabelMsgTable = nullptr;
    QPushButton* BtnCloseTableMsg = nullptr;
    QTimer* TimerMsgTable = nullptr;
    int MsgTable_Seconds = 0;
    // A refusal read in the bar stays above the bar's next texts for its time.
    QString MsgTable_Refusal;
    QElapsedTimer MsgTable_Refusal_Shown;
    QTimer* WalkerTimer = nullptr;
    QTimer* Timer_out = nullptr;
    QTimer* Timer_Expire = nullptr;
    QTimer* Timer_NoGame = nullptr;
    QTimer* TimerLefTime = nullptr;
    QLabel* Label_Expire2 = nullptr;
    quint64 Raised_Turn_Tick = 0;  // the turn for which the window was raised

    void ShowNotes(int seat);
    // A notes window stored the note of a player: the seat's note icon follows.
    void Note_Changed(const QString& name, const QString& text);
    // The seats' mouse handlers on the canvas (plates, names, balances, note icons, avatars,
    // rank pictures, the turn frame).
    void Seat_MouseUp(QPoint pos, Qt::MouseButton button);
    void Seat_DoubleClick(QPoint pos);
    void Seat_MouseMove(QPoint pos);
    QString Seat_ToolTip(QPoint pos) const;

    void Image12Click(int seat);
    void Image12MouseEnter(int seat);
    void Image12MouseLeave(int seat);
    // The avatar's pop-up menu: its one item opens the site's avatars page.
    void Avatar_Popup(int seat, QPoint global);
    void spSkinPopupAvatarMenuItemClick();
    // The cursor left the profile panel: hide it unless the cursor is still strictly inside.
    void spSkinPanelProfileMouseLeave();
    QMenu* spSkinPopupAvatarMenu = nullptr;
    void TimerUserProfileTimer();
    QWidget* spSkinPanelProfile = nullptr;
    QLabel* LbPlayerProfile = nullptr;
    QLabel* ImageRankProfile = nullptr;
    QWidget* spSkinPnlImageAvatarProfile = nullptr;
    QLabel* ImageAvatarProfile = nullptr;
    QProgressBar* GaugeStarsProfile = nullptr;
    QLabel* ImgStars = nullptr;
    QLabel* LbPointsProfile = nullptr;
    QProgressBar* GaugeRankProfile = nullptr;
    QTimer* TimerUserProfile = nullptr;

private:
    void Create_Social_Controls();
    void Watch_Profile_Panel();
    void Social_Show();
    void Social_Close();
    void Sync_Timers();
    enum class Chat_Target { Chat, Hand_History };
    void Show_Chat_Rows();  // the chat rows added since, on top of the grid
    bool History_Item_Wanted = false;  // a row was added: the lobby's history item shows
    void Add_Chat_Row(const QString& dealer, const QString& player, const QString& game,
                      const QString& text, Chat_Target target);
    int Hovered_Rank = -1;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void Drop_Pending_Show();
    void resizeEvent(QResizeEvent* e) override;

private:
    // The close's step 2: whether the close may go on without a question, else the question.
    bool May_Close_Without_Question(QString* question) const;
    // Steps 3 onwards of the close, once it may go on.
    void Leave_Table();
    void Leave_Tournament();
    void Apply_Seat_Shape();
    void Sync_Identity();  // the lobby's user and screen names

    // The table's effects: the client's services, the link, the view and the controls.
public:
    QString Text(const QString& key) override;
    bool Option_On(int slot) override;
    void Play_Sound(const QString& literal) override;
    bool Picture_Exists(const QString& file) override;
    int Tables_Count() override;
    void Log(const QString& text) override;
    void Redraw() override;
    void Hide_Gauge1() override;
    void Set_Actions_invisible() override;
    void Hide_PrePlayButtons() override;
    void Set_Waiting_List_Visible(bool visible) override;
    void Send(const QString& line) override;
    void Message_Log(const QString& line) override;
    void Texts_Changed() override;
    void Show_Message_Bar(const QString& kind, const QString& text, int seconds) override;
    void Show_Countdown_Bar(const QString& kind, const QString& text, int seconds) override;
    void Hide_Message_Bar() override;
    void Hide_Prompt_Bar() override;
    void Load_Avatar(int seat, const QString& avatar, const QString& rank) override;
    std::optional<TTourn_Info> Tournament_Info() override;
    void Stand_In(const QString& what, const QStringList& words) override;
    quint64 Tick_Count() override;
    // Stand-in lines logged so far (tests read them).
    int Stand_In_Count = 0;

    // The buy-in panel, the waiting list, the refusals and the hand's end.
    void Can_buyin(int seat, int seconds) override;
    void Buyin_Accepted() override;
    void Show_Tbuy() override;
    void Buy_Error(const QString& text) override;
    void Message_erreur(const QStringList& words) override;
    void ok_waiting(int count) override;
    void Set_WaitingCount(int count) override;
    void Capture_Last_Hand() override;
    void Hand_Ended() override;
    void Bust_Rebuy() override;
    void Show_Waiting(bool on);
    void Set_WaitingPosition(int pos);
    void Waiting_List_buttonClick();
    void Ok_buttonClick();
    void Ok_buttonTClick();
    void Cancel_ButtonClick();
    void Cancel_ButtonTClick();
    void Cashier_ButtonClick();
    void Edit_buyEnter();
    void Label_Error_buyClick();
    void LabelWaringHandPointClick();
    void Timer_buyingTimer();
    void Timer_TbuyinTimer();
    void Update_Combo_Prizes();
    void Create_Buy_Panel();
    QWidget* Panel_Error_Buy = nullptr;
    TClick_Label* Label_Error_buy = nullptr;
    QLabel *Label_mode = nullptr, *Label_Game_name = nullptr, *Label_table_name = nullptr,
           *Label_min_buy = nullptr, *Label_max_buy = nullptr, *Label_My_balance = nullptr,
           *Label_My_Points = nullptr, *Label_tourn_buy = nullptr, *Label_tourn_fee = nullptr,
           *Label_tourn_total = nullptr, *Label_deduction = nullptr, *Label_Full = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton *Full_Radio = nullptr, *Amount_Radio = nullptr;
    TBuy_Edit* Edit_buy = nullptr;
    QPushButton *Ok_button = nullptr, *Cancel_Button = nullptr, *Cashier_Button = nullptr;
    QWidget* Panel_TBuy = nullptr;
    QLabel* Label_TBuy = nullptr;  // what the re-buy's OK buys and its price
    QPushButton *Ok_buttonT = nullptr, *Cancel_ButtonT = nullptr;
    QTimer *Timer_buying = nullptr, *Timer_Tbuyin = nullptr;
    QWidget* PanelWaringHandPoint = nullptr;
    TClick_Label* LabelWaringHandPoint = nullptr;
    QLabel* Label_ImWaiting = nullptr;
    int Cashier_Tag = 0;
    qint64 Buyin_Balance = 0, Points_Balance = 0;
    bool Buyin_Balance_Known = false;  // a readable balance of the table's currency
    int Waiting_Position = 0, Waiting_Count = 0;
    // One second of the server's offer and of the re-buy countdown, and the pause before a
    // bust rebuy, in ms (tests step them faster).
    int Ms_Per_Second = 1000;
    int Bust_Wait_Ms = 3000;
    int Refusal_Boxes = 0;  // plain refusal boxes opened
    QPointer<TfrmMsgTable> Refusal_Box;
    int Bust_Rebuys = 0;    // rebuys after a bust that passed their checks

private:
    void Show_Buy_Error(const QString& text, bool hand);
    QString Buy_Text(qint64 cents, bool cut) const;

private:
    void After_Line();
    // Marks what a line changed, or applies it at once outside a line (a click, a timer).
    void Update_Controls(unsigned what);
    void Mirror_Actions();
    void Mirror_Texts();
    void Mirror_Join_Buttons();
    void Take_Last_Hand_Picture();
    // A hand ended: its picture now, or under a flood of hands once the gap since the last
    // picture has passed.
    void Last_Hand_Picture_Wanted();
    QTimer* Picture_Timer = nullptr;
    QElapsedTimer Picture_Clock;
    // The window's last paint, and the frame's paint booked after it.
    QElapsedTimer Painted;
    QTimer* Paint_Frame = nullptr;
    // Depth of the line handlers running (a handler may open a box whose drain nests).
    int In_Line = 0;
    unsigned Pending_Updates = 0;
    bool Updates_Posted = false;
    bool shownOnce_ = false;  // FormShow ran since the window was last hidden
    bool hideLobbyOnShow_ = false;  // the first snapshot's show minimises the lobby once mapped
    bool leaving_ = false;    // the close steps are running
    TTable_Game game_{TTable_Effects{*this, *this, *this, *this, *this}};
};
