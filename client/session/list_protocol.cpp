/*
 * Turns each text line from the list connection into a change of list state, a record for the
 * lists view or a reply to the server. A line is cut into views once and offered to an ordered
 * table of rows, where a handler may end the walk or let later rows see it. Records mark which
 * list they touched, and the closing "#END" uses those marks to restore the selection and send
 * what was deferred. List_Kind ties requests to answers: the sender sets it, and stamps and
 * records without a kind are filed by it.
 */
#include "client/session/list_protocol.h"

#include <algorithm>

#include <QTimer>

#include "client/services/config.h"
#include "client/services/player_identity.h"
#include "client/session/gr_words.h"
#include "client/session/lobby_session.h"
#include "common/fields.h"

namespace {

const QString kLocked = QStringLiteral("Locked");
const QString kUnlocked = QStringLiteral("Unlocked");

// Equality with a literal, inline: every line meets several of these tests.
template <qsizetype N>
bool Is(QStringView text, const char16_t (&word)[N]) {
    // N counts the literal's terminating zero: u"TS" has N = 3 and matches only a text of size 2.
    // The size test comes first, so std::equal never reads past the view.
    return text.size() == N - 1 && std::equal(word, word + N - 1, text.utf16());
}

template <qsizetype N>
bool Starts(QStringView text, const char16_t (&word)[N]) {
    return text.size() >= N - 1 && std::equal(word, word + N - 1, text.utf16());
}

bool Always(const TList_Protocol::TLine&) {
    return true;
}

// The text up to the first sep (all of it without one): the line's first word and field are
// read as views of it, once.
QStringView First_Field(const QString& line, char16_t sep) {
    // Without a separator indexOf gives -1 and the whole line is the field. The view points into
    // line's own text, so it must not outlive that string.
    const qsizetype at = line.indexOf(QChar(sep));
    return at < 0 ? QStringView(line) : QStringView(line).first(at);
}

bool Blank(const QString& line) {
    for (const QChar c : line)
        if (!c.isSpace()) return false;
    return true;
}

}  // namespace

TClient_Context& TList_Protocol::Context() const {
    return session_.Context();
}

// Copying the effects copies four references, so the objects behind them must outlive this one.
TList_Protocol::TList_Protocol(TLobby_Session& session, const TEffects& effects)
    : session_(session), fx_(effects) {}

// Empty stamps make the next UPDATE go out without one, and TPoker_Unrequested keeps the timer off
// the tournament list until Request_Tourn_List has run. Lock_Groups is not touched:
// Lock_Groups_Line rebuilds it whole.
void TList_Protocol::Reset_List_State() {
    List_Kind.clear();
    TS_Poker.clear();
    TS_TPoker.clear();
    Update_Toggle = false;
    Update_Open = false;
    TPoker_Unrequested = true;
    First_List = true;
    First_List_Check = true;
    Tables_Updated = Tourns_Updated = Tourn_Burst = false;
    Rest_Request_Waiting = false;
    Rest_Request.clear();
    Selection_Moved = false;
    Info_TableName.clear();
    Server_Total.clear();
}

const QList<TList_Protocol::Row>& TList_Protocol::List_Rows() {
    using P = TList_Protocol;
    // The order matters. "QUIT connection" stands before the balancer row, so it works in both
    // phases; the balancer row stands before the record rows, so their data sets are asked for
    // first. The catch-all must stay last.
    static const QList<Row> rows = {
        {[](const TLine& l) {
             return Is(l.w1, u"QUIT") && Parse(u' ', l.line, 2) == u"connection";
         },
         &P::Quit_Connection, true},
        // The balancer's lines name the servers; the list server's lines need the data sets.
        {Always, &P::Balancer_Or_Lists, false},
        {[](const TLine& l) { return Is(l.w1, u"TS"); }, &P::Time_Stamp, false},
        {[](const TLine& l) { return Is(l.w1, u"TOTAL"); }, &P::Total, false},
        {[](const TLine& l) { return Starts(l.line, u"PING"); }, &P::Ping, false},
        {[](const TLine& l) { return Is(l.head, u"#END"); }, &P::End, false},
        {[](const TLine& l) { return Starts(l.head, u"CHANNEL"); }, &P::Channel, false},
        {[](const TLine& l) { return Is(l.head, u"HANNEL") || Is(l.head, u"TOTAL"); },
         &P::Unknown_Channel, true},
        {Always, &P::Not_Understood, true},
    };
    return rows;
}

void TList_Protocol::Traiter_socket_Lobby(const QString& line) {
    fx_.Link.Log_Line(QStringLiteral(" -> "), line);
    if (Blank(line)) return;
    // "CHANNEL T_POKER|5" gives w1 "CHANNEL" and head "CHANNEL T_POKER"; a line without "|" is its
    // own head.
    TLine l{line, First_Field(line, u' '), First_Field(line, u'|'), false};
    for (const Row& row : List_Rows()) {
        if (!row.Test(l)) continue;
        // The handler runs in either case; Stop only matters when it returns false.
        if ((this->*row.Handle)(l) || row.Stop) return;
    }
}

