#pragma once
// What a table's state makes happen outside itself, by concern. The seats and the table's line
// handlers reach all of it through one TTable_Effects; the window implements the five parts,
// a test records them.
#include <QString>
#include <QStringList>
#include <optional>

// What the owning tournament window offers a table opened by it; read only.
struct TTourn_Info {
    bool Registered = false;
    qint64 Buyin = 0, Fee = 0;  // cents
    QString Stakes;             // "100/200 ..."
    QString Blind_Small, Blind_Big;
};

// The client's services: language texts, player options, sounds, pictures, logs and the clock.
class TTable_Client {
public:
    virtual ~TTable_Client() = default;
    virtual QString Text(const QString& key) = 0;  // language text
    virtual bool Option_On(int slot) = 0;          // player option slot 1 to 10 is "on"
    virtual void Play_Sound(const QString& literal) = 0;
    virtual bool Picture_Exists(const QString& file) = 0;  // a card picture can be loaded
    virtual int Tables_Count() = 0;                        // open table windows of the lobby
    virtual void Log(const QString& text) = 0;
    // A line for the message log window (received lines; never other players' hidden cards).
    virtual void Message_Log(const QString& line) = 0;
    // Lines whose handlers belong to later work: logged, nothing changes.
    virtual void Stand_In(const QString& what, const QStringList& words) = 0;
    virtual quint64 Tick_Count() = 0;
};

// The game connection and the tournament that owns the table.
class TTable_Link {
public:
    virtual ~TTable_Link() = default;
    virtual void Send(const QString& line) = 0;
    virtual bool Game_Connected() { return true; }
    virtual std::optional<TTourn_Info> Tournament_Info() = 0;
};

// The canvas, the labels, the message bar and the chat.
class TTable_View {
public:
    virtual ~TTable_View() = default;
    virtual void Redraw() = 0;
    // The window caption and the labels changed (caption, round, rake, watchers, expiry).
    virtual void Texts_Changed() = 0;
    // The message bar with its close button, for seconds.
    virtual void Show_Message_Bar(const QString& kind, const QString& text, int seconds) = 0;
    // The game-start countdown's bar: the same, without the close button.
    virtual void Show_Countdown_Bar(const QString& kind, const QString& text, int seconds) {
        Show_Message_Bar(kind, text, seconds);
    }
    // Hides the message bar while the tournament message panel shows (a turn passing).
    virtual void Hide_Message_Bar() = 0;
    // Hides the message bar whatever shows: the betting prompt needs the room.
    virtual void Hide_Prompt_Bar() { Hide_Message_Bar(); }
    // A seat's avatar and rank pictures through the picture download cache.
    virtual void Load_Avatar(int seat, const QString& avatar, const QString& rank) = 0;
    virtual void Hide_Gauge1() = 0;
    // A dealer-chat row of a seat's action.
    virtual void Dealer_Chat_Message(const QString& name, const QString& phrase,
                                     const QString& amount) = 0;
    // A hand-result row (the chat grid and the hand-history window).
    virtual void AddTextToMemoGame_chat_Message(const QString& player, const QString& game,
                                                const QString& text) = 0;
    // The winning cards are raised: the table's picture becomes the last hand's.
    virtual void Capture_Last_Hand() = 0;
    // The hand ended: the last-hand button is enabled, the table picture's hint cleared.
    virtual void Hand_Ended() {}
};

// The player's controls (table_prompt.cpp): the window mirrors the changed state, shows an
// error box, asks the free-check fold question (answered through Free_Fold_Answer), and keeps
// the focus across a prompt.
class TTable_Prompt_View {
public:
    virtual ~TTable_Prompt_View() = default;
    virtual void Set_Actions_invisible() = 0;
    virtual void Hide_PrePlayButtons() = 0;
    virtual void Actions_Changed() {}
    virtual void Show_Error(const QString&) {}
    virtual void Ask_Free_Fold() {}
    virtual void Prompt_Starts() {}
    virtual void Prompt_Ends() {}
};

// The buy-in panel, the waiting list and the refusals.
class TTable_Buyin_View {
public:
    virtual ~TTable_Buyin_View() = default;
    virtual void Display_buy() = 0;
    virtual void Can_buyin(int seat, int seconds) = 0;
    virtual void Buyin_Accepted() {}
    // The tournament re-buy offer (Tbuyin_Countdown is set).
    virtual void Show_Tbuy() = 0;
    // A text in the buy-in panel's error strip.
    virtual void Buy_Error(const QString& text) = 0;
    virtual void Message_erreur(const QStringList& words) = 0;
    virtual void ok_waiting(int count) = 0;
    virtual void Set_WaitingCount(int count) = 0;
    virtual void Set_Waiting_List_Visible(bool visible) = 0;
    // The user's seat ended the hand with nothing: the rebuy follows after a pause.
    virtual void Bust_Rebuy() = 0;
};

// The one road of a table's effects.
struct TTable_Effects {
    TTable_Client& Client;
    TTable_Link& Link;
    TTable_View& View;
    TTable_Prompt_View& Prompt;
    TTable_Buyin_View& Buyin;
};
