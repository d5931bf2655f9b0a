#pragma once
// The lobby session: both connections, their line queues and drains, the back-off and the
// reconnects, and the connection state the lobby's handlers share. Qt Core and Network only:
// what must happen in a window goes through the effects it is handed (session_effects.h).
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <memory>

#include "client/net/mid_client.h"
#include "client/session/game_dispatch.h"
#include "client/session/line_queue.h"
#include "client/session/list_effects.h"
#include "client/session/list_protocol.h"
#include "client/services/client_context.h"
#include "client/session/session_effects.h"

class QTimer;

class TLobby_Session : public QObject {
    Q_OBJECT
public:
    struct TEffects {
        TSession_Lines& Lines;
        TList_Effects& Lists;
        TReconnect_Effects& Reconnect;
        TLogin_Effects& Login;
        TEnd_Effects& End;
        TList_Protocol::TEffects List_View;
        TKeep_Alive_Effects& Keep_Alive;
        TBalance_Effects& Balance;
        TDispatch_Effects Dispatch;
    };
    TLobby_Session(const TEffects& effects, TClient_Context& context, QObject* parent = nullptr);
    // The settings and identity the session reads and its logout resets.
    TClient_Context& Context() const { return context_; }
    ~TLobby_Session() override;

    static qint64 Tick_Count();  // ms, monotonic, 64-bit

    // The two connections, switched to line mode before their first connect; posted reports
    // come to this object.
    void Create_Connections();
    std::unique_ptr<TmidClient> ClientLobby;
    std::unique_ptr<TmidClient> ClientGame;

    // Sending on the game connection: blank texts send nothing; control characters become
    // blanks so no text can add a protocol line.
    void Sending_socket(const QString& line);
    void Sending_chat_socket(const QString& text);
    // Sending on the list connection, straight to its thread, with a log entry.
    void Sending_list_socket(const QString& line);

    // Connection life cycle.
    void OnSocketConnect(quintptr handle);
    void OnSocketRead(quintptr handle);
    void OnSocketDisconnect(quintptr handle);
    void OnSocketError(quintptr handle);
    // Each drain handles a bounded slice of its queues and continues in a queued call.
    void Launch_Traiter_socket_Lobby();
    void Launch_Traiter_socket();
    void Queue_Drain(bool list);
    // Handles the keep-alive lines that overtook the connection's text, and moves a piece of
    // its text into the queue when the queue is short.
    void Take_Lines(bool list);
    // The balancer named the list server: the game queues exist from now on, with the lines
    // that came earlier in them, handled at the next turn of the event loop.
    void Open_Game_Queues();
    // Those lines now, then a close or failure that came behind them.
    void Drain_Early_Game_Lines();
    // Lines wait in a queue, or a drain is on its way (the web panels and notes wait for it).
    bool Lines_Waiting() const;
    // A drain of the list queue is on its way.
    bool List_Drain_Pending() const { return List_Drain_Queued; }
    bool Game_Lines_Waiting() const;
    qint64 Last_Socket_Read = 0;  // Tick_Count of the last data from a server

    // Received lines not yet handled. The game and chat queues exist once the balancer has
    // named the list server; game lines that arrive earlier wait in Early_Game_Lines.
    QStringList List_Queue;
    std::unique_ptr<TLine_Queue> Game_Queue;
    std::unique_ptr<QStringList> Chat_Queue;
    TLine_Queue Early_Game_Lines;
    QRecursiveMutex GameQueueLock;
    QRecursiveMutex ListQueueLock;
    int Game_Drain_Slices = 0;  // slices of the game drain run so far (tests read it)

    // The list connection's lines after the balancer, and their state.
    TList_Protocol Lists;
    // A balancer line: the game server's address, or the list server's, which ends the phase.
    void Get_The_Ip(const QString& line);
    // The list server is known: the game queues open, with the lines that came before them.
    void After_server_balance();

    // The game connection's lines: the lobby's own families, then the table and tournament
    // windows' lines through the routing.
    TGame_Dispatch Dispatch;

    // FormCreate's first step: no connection yet, both to be made (and made again when lost),
    // the first list request the ring games'.
    void Begin_Start();
    // The first connect asks the balancer: nothing of an earlier list session waits.
    void Start_Balancer_Phase() {
        Balancer_Phase = true;
        List_Queue.clear();
    }
    // The list connection's lines are the list server's, not the balancer's.
    void End_Balancer_Phase() { Balancer_Phase = false; }
    bool In_Balancer_Phase() const { return Balancer_Phase; }
    // The lobby is shown: a connection that fails from now on is lost.
    void Connected() { Connection_Lost = false; }
    // The program ends: the keep-alive stops and neither connection is made again.
    void Stop_Reconnecting();
    bool Connection_Is_Lost() const { return Connection_Lost; }
    // Text sent now would wait for the next game session: the connection is lost, down, or
    // its connect report has not opened it ("PROTOCOL 4") yet.
    bool Game_Session_Down() const;
    bool Game_Session_Opened() const { return Game_Protocol_Sent; }
    bool List_Ever_Connected() const { return !List_Never_Connected; }
    const QString& List_Request_Line() const { return List_Request; }
    // The end of the game session waits behind lines still queued for it.
    bool Game_End_Deferred() const { return Game_Disconnect_Deferred || Game_Error_Deferred; }