bool TList_Protocol::Quit_Connection(TLine&) {
    TLobby_Session& s = session_;
    if (s.ClientGame) s.ClientGame->Disconnect(true);
    Context().UserName = QStringLiteral("GUEST");
    s.fx_.Login.Reset_Lobby_To_Guest();
    // Must be set before the list connection is closed: OnSocketDisconnect takes this flag and
    // returns before its steps for a lost connection, which would disconnect the new game session.
    s.List_Cycle_Asked = true;
    if (s.ClientLobby) s.ClientLobby->Disconnect(true);
    if (s.ClientGame) s.ClientGame->Connect(false);
    if (s.ClientLobby) s.ClientLobby->Connect(false);
    return true;
}

bool TList_Protocol::Balancer_Or_Lists(TLine& l) {
    TLobby_Session& s = session_;
    // In the balancer phase this returns true, so no later row sees the line.
    if (!s.Balancer_Phase) {
        fx_.Records.Ensure_Data();
        return false;
    }
    s.Get_The_Ip(l.line);
    // The game connection starts once the balancer has named the game server. A session whose
    // end is not yet reported (or is held for the lines before it) is not followed by a new one
    // here: that end decides.
    if (s.ClientGame && !s.ClientGame->GetHost().isEmpty() && !s.Game_Protocol_Sent &&
        !s.Game_Disconnect_Deferred && !s.Game_Error_Deferred)
        s.ClientGame->Connect(false);
    return true;
}

