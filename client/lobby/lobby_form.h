#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "client/dialogs/dialogs_lobby.h"
#include "client/lobby/list_records.h"
#include "client/lobby/membership.h"
#include "client/lobby/notifications.h"
#include "client/net/mid_client.h"
#include "client/services/lang_texts.h"
#include "client/services/lobby_link.h"
#include "client/services/player_identity.h"
#include "client/session/lobby_session.h"
#include "client/table/table_lobby.h"
#include "client/tournament/tourn_lobby.h"
#include "common/lang_file.h"
#include "platform/message_dialogs.h"

class QAction;
class QMenu;
class QLabel;
class QStandardItemModel;
class QTableView;
class QTimer;
class Lobby_Window;
class TRing_Data;
class TTourn_Data;
class TList_View_Model;
class Browser_Mouse_Hook;
class TfrmTable;
class TfHistory;
class TfrmTournament;
class TTable_Tourn_Link;
struct TPromo_Record;
class QDateTime;
class QUrl;
class TfrmWindowHistory;
class TLobby_For_Session;
class TLobby_List_View;
namespace platform {
class TWebView;
}

// Password, TimeZone_Bias, AppPath and App_Closing (nothing reconnects once the program is
// ending) are the client context's.
extern qint64 Chip_Values[14];

class Tlobby_form1 : public QWidget,
                     public TLobbyLink,
                     public TTourn_Lobby,
                     public TTable_Lobby,
                     public TDialogs_Lobby,
                     public TSession_Lines,
                     public TList_Effects,
                     public TReconnect_Effects,
                     public TLogin_Effects,
                     public TEnd_Effects,
                     public TKeep_Alive_Effects,
                     public TBalance_Effects {
    Q_OBJECT
    // First, so that the context outlives every other member.
    Tlobby_form1(std::unique_ptr<TClient_Context> own, TClient_Context* context, QWidget* parent);
    std::unique_ptr<TClient_Context> own_context_;  // a lobby made without one
    TClient_Context& context_;

public:
    // The lobby of the context the start made.
    explicit Tlobby_form1(TClient_Context& context, QWidget* parent = nullptr);
    // A lobby with a context of its own (tests and benchmarks).
    explicit Tlobby_form1(QWidget* parent = nullptr);
    ~Tlobby_form1() override;

    TClient_Context& Context() const override { return context_; }

    // Start and stop.
    void FormCreate();
    void FormShow();
    // The show step for a guest: the login dialog (not while minimised).
    void Show_Login_For_Guest();
    // That step once more when the first connect report arrives (the window was shown before).
    void Offer_Login(int tries);
    void FormActivate();
    bool FormCloseQuery();
    // Set by a stop signal: the close asks no question.
    bool Stop_Signalled = false;
    void FormClose();
    void FormDestroy();
    void Restore_Lobby(bool focus);

    // Settings and local files
    void Init_Client();
    void Verify_Updated();
    // Downloads a file named in files\app_versions.txt without waiting; done (optional) runs
    // once with the local path, empty when nothing was downloaded: at once when the index names
    // nothing to fetch, else when the download ended. With stopOnError a failure ends the
    // application.
    void Download_File(const QString& fileName, bool stopOnError,
                       std::function<void(const QString& localPath)> done = {});
    static QString EnDeCrypt(const QString& text);
    static QByteArray Decrypte(const QByteArray& bytes);
    // (end of settings and local files)

    // Language texts.
    QString GetLangText(const QString& key) override;
    void Set_Form_Language(QWidget* form) override;

    // Sending on the game connection: blank texts send nothing; control characters become
    // blanks so no text can add a protocol line.
    void Sending_socket(const QString& line) override;
    // What the other windows read through the lobby link.
    QString Link_UserName() const override;
    bool Link_Connection_Lost() const override;
    const TGameOptions& Link_Options() const override;
    void Sending_chat_socket(const QString& text);
    // Sending on the list connection, straight to its thread, with a log entry.
    void Sending_list_socket(const QString& line);
    static QString Parse(const QString& sep, const QString& text, int n);
    static QString Parse_new(const QString& sep, const QString& text, int n);

    // The connections, their queues and drains, the back-off and the connection state.
    TLobby_Session* Session = nullptr;
    // The lists' side of the list protocol (list_protocol.cpp).
    std::unique_ptr<TLobby_List_View> List_View;
    void Traiter_List_Message(const QString& line) override;
    void Traiter_List_chat_Message(const QString& line) override;
    // The session's effects (lobby_for_session.cpp).
    void Game_Slice_Done() override;
    void List_Request_Sent() override;
    void Show_Reconnect_Dialog() override;
    void Check_Reconnect_Dialog() override;
    void Close_Goodbye() override;
    void Close_Tables_For_Reconnect() override;
    bool Tables_Open() override;
    bool Tables_Kept() override;
    void Offer_Login() override { Offer_Login(0); }
    void Close_Login() override;
    void Login_Sent() override;
    bool Player_Logged_In() override { return Logged_In; }
    void Forget_Login() override { Logged_In = false; }
    void Fatal_End_Text(const QString& key) override { Fatal_End(GetLangText(key)); }
    void Warning_Text(const QString& key) override;
    bool App_Ending() override { return Context().App_Closing; }
    // The balancer's hand-over, around the session's opening of the game queues.
    void Before_Game_Queues() override;
    void After_Game_Queues() override;
    // Ends the application once, after at most one box; later calls do nothing.
    void Fatal_End(const QString& text, platform::DialogKind kind = platform::DialogKind::Warning);
    // The login dialog after a loss, with its line; once the reconnect dialog is gone.
    void Offer_Login_After_Loss() override;
    // The lobby as a guest finds it: no name, no balances, the login controls back.
    void Reset_Lobby_To_Guest() override;
    void Free_Notes_Forms();
    // The player notes and the lobby's turn pointer over the open tables.
    void Read_notes();
    void Start_Timer_pointeur();
    void Timer_pointeurTimer();
    QTimer* Timer_pointeur = nullptr;

    // The keep-alive's display (keep_alive.cpp).
    static qint64 Tick_Count() { return TLobby_Session::Tick_Count(); }
    void Show_Round_Trip(qint64 ms, qint64 quality) override;
    bool Tables_Listed() override { return !ListTables.isEmpty(); }
    void Show_Connection_Quality(int delaySeconds) override;
    // The reconnect dialog's quit: both connections down, then the end.
    void Quit_Application();

    QList<QPointer<TfrmTable>> ListTables;
    QList<QPointer<TfHistory>> ListHistories;
    QList<QPointer<TfrmTournament>> ListTournaments;
    QList<QPointer<TfrmTable>> QueueClosedTables;
    QList<QPointer<TfrmTournament>> QueueClosedTournaments;

    Browser_Mouse_Hook* Mouse_Hook = nullptr;

    QString Version;
    QString VersionDate;
    QString AppCaption = QStringLiteral("Zentak");
    QString Word_user_enter;
    QString ShareUrlFb, ShareUrlTw, ShareUrlGp;
    QStringList Membership_Names;
    int PendingBuyinTable = -1;
    bool FacebookLoginEnabled = true;
    bool IsMember = false;
    bool Logged_In = false;  // a login was accepted and the player has not been dropped since
    bool FirstRunOptions = false;
    bool Lobby_Activated = false;
    bool Grid_Hidden = true;
    QString Rank_Image = QStringLiteral("no_rank");
    int Design_Width = 0;
    int Design_Height = 0;

    // Language texts and shared services
    Lang_Table Lang_Texts;  // the lines of the loaded language file; empty until one is loaded
    QElapsedTimer Lang_File_Failed;  // since this lobby last failed to read its language file
    const QStringList& strDefLang = Built_In_Lang_Texts();
    QString Word_user_table;
    QMenu* Languages1 = nullptr;  // hidden; nothing in the client shows it
    QAction* English1 = nullptr;
    QAction* Spanish1 = nullptr;
    QAction* Portugeze1 = nullptr;
    QAction* Chinese1 = nullptr;  // hidden and disabled
    QAction* mnuLog = nullptr;    // "Message Logs", hidden
    // Loads the language file of Lang (one of the four codes) and sets the captions; called by
    // Init_Client after the language choice.
    void Load_Language();
    void setLangCaptions(const QString& code);
    void English1Click();
    void Spanish1Click();
    void Portugeze1Click();
    void Chinese1Click();
    void Create_Service_Menus();  // the hidden language menu and the message-log item
    void Choose_Language(const QString& code);
    // End of language texts and shared services
    // Lobby lists and window -------------------------------------------------------------
    // Layout and game-type navigation.
    void Create_Lobby_Layout();
    // The lobby's built commands; the visible ones not built yet are disabled.
    void Connect_Lobby_Commands();
    void GameOptions1Click();  // also btOptions
    // The menus, the user menu and the account panel.
    void Store_buttonClick();
    void Open_AccountPage();  // myaccount_menu, Mycount1
    void LbRankClick();
    void LabelMembershipClick();
    void Contactus_menuClick();
    void mnuCompanyInfoClick();
    void mnuVorlakEquipmentClick();
    void shpReferAFriendClick();
    QMenu* pmMain = nullptr;
    // The operator's support site, from the lobby and the buy-in panels' error labels.
    void Support_buttonClick();
    void tabGamesChange(int index);
    void bGTMoneyClick();
    void bGTTourClick();
    void bGTSitGoClick();
    void Show_RingGames();
    void Show_TableInfoTabs();
    void Show_TournInfoTab();
    void Load_GameTypes();
    void Check_EmptyGameList();
    void FormResize();
    void cxSplitter2Moved();
    void Minimize_Lobby();
    void Fit_LabelHeight(QLabel* label, bool extraLine, int margin);
    void Set_List_Captions();
    // The colours of the settings over the window's skin.
    void Apply_Skin_Colors();
    // Grids, filters and the focused row's requests.
    QString Build_TableFilter();
    void Apply_TableFilter(const QString& clause);
    void sbTypeGamesClickCheck();
    QString Build_TournFilter();
    QString Build_SitGoFilter();
    void tournamentsTypeClickCheck();
    void sitGoTypesClickCheck();
    void ViewGamesCellClick();
    void ViewTournamentsCellClick();
    void ViewGamesFocusedRecordChanged();
    void JvDataAfterScroll();
    void ViewTournamentsFocusedRecordChanged();
    void Clear_PlayersGrid();
    void Clear_WaitingGrid();
    // Information tabs: the game dispatch hands them the words of its GR and TR lines.
    void Players_Tab(const QStringList& words);
    void Rules_Tab(const QStringList& words);
    void Waiting_Tab(const QStringList& words);
    void Update_Waiting(const QStringList& words);
    void Tournament_Card(const QStringList& words);
    void Timer_info_tournamentTimer();
    bool Load_Html(QWidget* browser, const QString& html);
    bool Load_Html(QWidget* browser, const QStringList& lines);

    TRing_Data* JvData = nullptr;
    TTourn_Data* JvTourData = nullptr;
    TList_View_Model* ViewGamesRows = nullptr;
    TList_View_Model* ViewTournamentsRows = nullptr;
    Lobby_Window* Window = nullptr;  // the controls of the lobby window
    QTimer* Timer_info_tournament = nullptr;
    TTourn_Locks Tourn_Locks;
    QStringList Game_Names;
    QString Price_Prefix, Price_Suffix;
    quint8 ShownList = 0;
    QString Selected_Table, Selected_Tourn;
    QString CardTournId, CardTournName, CardTournDate;
    QString TournImageHtml;
    QHash<QString, QString> Tourn_Pictures;  // tourn_img of each tournament's card, by id
    std::optional<qint64> Card_Server_Time;  // local seconds; empty until known
    qint64 Card_Start = 0;
    qint64 Card_Reg_Open = 0;
    bool Card_Refresh = false;
    bool Ring_Controls_Disabled = false;  // a ring record is being applied
    bool Tourn_List_Updating = false;     // a tournament record is being applied
    // ------------------------------------------------------------------------------------

    // Window registry and joining
    // A window's slot is its index in its list and the number the protocol addresses it by.
    int Get_TablesCount() const;
    int Get_TournamentsCount() const;
    bool TableExists(int slot) const;
    bool TournamentExists(int slot) const;
    // The window in the slot; otherwise tells the player the table is closed.
    TfrmTable* Get_TableByIndex(int slot);
    TfrmTournament* Get_TournamentByIndex(int slot) const;
    int Get_TableIndex(const QString& name) const;  // exact name, -1 when none
    int Get_TournamentIndex(const QString& id) const;
    // Through Get_TableIndex; tells the player when there is none.
    TfrmTable* Get_TableByName(const QString& name);
    int First_Free_TableSlot() const;
    int First_Free_TournamentSlot() const;
    // A new window in the given slot when that one is free, else in the lowest free slot.
    TfrmTable* Create_TableWindow(int slot = -1);
    TfrmTournament* Create_TournamentWindow(int slot = -1);
    // The highest slot a server line may name for a new window.
    int Max_Slot();
    // A window that closed waits, hidden, until the event loop is next idle; then its slot
    // is emptied and the window freed.
    void Queue_Closed_Table(TfrmTable* table);
    void Queue_Closed_Tournament(TfrmTournament* tournament);
    void Release_Closed_Windows();
    void WM_Show_Lobby(quintptr wParam);
    void WM_Hide_Lobby();
    void WM_Close_Tourn_Lobby(quintptr slot);
    // The tournament of a table window, by its slot or its id; none when it is gone.
    TTable_Tourn_Link* Tourn_Link_At(int slot) const override;
    TTable_Tourn_Link* Tourn_Link_Of(const QString& id) const override;
    // What the tournament windows need of the lobby.
    QWidget* Lobby_Widget() override { return this; }
    TfrmTable* Table_At(int slot) override;
    int Table_Slot_Of(const QString& serverName) override { return Get_TableIndex(serverName); }
    int Tables_Count() override { return Get_TablesCount(); }
    TfrmTable* Create_Table(const QString& serverName) override;
    int Tournament_Slot_Of(const TfrmTournament* window) override;
    void Tournament_Released(TfrmTournament* window) override;
    void Add_My_Tournament(const QString& id) override { Add_MyTournament({}, id); }
    void Remove_My_Tournament(const QString& id) override { Remove_MyTournament(id); }
    void Set_Rejoin_On_Leave() override;
    bool Is_Member() override { return IsMember; }
    bool Is_Logged_In() override { return Logged_In; }
    bool Lobby_Is_Activated() override { return Lobby_Activated; }
    bool Lobby_Closing() override { return closing_ || destroyed_ || Context().App_Closing; }
    void Show_Login() override;
    void Show_FBLike(QWidget* window, const QString& likeQuery) override;  // web_panels.cpp
    bool Has_Tournament_Records() override;
    QString Screen_Name() override;
    qint64 Time_Bias() override;
    void Open_Membership_Page() override { LabelMembershipClick(); }
    // What the table windows need of the lobby.
    TfrmTable* Table_Or_Closed_Box(int slot) override { return Get_TableByIndex(slot); }
    QList<TfrmTable*> Table_Windows() override;
    // A table of the player's shows his turn.
    bool Table_Turn_Waits();
    bool Table_Is_Closing(const TfrmTable* table) override;
    void Table_Closed(TfrmTable* table) override { Queue_Closed_Table(table); }
    void Remove_Room(const QString& tableName) override { Remove_MyRoom(tableName); }
    int Pending_Buyin_Table() override { return PendingBuyinTable; }
    void Set_Pending_Buyin_Table(int slot) override { PendingBuyinTable = slot; }
    QDialog* Login_Dialog() override;
    void Clear_Rejoin_On_Leave() override;
    void Open_Cashier_Page() override { Open_Cashier(); }
    void Open_Support_Page() override { Support_buttonClick(); }
    void Start_Turn_Pointer() override { Start_Timer_pointeur(); }
    void Send_Chat_Line(const QString& line) override { Sending_chat_socket(line); }
    const QString& Word_User_Table() override { return Word_user_table; }
    const QString& Word_User_Enter() override { return Word_user_enter; }
    void Add_History_Window(TfHistory* history, const QString& caption) override;
    void Show_History_Item(const QString& objectName) override;
    // What the dialogs need of the lobby (lobby_for_dialogs.cpp).
    QString Lobby_Version() override { return Version; }
    QString Lobby_Version_Date() override { return VersionDate; }
    QString Company_Field(int n) override;
    QString Player_Id() override { return PlayerId; }
    QString Shown_Player() override;
    QString Shown_Rank() override;
    bool First_Run_Options() override { return FirstRunOptions; }
    void End_First_Run_Options() override { FirstRunOptions = false; }
    void Log_In_New_Account(const QString& user, const QString& password) override;
    void Hold_Promotion(bool hold) override;

    // Hand-history menu: the first item opens a saved history; one hidden item per history
    // window, its tag the window's index in ListHistories.
    QMenu* spSkinPopupHistory = nullptr;
    QAction* sbMnuHandHist = nullptr;
    void sbMnuHandHistClick(QAction* item);

    // Every "GR", "TR" and "TRB" line of the game connection.
    void Message_GR(const QString& line);

    // The grid's current row as the join reads it.
    struct TJoin_Row {
        QString NameOfTable, NameOfGame, Stakes;       // ring rows
        QString Id, TypeTournament, NameOfTournament;  // tournament and Sit&Go rows
    };
    // The join action of the lobby grids. shownList: 0 ring, 1 tournaments, 2 Sit&Go; row:
    // the current row, none when the list is empty.
    void Join_buttonClick(int shownList, const std::optional<TJoin_Row>& row);
    // The grid's triggers of the join: a double click in either view, Enter in a view.
    void DBGridMainDblClick();
    void DBGridMainKeyPress();
    std::optional<TJoin_Row> Current_Join_Row() const;
    void Show_Loading();
    void Add_MyRoom(const QString& tableName);
    void Remove_MyRoom(const QString& tableName);
    void Add_MyTournament(const QStringList& words, const QString& id = QString());
    void Remove_MyTournament(const QString& id);
    void Clear_MyTournaments();
    QStringList My_Rooms() const;  // the rows' texts, in order
    QStringList My_Tournaments() const;
    QStringList Get_OpenGMTournaments();
    void Close_TablesForReconnect();
    void Rejoin_Tables() override;
    void Open_Cashier() {}
    void Create_MyLists();

    QString SelectedGame;
    std::optional<QStringList> ReconnectTables;  // "slot=table name" after a lost connection
    QTableView* ViewMyRooms = nullptr;           // column RoomNo
    QTableView* ViewMyTournaments = nullptr;     // column tournamentName
    QStandardItemModel* MyRooms_Data = nullptr;
    QStandardItemModel* MyTournaments_Data = nullptr;
    bool Release_Queued = false;
    // End of window registry and joining
    // Dispatch, login and balances
    // Login: the dialog's and the server's side.
    void login_menuClick();
    void Login_Accepted(const QStringList& words);
    void Login_Denied(const QString& line);
    void Remember_Login(const QString& typedName);
    QString PlayerId;
    QString FBFlag = QStringLiteral("0");
    QString FBUserName, FBUserId, FBAccessToken;
    bool FBConnected = false;
    bool Popup_Data_Received = false;  // the first POPUPDATA of the run was read
    bool Accepted_Once = false;        // a login was accepted during this run
    TCompanyMsg CompanyMsg;
    // The promotion and notification lines' handlers (promo_lines.cpp, notification_panel.cpp).
    void Read_PopupData(const QStringList& words);
    void Read_PromoData(const QStringList& words);
    bool Popup_Allowed_After_Login();
    bool Add_Notification(const QString& title, const QString& text, const QString& date,
                          const QString& key, const QString& link, bool checkRead,
                          const QString& mode, const QString& kind);
    void Load_Notifications();
    void Unlock_All_Tournaments();
    // Web panels and social login --------------------------------------------------------
    // The banner's first page, once the first list request is out (or a while after the show):
    // the browser engine's start never holds the list request back.
    void Start_Web_Panels();
    bool Web_Panels_Started = false;
    QUrl Banner_Next;  // the promotion's banner page, once one came
    bool Web_Start_Queued = false;
    qint64 Web_Start_Asked = 0;
    bool Banner_Loaded = false;
    bool WebBrowser1BeforeNavigate2(platform::TWebView* browser, const QUrl& url, bool mainFrame,
                                    bool userClick);
    platform::TWebView* WebBrowser1NewWindow2();
    void WebBrowser1DocumentComplete(platform::TWebView* browser);
    QPointer<QWidget> BannerPopupBrowser;  // the banner's hidden new-window browser
    // The social sign-up panel and its page log.
    void SignUp1Click();
    bool WebBrowser2BeforeNavigate2(const QUrl& url);
    void WebBrowser2DocumentComplete(const QUrl& url, const QString& text, const QString& html);
    void FBLoginClick();
    void ImageBtnCloseFacebookClick();
    // The page log: every line with whether it came from a page of the operator's site.
    struct TPage_Log_Line {
        QString Text;
        bool Trusted = false;
    };
    QList<TPage_Log_Line> MemoDataFB;
    int MemoDataFB_Pages = 0;
    void Log_Page_Line(const QString& text, bool trusted = false);
    void Save_Page_Log();
    bool FBSignupDone = false;
    bool FBSignup_Error = false;
    bool FBSite_Seen = false;
    bool FBSignup_LoginDue = false;
    QString FBLocale;
    // The like entry and the authorisation in the popup browser.
    void ImgLikeClick(QWidget* sender);
    void FBBrowserDocumentComplete(platform::TWebView* browser, const QUrl& url);
    // Show_FBLike(window, likeQuery), declared with the tournament window's interface above:
    // likeQuery is an address to like or a window's like query; empty likes the lobby's page.
    void Build_LikeBox(platform::TWebView* browser, const QString& url);
    bool FBLikeRequested = false;
    bool FBShare_Due = false;  // a share asked for while logging in, run once at its end
    QString FB_Auth_State;     // the state of the authorisation under way; empty when none
    QString FB_Auth_Verifier;  // its PKCE verifier
    void FB_Token_Received(const QString& token);
    // Sharing.
    void Share_Facebook(const QString& urlOrText);
    void Share_Twitter(const QString& url, const QString& handleOrTag, const QString& text);
    void Share_GooglePlus(const QString& url);
    void ImgFbShareClick(QWidget* sender);
    void ImgTwShareClick() override;
    void ImgGpShareClick() override;
    void ShareSocial_ButtonClick();
    void Show_GpBadget(const QString& url) override;
    // Posts the picture file; done gets the reply ("Upload failed. ..." on any failure).
    void Upload_File(const QString& url, const QString& fileName,
                     std::function<void(const QString& reply)> done) override;
    // The share and like commands of the lobby, and the last-hand window's share.
    void Connect_Web_Commands();
    // The like image "ImgLike" of a window's like panel; its click is ImgLikeClick.
    QWidget* Make_Like_Image(QWidget* panel) override;
    void Share_Last_Hand(TfrmWindowHistory& window);
    // The share popup for another window's share: its caption, the Twitter handle ("@...") or
    // tag ("#...") and text, and the address each network shares; shown right-aligned just
    // below anchor. Keep_Open: it stays when it loses the focus (the share of a modal window).
    // Each icon's share puts its address back to the configured one afterwards.
    using TShare_Offer = ::TShare_Offer;
    void Offer_Share(const TShare_Offer& offer, QWidget* anchor) override;
    // A Facebook share of url: at once with a token, else after the social login that a click
    // on sender (a like or share image of its window) starts; runs once.
    void Share_Facebook_Once_Connected(QWidget* sender, const QString& url) override;
    void Set_Share_Url_Gp(const QString& url) override { ShareUrlGp = url; }
    void Share_Tournament(QWidget* button, const QString& twHandle, const QString& twText,
                          const QString& url, const QString& urlTw, const QString& urlGp) override;
    // The tournament header's navigations and its "#" anchor: a click there joins.
    bool TournImageBeforeNavigate2(const QUrl& url, bool mainFrame, bool userClick);
    void TournImageAnchorClick(const QUrl& url);
    // The Locked field of one tournament row, or of all; the filter state found is restored.
    void Set_TournamentLock(const QString& id, const QString& lockText);
    void Set_AllTournamentsLock(const QString& lockText);
    // A file's creation, last-write and last-access times in local time; false when it cannot
    // be opened for reading. A time the file system does not keep stays invalid.
    static bool Get_FileTimes(const QString& fileName, QDateTime& created, QDateTime& written,
                              QDateTime& accessed);
    // The rank picture: fileName is always a full path afterwards.
    void Load_RankImage(QLabel* image, QString& fileName);
    // (end of web panels and social login) ----------------------------------------------
    void Tour_Setup();
    void Load_ReferButton_Picture();
    void Layout_ReferAFriend();
    // Promotions: the popup's decision and showing, the news banner, the refer-a-friend form.
    bool Popup_Decision = false;
    void Show_Promo_Popup(const TPromo_Record& promo);
    int Promotion_Holds = 0;
    void Show_Banner(const QString& url);
    void Read_ReferButton(const QStringList& words);
    void mnuReferAFriendDataClick() override;
    void ImgReferAFriendClick();
    void Show_Soldier(const QString& data);
    // The rank picture of a player_rank line into ImgRank; the equipment window gets its file
    // and the points.
    void Rank_Picture(const QString& name, int points);
    void Show_Equipment(const QString& line);
    void Download_Avatar(const QString& file);
    int NotifCount = 0;
    // (end of dispatch, login and balances)

    // Notifications: the records of the logged-in player and their entries, newest first,
    // one per stored record; entries follow the store once per event-loop turn.
    TNotif_Store Notif_Store;
    QList<QPointer<QWidget>> NotifEntries;
    bool Notif_Stack_Queued = false;
    qint64 Notif_Stack_Asked = 0;  // when the entries were first due, while lines wait
    bool Notif_System_Circle = false;  // the counter's circle is the system one
    void Create_Notification_Controls();
    void Render_Notification(QWidget* entry, const QString& record);
    void Stack_Notif_Entries();
    void Queue_Notif_Stack();
    void Show_Notif_Counter();
    void LabelNotificationsClick();
    void ImageBtnCloseNotificationsClick();
    void RichEdit1Click(QWidget* entry, QPoint pos);
    void RichEdit1MouseMove(QWidget* entry, QPoint pos);
    void RichEdit1MouseLeave(QWidget* entry);
    void spSkinStdLabelNotificationsClick(QWidget* entry);
    // Quick help: the slide show over the lobby.
    void Create_Quick_Help();
    void Timer_QuickHelp2Timer();
    void chkDontShowMeAgainQuickHelpClick();
    void imgCloseQuickHelpClick();
    void mnuQuickHelpClick();
    QTimer* Timer_QuickHelp2 = nullptr;
    int QuickHelp_Step = 0;  // the panel's tag: 0 not running, 1 to 7
    std::optional<QRect> Saved_Lobby_Bounds;  // only while a slide show runs
    QSize Saved_Min_Size, Saved_Max_Size;
    bool Saved_Maximized = false;

    // The game dispatch and the lobby's side of it.
    std::unique_ptr<TLobby_For_Session> Session_View;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class TLobby_For_Session;
    friend class TLobby_List_View;
    void Log_Line(const QString& arrow, const QString& line);
    bool closing_ = false;
    bool destroyed_ = false;
};

extern Tlobby_form1* lobby_form1;
