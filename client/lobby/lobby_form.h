#pragma once
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "client/lobby/membership.h"
#include "client/net/mid_client.h"
#include "platform/message_dialogs.h"

class QTimer;
class Browser_Mouse_Hook;
class TfrmTable;
class TfHistory;
class TfrmTournament;

// Connection state shared by the lobby's handlers (globals of the lobby module).
extern QString UserName;
extern QString Password;
extern bool Balancer_Phase;
extern bool List_Never_Connected;
extern bool Connection_Lost;
extern bool Reconnect_List;
extern bool Reconnect_Game;
extern bool App_Closing;
extern QString List_Request;
extern QString Ping_State;
extern QString Ping_Echo;
// Received lines not yet handled. The game and chat queues exist once the balancer has named
// the list server; game lines that arrive earlier wait in Early_Game_Lines.
extern QStringList List_Queue;
extern std::unique_ptr<QStringList> Game_Queue;
extern std::unique_ptr<QStringList> Chat_Queue;
extern qint64 Chip_Values[14];
extern QString AppPath;
extern QString IconFile;

class Tlobby_form1 : public QWidget {
    Q_OBJECT
public:
    explicit Tlobby_form1(QWidget* parent = nullptr);
    ~Tlobby_form1() override;

    // Start and stop.
    void FormCreate();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void Restore_Lobby(bool focus);

    // Settings and local files
    void Init_Client();
    void Verify_Updated();
    // Downloads a file named in files\app_versions.txt; localPath stays empty when nothing was
    // downloaded. With stopOnError a failure ends the application.
    void Download_File(const QString& fileName, bool stopOnError, QString& localPath);
    static QString EnDeCrypt(const QString& text);
    static QByteArray Decrypte(const QByteArray& bytes);
    // (end of settings and local files)

    // Language texts.
    QString GetLangText(const QString& key);
    void Set_Form_Language(QWidget* form);

    // Sending on the game connection: blank texts send nothing; control characters become
    // blanks so no text can add a protocol line.
    void Sending_socket(const QString& line);
    void Sending_chat_socket(const QString& text);
    // Sending on the list connection, straight to its thread, with a log entry.
    void Sending_list_socket(const QString& line);
    static QString Parse(const QString& sep, const QString& text, int n);
    static QString Parse_new(const QString& sep, const QString& text, int n);

    // Connection life cycle.
    void OnSocketConnect(quintptr handle);
    void OnSocketRead(quintptr handle);
    void OnSocketDisconnect(quintptr handle);
    void OnSocketError(quintptr handle);
    void Launch_Traiter_socket_Lobby();
    void Launch_Traiter_socket();
    void Traiter_socket_Lobby(const QString& line);
    void Traiter_List_Message(const QString& line);
    void Traiter_List_chat_Message(const QString& line);
    void Get_The_Ip(const QString& line);
    void After_server_balance();
    // Ends the application once, after at most one box; later calls do nothing.
    void Fatal_End(const QString& text, platform::DialogKind kind = platform::DialogKind::Warning);

    QStringList Get_OpenGMTournaments();
    void Close_All_Tables();
    void Free_Notes_Forms();

    // Keep-alive and lobby timers.
    void Create_Lobby_Timers();
    void Timer_connectionTimer();
    void Handle_Pong(const QString& line);
    static qint64 Tick_Count();  // ms, monotonic, 64-bit
    static qint64 Ping_Quality_Of(qint64 roundTripMs);
    void Message_Pong(const QString& echo);
    void Show_Connection_Quality(int delaySeconds);
    void tmrGUIDTimer();
    void Send_Guid_When_Ready();
    // The reconnect dialog's quit: both connections down, then the end.
    void Quit_Application();
    // The table name of the ring grid's focused row.
    QString Ring_Selected_TableName() const;

    std::unique_ptr<TmidClient> ClientLobby;
    std::unique_ptr<TmidClient> ClientGame;
    QRecursiveMutex GameQueueLock;
    QRecursiveMutex ListQueueLock;

    QList<QPointer<TfrmTable>> ListTables;
    QList<QPointer<TfHistory>> ListHistories;
    QList<QPointer<TfrmTournament>> ListTournaments;
    QList<QPointer<TfrmTable>> QueueClosedTables;
    QList<QPointer<TfrmTournament>> QueueClosedTournaments;

    QTimer* Timer_connection = nullptr;
    QTimer* tmrGUID = nullptr;
    qint64 PingTick = 0;           // tick of the last PING, ms
    qint64 Ping_RoundTrip_Ms = 0;  // of the last answered PING
    qint64 Ping_Quality = 0;       // percent, 0..100
    int Ping_Delay = 0;            // whole seconds of the echoed time
    bool Guid_Due = false;         // the GUID timer fired; the GUID waits for "PROTOCOL 4"
    bool Game_Protocol_Sent = false;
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
    bool FirstRunOptions = false;
    bool Lobby_Activated = false;
    bool Grid_Hidden = true;
    QString Rank_Image = QStringLiteral("no_rank");
    int Design_Width = 0;
    int Design_Height = 0;

    // Dispatch, login and balances
    // The lobby's own families of the game connection and the routing of window lines.
    void handle_message(const QString& line);
    // The table window of a slot word, range-checked; a word that names no slot drops the
    // line with a log entry.
    TfrmTable* Routed_Table(const QString& slotWord, const QString& line);
    // Login: the dialog's and the server's side.
    void login_menuClick();
    void Login_Accepted(const QStringList& words);
    void Login_Denied(const QString& line);
    // Sends a LOGIN line now when the game connection is up, else after its connect report.
    void Send_Login(const QString& line);
    // Called by the game connection's connect report.
    void Send_Pending_Login();
    void Remember_Login(const QString& typedName);
    // Balances.
    void Message_Balance(const QStringList& words);
    QString PlayerId;
    QString FBFlag = QStringLiteral("0");
    QString FBUserName, FBUserId, FBAccessToken;
    bool FBConnected = false;
    bool Just_Accepted = false;
    bool Tourn_Rejoin[3] = {false, false, false};
    bool Popup_Data_Received = false;  // the first POPUPDATA of the run was read
    bool Accepted_Once = false;        // a login was accepted during this run
    TCompanyMsg CompanyMsg;
    QString Last_Notification_Id;
    QString Pending_Login;  // holds a password: never logged
    // Interim entry points of handlers that other parts of the lobby fill; each logs only.
    void Message_GR(const QString& line);
    void Read_PopupData(const QStringList& words);
    void Read_PromoData(const QStringList& words);
    bool Popup_Allowed_After_Login();
    bool Add_Notification(const QString& title, const QString& text, const QString& date,
                          const QString& key, const QString& link, bool checkRead,
                          const QString& mode, const QString& kind);
    void Load_Notifications();
    void Rejoin_Tables();
    void Unlock_All_Tournaments();
    void Show_FBLike();
    void SignUp1Click();
    bool Read_QuickHelp_Hidden(const QString& user);
    void Tour_Setup();
    void Prepare_Goodbye_Window();
    void Load_ReferButton_Picture();
    void Layout_ReferAFriend();
    void Show_Soldier(const QString& data);
    void Show_Equipment(const QString& line);
    void Download_Avatar(const QString& file);
    int NotifCount = 0;
    // (end of dispatch, login and balances)

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Log_Line(const QString& arrow, const QString& line);
    bool closing_ = false;
    bool destroyed_ = false;
};

extern Tlobby_form1* lobby_form1;