bool TList_Protocol::Time_Stamp(TLine& l) {
    // Set even for a stamp that is dropped below, so Not_Understood does not log the line a second
    // time.
    l.known = true;
    // The stamp is echoed in the next UPDATE: only a number is kept.
    const QString stamp = Parse(u' ', l.line, 2);
    // Only ASCII digits pass, at most 20 of them; "12a" is dropped and the previous stamp stays in
    // use.
    const bool number =
        !stamp.isEmpty() && stamp.size() <= 20 &&
        std::all_of(stamp.begin(), stamp.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (number)
        (List_Kind == u"T" ? TS_TPoker : TS_Poker) = stamp;
    else
        fx_.Link.Log_Line(QStringLiteral(" !! "),
                          QStringLiteral("time stamp that is not a number dropped: ") + l.line);
    fx_.Display.Show_Clock();
    return false;
}

bool TList_Protocol::Total(TLine& l) {
    l.known = true;
    // The selection is saved before the burst's records arrive, so that End can look for it
    // afterwards.
    fx_.Selection.Keep_Selection();
    Server_Total = Parse(u' ', l.line, 3);
    return false;
}

bool TList_Protocol::Ping(TLine& l) {
    l.known = true;
    if (fx_.Link.List_Connected())
        fx_.Link.Send_List(QStringLiteral("PONG ") + Parse(u' ', l.line, 2));
    return false;
}

bool TList_Protocol::End(TLine& l) {
    l.known = true;
    Update_Open = false;
    fx_.Records.End_Bursts();

    // Needs a tournament record of this burst received while logged in; otherwise the request
    // stays waiting for a later "#END".
    if (Tourn_Burst && Rest_Request_Waiting) {
        fx_.Link.Send_Game(Rest_Request);
        Rest_Request_Waiting = false;
    }
    if (Tourns_Updated) {
        const QString selected = fx_.Selection.Selected_Tourn();
        fx_.Link.Log_Text(QStringLiteral("--------->TPoker: Locating ") + selected);
        if (fx_.Selection.Locate_Tourn(selected)) {
            fx_.Link.Log_Text(QStringLiteral("--------->Located, Goto ") + selected);
        } else {
            fx_.Link.Log_Text(QStringLiteral("--------->Not located, Goto first"));
            Selection_Moved = true;
            const QString first = fx_.Selection.Focus_First_Tourn();
            if (!first.isEmpty()) fx_.Link.Send_Game(QStringLiteral("TOURNINFO ") + first);
        }
        Tourns_Updated = false;
    }
    if (Tables_Updated) {
        const QString selected = fx_.Selection.Selected_Table();
        fx_.Link.Log_Text(QStringLiteral("--------->Poker: Locating ") + selected);
        if (fx_.Selection.Locate_Ring(selected)) {
            fx_.Link.Log_Text(QStringLiteral("--------->Located, Goto ") + selected);
        } else {
            fx_.Selection.Focus_First_Ring();
            fx_.Link.Log_Text(QStringLiteral("--------->Not located, Goto first"));
        }
        Tables_Updated = false;
    }
    Tourn_Burst = false;
    // The timers start only here, so their ticks follow the first complete list.
    if (First_List) {
        if (session_.Timer_connection) session_.Timer_connection->start();
        if (session_.Timer_Update) session_.Timer_Update->start();
        fx_.Display.First_List_Shown();
        First_List = false;
    }
    if (First_List_Check) {
        fx_.Display.Check_Empty_List();
        First_List_Check = false;
    }
    fx_.Display.Show_Grid();
    return false;
}

bool TList_Protocol::Channel(TLine& l) {
    // Version 5 names the list in the head. Otherwise the head is a bare "CHANNEL" and List_Kind
    // decides, with "R" and empty both meaning ring records. A head that matches neither form
    // leaves known false and ends in Not_Understood.
    if (Is(Context().Protocol_Version, u"5")) {
        if (Is(l.head, u"CHANNEL T_POKER")) {
            l.known = true;
            process_Tournaments(l.line);
        } else if (Is(l.head, u"CHANNEL POKER")) {
            l.known = true;
            process_Regular_Tables(l.line);
        }
    } else if (Is(l.head, u"CHANNEL")) {
        l.known = true;
        if (List_Kind == u"T")
            process_Tournaments(l.line);
        else
            process_Regular_Tables(l.line);
    }
    return false;
}

// "TOTAL 0 12" does not come here, as its head is the whole line; a bare "TOTAL" does, after Total
// has handled it.
bool TList_Protocol::Unknown_Channel(TLine& l) {
    fx_.Link.Log_Line(QStringLiteral(" !! "),
                      QStringLiteral("Uknown channel:  ") + l.head.toString());
    return true;
}

bool TList_Protocol::Not_Understood(TLine& l) {
    if (!l.known)
        fx_.Link.Log_Line(QStringLiteral(" !! "), QStringLiteral("list line not understood, dropped"));
    return true;
}

void TList_Protocol::process_Regular_Tables(const QString& line) {
    Tables_Updated = true;
    fx_.Records.Ring_Record(line);
}

void TList_Protocol::process_Tournaments(const QString& line) {
    Tourns_Updated = true;
    Tourn_Burst = Context().UserName != u"GUEST";
    // An empty optional leaves the waiting flag as earlier records set it.
    if (const std::optional<bool> waiting = fx_.Records.Tourn_Record(line))
        Rest_Request_Waiting = *waiting;
}

void TList_Protocol::Send_List_Update() {
    // On a stalled link the requests would pile up and their answers come at once: one at a
    // time, and a skipped tick leaves the turn of the lists as it was.
    if (Update_Open) return;
    const bool before = Update_Toggle;
    // The turn passes even when nothing is sent: with the ring view hidden, ticks 1 and 3 send
    // nothing while 2 and 4 can still ask for tournaments.
    Update_Toggle = !Update_Toggle;
    if (!before) {
        if (fx_.Selection.Ring_View_Shown()) {
            fx_.Link.Send_List(QStringLiteral("UPDATE poker ") + TS_Poker);
            List_Kind = QStringLiteral("R");
            Update_Open = true;
        }
    } else if (!TPoker_Unrequested) {
        fx_.Link.Send_List(QStringLiteral("UPDATE t_poker ") + TS_TPoker);
        List_Kind = QStringLiteral("T");
        Update_Open = true;
    }
}

void TList_Protocol::Ring_List_Shown() {
    List_Kind.clear();
}

void TList_Protocol::Request_Tourn_List(bool everyTime) {
    // Before the first "#END" even everyTime sends nothing.
    if (First_List || (!everyTime && !TPoker_Unrequested)) return;
    TPoker_Unrequested = false;
    List_Kind = QStringLiteral("T");
    fx_.Link.Send_List(QStringLiteral("LIST t_poker"));
}

bool TList_Protocol::Set_Info_Table(const QString& name) {
    if (name == Info_TableName) return false;
    Info_TableName = name;
    return true;
}

void TList_Protocol::Lock_Groups_Line(const QStringList& w) {
    // The line is only built here, with the user name of this moment; End sends it once the
    // tournament records say it is waiting.
    Rest_Request = QStringLiteral("REQRESTGAMES ") + Word_At(w, 9) + u' ' + Word_At(w, 10) + u' ' +
                   Word_At(w, 4) + u' ' + Context().UserName;
    Lock_Groups.clear();
    const auto apply = [this](const QString& word, const QString& state) {
        // Without "=" indexOf gives -1, so mid(0) takes the whole word as codes.
        const QString codes = word.mid(word.indexOf(u'=') + 1);
        for (const QString& code : codes.split(u',', Qt::SkipEmptyParts)) {
            Lock_Groups.append(code);
            fx_.Records.Set_Group_Lock(code, state);
        }
    };
    // The markers split one flat list: "x=3,7" and "y=9" give L, 3, 7, U, 9. A code in both words
    // is set to locked first and unlocked last.
    Lock_Groups.append(QStringLiteral("L"));
    apply(Word_At(w, 5), kLocked);
    Lock_Groups.append(QStringLiteral("U"));
    apply(Word_At(w, 6), kUnlocked);
}
