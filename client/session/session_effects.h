#pragma once
// What the lobby session needs done outside itself, one small interface per concern. The lobby
// window implements them; a test records them.
#include <QString>

// The passes a received game line takes: the game dispatch, then the chat pass for a line that
// can be chat.
class TSession_Lines {
public:
    virtual ~TSession_Lines() = default;
    virtual void Traiter_List_Message(const QString& line) = 0;
    virtual void Traiter_List_chat_Message(const QString& line) = 0;
    // A slice of the game drain ended: the tables apply their updates once for all of it.
    virtual void Game_Slice_Done() = 0;
};

// The lists' side of the list connection's life.
class TList_Effects {
public:
    virtual ~TList_Effects() = default;
    // The first list request of the session is out.
    virtual void List_Request_Sent() = 0;
};

// The reconnect dialog and the windows a lost connection closes.
class TReconnect_Effects {
public:
    virtual ~TReconnect_Effects() = default;
    virtual void Show_Reconnect_Dialog() = 0;
    // The list connection is back: the dialog checks it (and closes).
    virtual void Check_Reconnect_Dialog() = 0;
    virtual void Close_Goodbye() = 0;
    // The tables close, remembered to be joined again; the notes windows go.
    virtual void Close_Tables_For_Reconnect() = 0;
    virtual void Rejoin_Tables() = 0;
    // A table is open that no close has been asked of; tables are remembered from a loss.
    virtual bool Tables_Open() = 0;
    virtual bool Tables_Kept() = 0;
};

// The login dialog and what a login showed.
class TLogin_Effects {
public:
    virtual ~TLogin_Effects() = default;
    // The show step for a guest, once the first list connect is reported.
    virtual void Offer_Login() = 0;
    virtual void Offer_Login_After_Loss() = 0;
    virtual void Close_Login() = 0;
    // A LOGIN line went out: the dialog counts its refusals afresh.
    virtual void Login_Sent() = 0;
    virtual bool Player_Logged_In() = 0;
    // The game session was dropped: no login holds (the lobby is left as it is).
    virtual void Forget_Login() = 0;
    // The lobby as a guest finds it (the account panel, the caption, the login controls).
    virtual void Reset_Lobby_To_Guest() = 0;
};

// A box, or the program's end after one. Texts are language keys.
class TEnd_Effects {
public:
    virtual ~TEnd_Effects() = default;
    virtual void Fatal_End_Text(const QString& key) = 0;
    virtual void Warning_Text(const QString& key) = 0;
    // The program is ending: nothing reconnects.
    virtual bool App_Ending() = 0;
};

// The lobby's side of the balancer's hand-over to the list server.
class TBalance_Effects {
public:
    virtual ~TBalance_Effects() = default;
    // Before the game queues open: the web hand-over, the notes, the time zone, the list
    // information file, no game names.
    virtual void Before_Game_Queues() = 0;
    // After: a guest's lobby with its money, options and hand names, and no table.
    virtual void After_Game_Queues() = 0;
};