    // The keep-alive: the state of the last PING and its echo.
    QString Ping_State = QStringLiteral("PONG");
    QString Ping_Echo;
    qint64 PingTick = 0;    // tick of the last PING, ms
    bool Guid_Due = false;  // the GUID timer fired; the GUID waits for "PROTOCOL 4"
    void Send_Guid_When_Ready();
    // The keep-alive's PING every 15 s once the first list is in, the lists' UPDATE every 5 s,
    // and the GUID once, 5 s after the start; owned by the session.
    void Create_Lobby_Timers();
    QTimer* Timer_connection = nullptr;
    QTimer* Timer_Update = nullptr;
    QTimer* tmrGUID = nullptr;
    void Timer_connectionTimer();
    void Timer_UpdateTimer();
    void tmrGUIDTimer();
    void Handle_Pong(const QString& line);
    void Message_Pong(const QString& echo);
    static qint64 Ping_Quality_Of(qint64 roundTripMs);
    qint64 Ping_RoundTrip_Ms = 0;  // of the last answered PING
    qint64 Ping_Quality = 0;       // percent, 0..100
    int Ping_Delay = 0;            // whole seconds of the echoed time

    // A closed game connection ended the session: the next one is a guest's. A player who was
    // logged in is told and offered the login dialog once it is up; a guest's watched tables
    // are joined again at once.
    void Lose_Game_Session();
    void Game_Session_Back();
    // The list connection is lost: the reconnect dialog until it is up again, the tables closed
    // to be joined again after the next login, the lobby a guest's.
    void Lose_List_Connection();
    // A game connection that fails while the list connection still looks up: the list gets a
    // moment to go down too (the whole server went away) before the failure ends the program.
    static constexpr int kGameFailureGraceMs = 3000;
    QTimer* Game_Failure_Timer = nullptr;
    void Game_Failure_Verdict();

    // A connection that dropped, or failed to connect, is tried again after a wait that doubles
    // from kBackoffFirstMs up to kBackoffMaxMs; a session that lived kBackoffResetMs resets it.
    static constexpr int kBackoffFirstMs = 500;
    static constexpr int kBackoffMaxMs = 5000;
    static constexpr int kBackoffResetMs = 10000;
    struct TReconnect_Backoff {
        QTimer* Timer = nullptr;
        int Next_Ms = kBackoffFirstMs;
        qint64 Session_Start = 0;  // tick of the session's connect, 0 when none
    };
    TReconnect_Backoff List_Backoff, Game_Backoff;
    int Next_Reconnect_Delay(bool list);
    void Schedule_Reconnect(bool list);

    // Login: a LOGIN line goes now when the game connection is up, else after its connect
    // report.
    void Send_Login(const QString& line);
    // Called by the game connection's connect report.
    void Send_Pending_Login();
    // The last game session is over but its end is not handled yet (its report is on its way
    // or held for the lines before it): a session started now would be ended with it.
    bool Game_End_Unhandled();
    // Once that end is handled, on whichever road: a waiting login gets its connect (once).
    // False when no login waits.
    bool Connect_For_Waiting_Login();
    // A login line for the next game session, or none (empty): it holds a password, never
    // logged.
    void Set_Pending_Login(const QString& line) { Pending_Login = line; }
    bool Login_Waiting() const { return !Pending_Login.isEmpty(); }

protected:
    bool event(QEvent* e) override;

private:
    friend class TList_Protocol;
    // Tests set states that no line of theirs has reached.
    friend struct TSession_Probe;
    bool Game_Lines_Wait() const;
    bool List_Drain_Queued = false;
    bool Game_Drain_Queued = false;
    // A connection failed while lines it delivered wait in its queue.
    bool List_Error_Deferred = false;
    bool Game_Error_Deferred = false;
    // The game server closed while lines it sent wait in the queue (a last "QUIT KICK").
    bool Game_Disconnect_Deferred = false;

    // Connection state.
    bool Balancer_Phase = true;
    bool List_Never_Connected = true;
    bool Connection_Lost = true;
    bool Reconnect_List = true;
    bool Reconnect_Game = true;
    QString List_Request = QStringLiteral("LIST POKER 0 0");
    // The balancer's "C" line has named the game server.
    bool Game_Address_Known = false;
    // The balancer named the list server; its session ends with the next disconnect report.
    bool Balancer_Handover = false;
    // The lobby itself ends the list session now (QUIT connection, too much text waiting):
    // its disconnect report is no loss.
    bool List_Cycle_Asked = false;
    bool Game_Protocol_Sent = false;
    // A closed game connection ended the session (see Lose_Game_Session).
    bool Login_After_Game_Loss = false;
    bool Rejoin_As_Guest = false;
    QString Pending_Login;  // holds a password: never logged

    TEffects fx_;
    TClient_Context& context_;
    // Text received but not yet handled, per connection: the list queue's in characters, the
    // game queue's in bytes; a game line that can be chat counts until the chat pass has had it.
    qint64 List_Pending = 0;
    qint64 Game_Pending = 0;
    struct TBusy {
        qint64 Since = -1;
        qint64 Scanned = -1;
        bool Long() const;
    };
    TBusy List_Busy, Game_Busy;
    // Whether a busy drain looks through its queue for keep-alive lines now.
    static bool Keep_Alive_Due(bool empty, TBusy& busy);
    QStringList Take_Waiting(QStringList& queue, TBusy& busy, qint64* chars);
    QStringList Take_Waiting(TLine_Queue& queue, TBusy& busy, qint64* chars);
};
