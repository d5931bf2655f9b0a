#pragma once
// The list connection after the balancer: list requests, the bursts of CHANNEL records between
// TOTAL and #END, PING, time stamps, and the selection kept across each burst. The records are
// read and shown by the lobby's lists view, reached through the effects.
#include <QList>
#include <QString>
#include <QStringList>

#include "client/session/list_effects.h"

class TLobby_Session;
struct TClient_Context;

class TList_Protocol {
public:
    struct TEffects {
        TList_Link& Link;
        TList_Records& Records;
        TList_Selection& Selection;
        TList_Display& Display;
    };
    TList_Protocol(TLobby_Session& session, const TEffects& effects);

    // Once per line of the list queue.
    void Traiter_socket_Lobby(const QString& line);
    void process_Regular_Tables(const QString& line);
    void process_Tournaments(const QString& line);
    // The update timer's request: one list at a time, in turn.
    void Send_List_Update();
    // "GR ... tournament ulgames": the lock groups and the deferred "REQRESTGAMES" line.
    void Lock_Groups_Line(const QStringList& words);
    // The start values (a new lobby window).
    void Reset_List_State();

    // What the lists' view asks of the protocol.
    // The ring list is shown: kindless records are ring records.
    void Ring_List_Shown();
    // The tournament list is shown: "LIST t_poker" once the first list is in; every time
    // when everyTime, else only the first time.
    void Request_Tourn_List(bool everyTime);
    // A "TOURNINFO" request is outstanding (or answered).
    void Set_Tourn_Info_Asked(bool asked) { Selection_Moved = asked; }
    bool Tourn_Info_Asked() const { return Selection_Moved; }
    // The table whose "INFO poker" replies are shown; false when it is that one already.
    bool Set_Info_Table(const QString& name);
    const QString& Info_Table() const { return Info_TableName; }

    QString List_Kind;                // "R", "T" or empty: the last list request's kind
    QString TS_Poker;                 // the ring list's last time stamp
    QString TS_TPoker;                // the tournament list's last time stamp
    bool Update_Toggle = false;       // which list the update timer asks for next
    bool Update_Open = false;         // an UPDATE went out and its burst's "#END" has not come
    bool TPoker_Unrequested = true;   // "LIST t_poker" not sent yet
    bool First_List = true;           // the first "#END" has not been handled
    bool First_List_Check = true;     // the empty-list check of the first "#END" has not run
    bool Tables_Updated = false;      // the burst brought ring records
    bool Tourns_Updated = false;      // the burst brought tournament records
    bool Tourn_Burst = false;         // a tournament record arrived while logged in
    bool Rest_Request_Waiting = false;
    QString Rest_Request;             // the deferred "REQRESTGAMES" line
    bool Selection_Moved = false;     // a "TOURNINFO" request is outstanding
    QString Info_TableName;           // the table of the last "INFO poker" request
    QString Server_Total;             // the server's count of the burst's records (kept, not shown)
    QStringList Lock_Groups;          // "L", the codes locked, "U", the codes unlocked

    struct TLine {
        const QString& line;
        QStringView w1;       // the first word
        QStringView head;     // the first "|" field
        bool known;           // a row understood the line
    };
    struct Row {
        bool (*Test)(const TLine& l);
        bool (TList_Protocol::*Handle)(TLine& l);
        bool Stop;
    };
    // The list lines' handlers in the order they are tried.
    static const QList<Row>& List_Rows();

private:
    // The session's settings and identity.
    TClient_Context& Context() const;
    bool Quit_Connection(TLine& l);
    bool Balancer_Or_Lists(TLine& l);
    bool Time_Stamp(TLine& l);
    bool Total(TLine& l);
    bool Ping(TLine& l);
    bool End(TLine& l);
    bool Channel(TLine& l);
    bool Unknown_Channel(TLine& l);
    bool Not_Understood(TLine& l);

    TLobby_Session& session_;
    TEffects fx_;
};
