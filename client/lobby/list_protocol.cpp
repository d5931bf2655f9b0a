// The list connection after the balancer: list requests, the bursts of CHANNEL records between
// TOTAL and #END, PING, time stamps, and the selection kept across each burst.
#include <algorithm>

#include <QDateTime>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include "client/lobby/list_models.h"
#include "client/lobby/list_standins.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/lang_texts.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"

QString List_Kind;
QString TS_Poker;
QString TS_TPoker;
bool Update_Toggle = false;
bool Update_Open = false;
bool TPoker_Unrequested = true;
bool First_List = true;
bool First_List_Check = true;
bool Tables_Updated = false;
bool Tourns_Updated = false;
bool Tourn_Burst = false;
bool Rest_Request_Waiting = false;
QString Rest_Request;
bool Selection_Moved = false;
QString Info_TableName;

namespace {

// The server's count of the burst's records (kept, not shown).
QString Server_Total;

const QString kLocked = QStringLiteral("Locked");

// The selection's trace lines go to the message log as they are.
void Log_Text(const QString& text) {
    if (frmLogs) frmLogs->Add_Line(text);
}
const QString kUnlocked = QStringLiteral("Unlocked");

}  // namespace

void Reset_List_State() {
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

namespace lists {

const List_Context& Context(Tlobby_form1* form) {
    // Rebuilt only when one of its inputs changed: records arrive by the thousand.
    static List_Context ctx;
    static Tlobby_form1* owner = nullptr;
    const bool loggedIn = UserName != u"GUEST";
    if (owner != form || ctx.Site != ClientConfig.Name || ctx.Currency_create != Currency_create ||
        ctx.TimeZone_Bias != TimeZone_Bias) {
        owner = form;
        ctx.Site = ClientConfig.Name;
        ctx.Currency_create = Currency_create;
        ctx.Money = Default_Money(Currency_create);
        ctx.TimeZone_Bias = TimeZone_Bias;
        ctx.Lang = [form](const QString& key) { return form->GetLangText(key); };
        ctx.Months_Lang.clear();
    }
    if (ctx.Months_Lang != Lang || ctx.Months.isEmpty()) {
        ctx.Months_Lang = Lang;
        ctx.Months = Month_Names(form->GetLangText(QStringLiteral("sMonthNames")));
    }
    ctx.Logged_In = loggedIn;
    return ctx;
}

// Starts a burst on a list's view: rows are placed once, when the burst ends or, at the
// latest, when the drain of received lines returns to the event loop.
class Form_Transport : public Transport {
public:
    bool List_Connected(Tlobby_form1* f) override {
        return f->Session->ClientLobby && f->Session->ClientLobby->GetConnected();
    }
    void Send_List(Tlobby_form1* f, const QString& line) override { f->Sending_list_socket(line); }
    void Send_Game(Tlobby_form1* f, const QString& line) override { f->Sending_socket(line); }
};

Form_Transport Default_Transport;
Transport* Current_Transport = &Default_Transport;

void Set_Transport(Transport* t) {
    Current_Transport = t ? t : &Default_Transport;
}
bool List_Connected(Tlobby_form1* f) {
    return Current_Transport->List_Connected(f);
}
void Send_List(Tlobby_form1* f, const QString& line) {
    Current_Transport->Send_List(f, line);
}
void Send_Game(Tlobby_form1* f, const QString& line) {
    if (!line.trimmed().isEmpty()) Current_Transport->Send_Game(f, line);
}

// The burst ends (and the view sorts again) once the list drain has caught up, not between
// the slices of one drain: a flood would otherwise sort the whole list at every slice.
void End_Burst_When_Drained(Tlobby_form1* form, TList_View_Model* rows) {
    if (form->Session->List_Drain_Queued) {
        QTimer::singleShot(0, form, [form, rows] { End_Burst_When_Drained(form, rows); });
        return;
    }
    rows->End_Burst();
}

void Begin_Burst(Tlobby_form1* form, TList_View_Model* rows) {
    if (rows->In_Burst()) return;
    rows->Begin_Burst();
    QTimer::singleShot(0, form, [form, rows] { End_Burst_When_Drained(form, rows); });
}

}  // namespace lists

void Tlobby_form1::Traiter_socket_Lobby(const QString& line) {
    Log_Line(QStringLiteral(" -> "), line);
    if (line.trimmed().isEmpty()) return;
    const QString w1 = Parse(QStringLiteral(" "), line, 1);

    if (w1 == u"QUIT" && Parse(QStringLiteral(" "), line, 2) == u"connection") {
        if (Session->ClientGame) Session->ClientGame->Disconnect(true);
        UserName = QStringLiteral("GUEST");
        Reset_Lobby_To_Guest();
        Session->List_Cycle_Asked = true;
        if (Session->ClientLobby) Session->ClientLobby->Disconnect(true);
        if (Session->ClientGame) Session->ClientGame->Connect(false);
        if (Session->ClientLobby) Session->ClientLobby->Connect(false);
        return;
    }

    if (Session->Balancer_Phase) {
        Get_The_Ip(line);
        // The game connection starts once the balancer has named the game server. A session
        // whose end is not yet reported (or is held for the lines before it) is not followed
        // by a new one here: that end decides.
        if (Session->ClientGame && !Session->ClientGame->GetHost().isEmpty() &&
            !Session->Game_Protocol_Sent && !Session->Game_Disconnect_Deferred &&
            !Session->Game_Error_Deferred)
            Session->ClientGame->Connect(false);
        return;
    }

    lists::Ensure_Data(this);
    const QString head = Parse(QStringLiteral("|"), line, 1);
    bool known = false;

    if (w1 == u"TS") {
        known = true;
        // The stamp is echoed in the next UPDATE: only a number is kept.
        const QString stamp = Parse(QStringLiteral(" "), line, 2);
        const bool number = !stamp.isEmpty() && stamp.size() <= 20 &&
                            std::all_of(stamp.begin(), stamp.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (number)
            (List_Kind == u"T" ? TS_TPoker : TS_Poker) = stamp;
        else
            Log_Line(QStringLiteral(" !! "),
                     QStringLiteral("time stamp that is not a number dropped: ") + line);
        if (Window && Window->spSkinLbReloj) {
            QLabel* clock = Window->spSkinLbReloj;
            const auto tick = [clock] {
                clock->setText(
                    QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")));
            };
            tick();
            // Between stamps, and while the server is silent, the machine's clock moves it on.
            if (!clock->findChild<QTimer*>(QStringLiteral("tmrClock"))) {
                auto* timer = new QTimer(clock);
                timer->setObjectName(QStringLiteral("tmrClock"));
                QObject::connect(timer, &QTimer::timeout, clock, tick);
                timer->start(1000);
            }
        }
    }

    if (w1 == u"TOTAL") {
        known = true;
        Selected_Table = lists::Current_Ring_Name(this);
        Selected_Tourn = lists::Current_Tourn_Id(this);
        Server_Total = Parse(QStringLiteral(" "), line, 3);
    }

    if (line.startsWith(QLatin1StringView("PING"))) {
        known = true;
        if (lists::List_Connected(this))
            lists::Send_List(this, QStringLiteral("PONG ") + Parse(QStringLiteral(" "), line, 2));
    }

    if (head == u"#END") {
        known = true;
        Update_Open = false;
        ViewGamesRows->End_Burst();
        ViewTournamentsRows->End_Burst();

        if (Tourn_Burst && Rest_Request_Waiting) {
            lists::Send_Game(this, Rest_Request);
            Rest_Request_Waiting = false;
        }
        if (Tourns_Updated) {
            Log_Text(QStringLiteral("--------->TPoker: Locating ") + Selected_Tourn);
            if (lists::Locate_Tourn(this, Selected_Tourn)) {
                Log_Text(QStringLiteral("--------->Located, Goto ") + Selected_Tourn);
            } else {
                Log_Text(QStringLiteral("--------->Not located, Goto first"));
                Selection_Moved = true;
                lists::Focus_Tourn_Row(this, 0, false);
                Selected_Tourn = lists::Current_Tourn_Id(this);
                if (!Selected_Tourn.isEmpty())
                    lists::Send_Game(this, QStringLiteral("TOURNINFO ") + Selected_Tourn);
            }
            Tourns_Updated = false;
        }
        if (Tables_Updated) {
            Log_Text(QStringLiteral("--------->Poker: Locating ") + Selected_Table);
            if (lists::Locate_Ring(this, Selected_Table)) {
                Log_Text(QStringLiteral("--------->Located, Goto ") + Selected_Table);
            } else {
                lists::Focus_Ring_Row(this, 0);
                Log_Text(QStringLiteral("--------->Not located, Goto first"));
            }
            Tables_Updated = false;
        }
        Tourn_Burst = false;
        if (First_List) {
            if (Timer_connection) Timer_connection->start();
            if (Timer_Update) Timer_Update->start();
            Load_GameTypes();
            lists::Select_First_Game_Type(this);
            bGTMoneyClick();
            First_List = false;
        }
        if (First_List_Check) {
            if (!Free_Version) Check_EmptyGameList();
            First_List_Check = false;
        }
        if (Grid_Hidden) {
            Grid_Hidden = false;
            if (Window && Window->cxGridLobby) Window->cxGridLobby->show();
        }
    }

    if (Protocol_Version == u"5") {
        if (head == u"CHANNEL T_POKER") {
            known = true;
            process_Tournaments(line);
        } else if (head == u"CHANNEL POKER") {
            known = true;
            process_Regular_Tables(line);
        }
    } else if (head == u"CHANNEL") {
        known = true;
        if (List_Kind == u"T")
            process_Tournaments(line);
        else
            process_Regular_Tables(line);
    }

    if (head == u"HANNEL" || head == u"TOTAL") {
        Log_Line(QStringLiteral(" !! "), QStringLiteral("Uknown channel:  ") + head);
        return;
    }
    if (!known)
        Log_Line(QStringLiteral(" !! "), QStringLiteral("list line not understood, dropped"));
}

void Tlobby_form1::process_Regular_Tables(const QString& line) {
    lists::Ensure_Data(this);
    Tables_Updated = true;
    const Ring_Result r = Read_Ring_Record(line, lists::Context(this));
    if (r.kind == Record_Result::Malformed) {
        Log_Line(QStringLiteral(" !! "), r.Reason + QStringLiteral(", dropped"));
        ViewGamesRows->Set_Filtered(true);
        return;
    }
    if (r.Add_Game_Name && !Game_Names.contains(r.Row.NameOfGame))
        Game_Names.append(r.Row.NameOfGame);
    if (r.Prices_Set) {
        Price_Prefix = r.Price_Prefix;
        Price_Suffix = r.Price_Suffix;
    }
    if (r.kind == Record_Result::Upsert || r.kind == Record_Result::Remove) {
        // The grid's row requests stay quiet while the data set changes under them.
        Ring_Controls_Disabled = true;
        lists::Begin_Burst(this, ViewGamesRows);
        if (r.kind == Record_Result::Upsert)
            JvData->Upsert(r.Row);
        else
            JvData->Remove(r.Row.NameOfTable);
        Ring_Controls_Disabled = false;
    }
    ViewGamesRows->Set_Filtered(true);
}

void Tlobby_form1::process_Tournaments(const QString& line) {
    lists::Ensure_Data(this);
    Tourns_Updated = true;
    Tourn_Burst = UserName != u"GUEST";
    const Tourn_Result r = Read_Tourn_Record(line, lists::Context(this));
    if (r.kind == Record_Result::Malformed) {
        Log_Line(QStringLiteral(" !! "), r.Reason + QStringLiteral(", dropped"));
        return;
    }
    if (r.kind == Record_Result::Skipped) return;
    if (r.Prices_Set) {
        Price_Prefix = r.Price_Prefix;
        Price_Suffix = r.Price_Suffix;
    }
    Tourn_List_Updating = true;
    lists::Begin_Burst(this, ViewTournamentsRows);
    if (r.kind == Record_Result::Remove) {
        if (JvTourData->Remove(r.Row.TypeTournament, r.Row.Id)) Tourn_Locks.Remove(r.Row.Id);
    } else {
        const int known = Tourn_Locks.Find(r.Row.Id);
        QString state =
            known >= 0 ? Tourn_Locks.At(known).State : (UserName != u"GUEST" ? kUnlocked : kLocked);
        if (state != kUnlocked) state = kLocked;
        Rest_Request_Waiting = Tourn_Locks.Record(r.Row.Id, r.Lock_Code, state);
        TTourn_Row row = r.Row;
        row.Locked = state;
        JvTourData->Upsert(std::move(row));
    }
    ViewTournamentsRows->Set_Filtered(true);
    Tourn_List_Updating = false;
}

void Tlobby_form1::Send_List_Update() {
    // On a stalled link the requests would pile up and their answers come at once: one at a
    // time, and a skipped tick leaves the turn of the lists as it was.
    if (Update_Open) return;
    const bool before = Update_Toggle;
    Update_Toggle = !Update_Toggle;
    if (!before) {
        if (lists::Ring_View_Shown(this)) {
            lists::Send_List(this, QStringLiteral("UPDATE poker ") + TS_Poker);
            List_Kind = QStringLiteral("R");
            Update_Open = true;
        }
    } else if (!TPoker_Unrequested) {
        lists::Send_List(this, QStringLiteral("UPDATE t_poker ") + TS_TPoker);
        List_Kind = QStringLiteral("T");
        Update_Open = true;
    }
}
