#pragma once
// The game connection's lines: connection-level words, then the lobby's own families and the
// lines that belong to table and tournament windows. No widgets: what must happen outside goes
// through the effects, one interface per concern.
#include <QList>
#include <QString>
#include <QStringList>

#include "client/session/dispatch_effects.h"
#include "client/session/gr_routing.h"

class TGame_Dispatch {
public:
    TGame_Dispatch(const TDispatch_Effects& effects, TClient_Context& context);
    TClient_Context& Context() const { return Routing.Context(); }

    // Once per line of the game queue.
    void Traiter_List_Message(const QString& received);
    // line carries the appended blank; words are its words.
    void handle_message(const QString& line, const QStringList& words);
    // Once per line of the chat queue.
    void Traiter_List_chat_Message(const QString& received);
    void Message_Balance(const QStringList& words);

    TGr_Routing Routing;
    bool Just_Accepted = false;
    bool Tourn_Rejoin[3] = {false, false, false};
    QString Last_Notification_Id;

    struct TLine {
        const TLine_Text& line;  // with the appended blank
        const QStringList& w;
    };
    using Row = TSession_Row<bool (TGame_Dispatch::*)(const TLine&)>;
    // The connection-level words, then the lobby's families, in the order they are tried.
    static const QList<Row>& Connection_Rows();
    static const QList<Row>& Message_Rows();

private:
    // The table window of a slot word, range-checked; a word that names no slot drops the line
    // with a log entry.
    TRouted_Table* Routed_Table(QStringView slotWord, const TLine_Text& line);

    bool Ts_Exit(const TLine& l);
    bool Ts_Enter(const TLine& l);
    bool Denied(const TLine& l);
    bool Ping(const TLine& l);
    bool Pong(const TLine& l);
    bool To_Handle_Message(const TLine& l);

    bool Accepted_Gate(const TLine& l);
    bool Watching_As_Guest(const TLine& l);
    bool Login_Needed(const TLine& l);
    bool Other_Location(const TLine& l);
    bool Ignored(const TLine& l);
    bool Join_Refused(const TLine& l);
    bool Quit_Geoip(const TLine& l);
    bool Quit_New_Login(const TLine& l);
    bool Quit_Ban(const TLine& l);
    bool Quit_Kick(const TLine& l);
    bool Popup_Data(const TLine& l);
    bool Promo_Data(const TLine& l);
    bool Company(const TLine& l);
    bool Company_Members(const TLine& l);
    bool Short_Notification(const TLine& l);
    bool Company_Notification(const TLine& l);
    bool System_Notification(const TLine& l);
    bool Member(const TLine& l);
    bool User_Profile(const TLine& l);
    bool Stars(const TLine& l);
    bool Membership(const TLine& l);
    bool Vorlak_Soldier(const TLine& l);
    bool Accepted(const TLine& l);
    bool Balance(const TLine& l);
    bool Window_Line(const TLine& l);
    bool Table_Lost(const TLine& l);
    bool Grb(const TLine& l);
    bool Gbo(const TLine& l);
    bool Rejected(const TLine& l);

    static const TRows_By_First<Row>& Connection_Index();
    static const TRows_By_First<Row>& Message_Index();
    void Run(const TRows_By_First<Row>& rows, const TLine& l);
    QString Ban_Text(const QStringList& w) const;

    TDispatch_Effects fx_;
};
