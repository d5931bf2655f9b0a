#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "client/dialogs/like_panel.h"
#include "client/table/table_tourn_link.h"
#include "client/tournament/tournament_state.h"
#include "client/services/lobby_link.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class TTourn_Grid_Model;

// One window per tournament the player follows. The lobby creates it in a slot of its
// tournament list and hands it the lines of that slot; the window shows its TTournament_State.
class TfrmTournament : public QWidget,
                       public TTourn_Effects,
                       public TTourn_Grid_Listener,
                       public TTable_Tourn_Link,
                       public TLike_Window {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
    Q_PROPERTY(bool Closed_From_Lobby MEMBER Closed_From_Lobby)

public:
    explicit TfrmTournament(QWidget* parent = nullptr);
    ~TfrmTournament() override;

    // One line of this tournament's slot, as words.
    void Message_gr_Tournament(const QStringList& words);
    const TTournament_State& State() const { return state_; }
    void Show_Requirements(bool show);
    // A registration the lobby refused (E7027 to E7029): Register stays off.
    void Refuse_Register();
    // The lobby's refusal of a registration, by its code: the message panel shows the text
    // (an out-of-rank refusal keeps the requirements it already shows), the buy panel goes,
    // Register stays off and the window comes up.
    void Show_Refusal(const QString& code, const QString& text);
    void FormShow();
    void FormClose();
    // The grid views are made and the style sheet applied before the window's first show.
    void setVisible(bool visible) override;
    void Set_Captions();
    void Refresh_Join_Button(bool outCase);
    bool FinIfOut() const { return state_.FinIfOut(); }
    // What the lobby writes: the name of the lobby's row, the blinds of the round lines, and
    // the header picture of this tournament's own record.
    void Set_Name(const QString& name);
    void Set_Blinds(const QString& small, const QString& big);
    void Set_Picture(const QString& file);
    // The id a rejoin line names, before its line arrives.
    void Bind_Id(const QString& id) { state_.Tourn_Id = id; }
    // The balance reply for this window arrived (the lobby then shows Panel_buy).
    virtual void Display_register();
    // A login was accepted.
    virtual void Message_accepted();

    // The window's slot as text and the tournament it follows.
    QString Tourn_Index;
    const QString& Tourn_Id() const { return state_.Tourn_Id; }
    const QString& Tourn_Type() const { return state_.Tourn_Type; }
    int Table_Index() const { return state_.Table_Index; }
    int Panel5_Height = 0;
    bool Closed_From_Lobby = false;  // the lobby is closing this window: it shows no more boxes
    // The like query of the last show, built afresh from the tournament's own values.
    QString Like_Query;
    QString Picture_File;

    // How many lines the lobby handed to this window, and the last of them.
    int Lines_Count = 0;
    QStringList Last_Words;

    // The table window's view of its tournament.
    qint64 Link_Buyin() const override { return state_.Tourn_Buyin; }
    qint64 Link_Fee() const override { return state_.Tourn_Fee; }
    qint64 Link_Total() const override { return state_.Tourn_Total; }
    qint64 Link_Rebuy_Chips() const override { return state_.Start_Chips; }
    QStringList Link_Prize_List() const override;
    QString Link_Blind_Small() const override { return state_.Blind_Small; }
    QString Link_Blind_Big() const override { return state_.Blind_Big; }
    QString Link_Stakes() const override { return state_.Tourn_Stakes; }
    QString Link_Id() const override { return state_.Tourn_Id; }
    bool Link_Started() const override { return state_.Started; }
    bool Link_Moved() const override { return state_.Moved; }
    bool Link_On_Break() const override { return state_.On_Break; }
    bool Link_Seat_Timer_On() const override { return state_.Seat_Timer_On; }
    QString Link_Next_Blind() const override;
    void Link_Stop_Result_Timer() override;
    void Link_Table_Left(bool sitAndGo, bool reset) override;
    QWidget* Link_Window() override { return this; }
    void Link_Blinds(const QString& small, const QString& big, const QString& nextBlind) override;

    // Controls.
    QLabel* TournImage = nullptr;
    QLabel* lTournNameValue = nullptr;
    QLabel *Label12 = nullptr, *Label_Game = nullptr, *Label7 = nullptr, *Label_Buyin = nullptr;
    QLabel *Label6 = nullptr, *spSkinStdLabelDescription = nullptr;
    TLike_Panel* spSkinPanelFBLike = nullptr;
    TLike_Panel* Like_Panel() override { return spSkinPanelFBLike; }
    QPushButton* spSkinBtnShare = nullptr;
    QWidget* spSkinPanel5 = nullptr;
    QLabel *lCurrBlind = nullptr, *lBreak = nullptr, *lbPlayerRegistered = nullptr,
           *lbTablesOpened = nullptr, *lbCurrentTime = nullptr, *lbRegistrationStart = nullptr,
           *lbTournStart = nullptr, *lbNextBlind = nullptr, *lbNextBreak = nullptr,
           *lbPlayersRequired = nullptr, *LbPot = nullptr;
    QLabel* lCurrBlindValue = nullptr;
    QPushButton* Button_More_Prizes = nullptr;
    // The grid views, made at the window's first show or when first asked for: a window closed
    // unseen never makes them. Their proxies keep the rows' order and selection meanwhile.
    QTableView* cxGridTables() { return Grid_View(TGrid::Tables); }
    QTableView* cxGridPlayers() { return Grid_View(TGrid::Players); }
    QTableView* Grid_total_new() { return Grid_View(TGrid::Finish); }
    QWidget* spSkinPanelMsg = nullptr;
    QLabel *lbTextoMensaje = nullptr, *lbExclusReasons = nullptr, *lbExclusReasonsText = nullptr,
           *lbInclusReasons = nullptr, *lbInclusReasonsText = nullptr;
    QWidget* Panel_buy = nullptr;
    QLabel* spSkinLinkImage2 = nullptr;  // the buy-in panel's picture
    QWidget* Panel_Error_Buy = nullptr;
    QLabel *Label_mode = nullptr, *Label_Game_name = nullptr, *Label_My_balance = nullptr,
           *Label_tourn_buy = nullptr, *Label_tourn_fee = nullptr, *Label_tourn_pts = nullptr,
           *Label_deduction = nullptr, *Label_tourn_total = nullptr;
    QLabel *lbPlayType = nullptr, *lbGameType = nullptr, *lbPlayerBalance = nullptr,
           *lbTournBuyIn = nullptr, *lbTournFees = nullptr, *lbTournPoints = nullptr,
           *lbTournTotal = nullptr;
    QComboBox* Combo_prizes = nullptr;
    QPushButton *Ok_button = nullptr, *Cancel_Button = nullptr;
    QPushButton *Membership_button = nullptr, *Lobby_Button = nullptr, *Register_Button = nullptr,
                *Support_button = nullptr, *Join_Button = nullptr, *Close_button = nullptr,
                *Login_Button = nullptr;
    QTimer *Count_Down = nullptr, *Timer_tourn_messages = nullptr,
           *TimerCloseTournament = nullptr;

    // Tool bar and panels.
    void Close_buttonClick();
    void Lobby_ButtonClick();
    void Register_ButtonClick();
    void Join_buttonClick();
    void Ok_buttonClick();
    void Cancel_ButtonClick();
    // The ticket list of the buy-in panel; the item chosen is the ticket deducted and sent.
    void Update_Combo_Prizes();
    void Combo_prizesChange(int index);
    QTimer* Ok_Reply_Timer = nullptr;  // OK waits this long for the server's answer
    static constexpr int kOk_Reply_Ms = 15000;
    void Button_More_PrizesClick();
    void Count_DownTimer();
    void Membership_buttonClick();  // also Support_button
    void spSkinStdLabelDescriptionClick();
    void spSkinBtnShareClick();
    // How long a second of the window's timers lasts, in ms (tests run them faster).
    int Ms_Per_Second = 1000;

    // The membership hint of the requirements and the support link of the buy-in error.
    void lbExclusReasonsTextClick();
    void Label_Error_buyClick();

protected:
    void Ok_Reply_Check();
    void Install_Label_Clicks();
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // TTourn_Effects
    void Send(const QString& line) override;
    bool Connected() override;
    void Box(const QString& kind, const QString& text, const QString& caption) override;
    QString Text(const QString& key) override;
    QString Lang_Code() override;
    QString Screen_Name() override;
    std::optional<QChar> Money_Sign(const QString& code) override;
    qint64 TimeZone_Bias() override;
    QString Designation() override;
    void Log(const QString& text) override;
    void Show_Window() override;
    void Close_Window() override;
    bool Window_Visible() override { return isVisible(); }
    void Show_Lobby() override;
    void Close_Loading() override;
    void Add_MyTournament(const QString& id) override;
    void Remove_MyTournament(const QString& id) override;
    void Set_Rejoin_On_Leave() override;
    int Tables_Count() override;
    int Max_Tables() override;
    int Table_Slot_Of(const QString& serverName) override;
    bool Table_Is_Ours(int slot) override;
    bool Table_Exists(int slot) override;
    int Table_My_Seat(int slot) override;
    int Open_Table(const TTourn_Table_Setup& setup) override;
    void Setup_Table(int slot, const TTourn_Table_Setup& setup) override;
    void Bring_Table(int slot) override;
    void Close_Table(int slot) override;
    void Table_Buy_Error(int slot, const QString& text) override;
    void Hide_Table_Buy(int slot) override;
    void Table_Bar(int slot, const QString& kind, const QString& text, bool closeHidden,
                   int value) override;
    void Hide_Table_Bar(int slot) override;
    void Table_Dealer_Chat(int slot, const QString& name, const QString& text) override;
    void Clear_Table_Seats(int slot) override;
    void Hide_Tournament_Panel(int slot) override;
    void Front_Tournament_Panel(int slot) override;
    bool Tournament_Panel_Visible(int slot) override;
    void Hide_PrePlay(int slot) override;
    bool Result_Shown(int slot) override;
    void Set_Result_Shown(int slot, bool shown) override;
    void Set_Table_Closing(int slot) override;
    QList<int> Our_Tables() override;
    bool Dealer_Text_Hidden() override;
    bool Free_Version() override;
    void Count_Down_Running(bool on) override;
    void Messages_Timer_Start() override;
    void Close_Timer_Running(bool on) override;
    // TTourn_Grid_Listener
    void Grid_Reset(TGrid grid) override;
    void Row_Inserted(TGrid grid, int row) override;
    void Row_Removed(TGrid grid, int row) override;
    void Row_Changed(TGrid grid, int row) override;

    void Build_Controls();
    void Sync();                   // the controls from the state
    void After_Line();             // sync, then the release rule
    void Follow_Focused_Table();   // the focused table's row is the selected one
    void Release_If_Done();        // left and closed: the slot goes back
    void Layout_Game_Line();
    TTourn_Grid_Model* Model_Of(TGrid grid) const;
    QTableView* Grid_View(TGrid grid);
    void Make_Grids();
    void Apply_Style();
    void Style_If_Polished();
    class TfrmTable* Ours(int slot);

    TTournament_State state_{this};
    TTourn_Grid_Model *tables_model_ = nullptr, *players_model_ = nullptr, *finish_model_ = nullptr;
    class QSortFilterProxyModel* proxies_[3] = {};  // by TGrid
    class QItemSelectionModel* tables_selection_ = nullptr;  // the tables grid's, view or not
    QTableView* views_[3] = {};
    QLabel* labels_[size_t(TLabel::Count)] = {};
    bool closed_ = false;  // closed by one of its roads since it was last shown
    bool placed_ = false;  // shown once: it keeps the left the player left it at
    bool formShown_ = false;  // its show is pending and FormShow ran for it
    bool released_ = false;
    bool styled_ = false;        // its style sheet is applied
    bool polish_asked_ = false;  // the turn it was made in has passed
    QString laid_out_game_ = QStringLiteral("\x01");  // the game text the layout was made for
};

extern TfrmTournament* frmTournament;
