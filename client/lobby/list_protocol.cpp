// The lobby window's side of the list protocol (the session's): the records read into the data
// sets in bursts, the grids' selection, and the window around the lists.
#include <QDateTime>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_for_session.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/config.h"
#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"

namespace {

const QString kLocked = QStringLiteral("Locked");
// Tourn_Record writes only these two texts into a row's Locked field and compares against
// kUnlocked exactly, case included.
const QString kUnlocked = QStringLiteral("Unlocked");

// The same text, most often the very same string: a burst's records share their texts.
bool Same(const QString& a, const QString& b) {
    // The pointer test is only a shortcut: when two strings have different buffers the full
    // comparison decides, so the answer is that of a plain ==. The size is tested too because a
    // shared start alone does not prove equal length.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool Holds(const QStringList& list, const QString& text) {
    for (const QString& s : list)
        if (Same(s, text)) return true;
    return false;
}

// Assigns only on a real difference, so an equal text in another buffer leaves the target's own
// buffer in place and later pointer tests against it still hit.
void Keep(QString& to, const QString& text) {
    if (!Same(to, text)) to = text;
}

}  // namespace

namespace lists {

// Starts a burst on a list's view: rows are placed once, when the burst ends or, at the
// latest, when the drain of received lines returns to the event loop.
class Form_Transport : public Transport {
public:
    bool List_Connected(Tlobby_form1* f) override {
        // A session without a ClientLobby counts as not connected; Session itself must exist.
        return f->Session->ClientLobby && f->Session->ClientLobby->GetConnected();
    }
    void Send_List(Tlobby_form1* f, const QString& line) override { f->Sending_list_socket(line); }
    void Send_Game(Tlobby_form1* f, const QString& line) override { f->Sending_socket(line); }
};

Form_Transport Default_Transport;
// Never null, so the forwarding functions below call through it without a test.
Transport* Current_Transport = &Default_Transport;

// Null puts the default back. The transport is not owned: the caller keeps it alive until another
// one is set.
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
    // Blank lines are dropped here, whereas Send_List passes on whatever it gets. The trim is only
    // for the test; the line goes out with its spaces.
    if (!line.trimmed().isEmpty()) Current_Transport->Send_Game(f, line);
}

// The burst ends (and the view sorts again) once the list drain has caught up, not between
// the slices of one drain: a flood would otherwise sort the whole list at every slice.
void End_Burst_When_Drained(Tlobby_form1* form, TList_View_Model* rows) {
    if (form->Session->List_Drain_Pending()) {
        // The rows of the slices so far reach the grid at this turn, in one insert.
        rows->Data()->Announce_Rows();
        // A zero timer lets the event loop run before the next look, so the drain can go on. With
        // form as context the call is dropped if the form is destroyed; rows is a bare pointer and
        // must live as long as the form.
        QTimer::singleShot(0, form, [form, rows] { End_Burst_When_Drained(form, rows); });
        return;
    }
    // TLobby_List_View::End_Bursts does not cancel the pending timer, so this call can come after
    // the burst was already ended.
    rows->End_Burst();
}

void Begin_Burst(Tlobby_form1* form, TList_View_Model* rows) {
    // Only the first record of a burst arms the timer: 500 records read in one drain give one
    // timer and one final placing.
    if (rows->In_Burst()) return;
    rows->Begin_Burst();
    QTimer::singleShot(0, form, [form, rows] { End_Burst_When_Drained(form, rows); });
}

}  // namespace lists

// Called for every record, so the parts that cost a lookup are cached in ctx_ and remade only when
// their inputs differ. The result is a reference to that cache, and the next call may change it.
const List_Context& TLobby_List_View::Context() {
    Tlobby_form1* form = &lobby_;
    const TClient_Context& c = lobby_.Context();
    if (!ctx_made_ || !Same(ctx_.Site, c.ClientConfig.Name) ||
        !Same(ctx_.Currency_create, c.Currency_create) || ctx_.TimeZone_Bias != c.TimeZone_Bias) {
        ctx_made_ = true;
        ctx_.Site = lobby_.Context().ClientConfig.Name;
        ctx_.Currency_create = lobby_.Context().Currency_create;
        ctx_.Money = Default_Money(lobby_.Context().Currency_create);
        ctx_.TimeZone_Bias = lobby_.Context().TimeZone_Bias;
        // Looks the text up when it is called, so a change of language needs no new function here.
        ctx_.Lang = [form](const QString& key) { return form->GetLangText(key); };
        // Emptying the remembered language makes the test below differ for any non-empty language,
        // so the month names are read again for the new site settings.
        ctx_.Months_Lang.clear();
    }
    // The empty test covers the first call, and repeats the lookup on later calls for as long as
    // it yields no names.
    if (!Same(ctx_.Months_Lang, c.Lang) || ctx_.Months.isEmpty()) {
        ctx_.Months_Lang = lobby_.Context().Lang;
        ctx_.Months = Month_Names(form->GetLangText(QStringLiteral("sMonthNames")));
    }
    // Worked out on every call, since a login changes none of the cached inputs.
    ctx_.Logged_In = c.UserName != u"GUEST";
    return ctx_;
}

// --- Requests and log ----------------------------------------------------------------------

bool TLobby_List_View::List_Connected() {
    return lists::List_Connected(&lobby_);
}
void TLobby_List_View::Send_List(const QString& line) {
    lists::Send_List(&lobby_, line);
}
void TLobby_List_View::Send_Game(const QString& line) {
    lists::Send_Game(&lobby_, line);
}
void TLobby_List_View::Log_Line(const QString& arrow, const QString& text) {
    // The lobby's log line, stamped and written without joining its parts: a list burst logs
    // every record.
    if (frmLogs) frmLogs->Lines->Add_Stamped(arrow, text);
}
void TLobby_List_View::Log_Text(const QString& text) {
    if (frmLogs) frmLogs->Add_Line(text);
}

// --- Records -------------------------------------------------------------------------------

void TLobby_List_View::Ensure_Data() {
    lists::Ensure_Data(&lobby_);
}

void TLobby_List_View::Ring_Record(const QString& line) {
    Tlobby_form1& f = lobby_;
    lists::Ensure_Data(&f);
    Ring_Result r = Read_Ring_Record(line, Context());
    if (r.kind == Record_Result::Malformed) {
        f.Log_Line(QStringLiteral(" !! "), r.Reason + QStringLiteral(", dropped"));
        f.ViewGamesRows->Set_Filtered(true);
        return;
    }
    // Everything that reads r.Row has to stand before the Upsert below, which moves the row away.
    if (r.Add_Game_Name && !Holds(f.Game_Names, r.Row.NameOfGame))
        f.Game_Names.append(r.Row.NameOfGame);
    if (r.Prices_Set) {
        Keep(f.Price_Prefix, r.Price_Prefix);
        Keep(f.Price_Suffix, r.Price_Suffix);
    }
    if (r.kind == Record_Result::Upsert || r.kind == Record_Result::Remove) {
        // The grid's row requests stay quiet while the data set changes under them.
        f.Ring_Controls_Disabled = true;
        // Must come before the data set changes; otherwise the view would place this row by itself
        // instead of with the rest of the burst.
        lists::Begin_Burst(&f, f.ViewGamesRows);
        if (r.kind == Record_Result::Upsert)
            f.JvData->Upsert(std::move(r.Row));
        else
            f.JvData->Remove(r.Row.NameOfTable);
        f.Ring_Controls_Disabled = false;
    }
    f.ViewGamesRows->Set_Filtered(true);
}

// Returns what Tourn_Locks.Record reports for an added or replaced row, and nullopt for a
// malformed, skipped or removed one.
std::optional<bool> TLobby_List_View::Tourn_Record(const QString& line) {
    Tlobby_form1& f = lobby_;
    lists::Ensure_Data(&f);
    const Tourn_Result r = Read_Tourn_Record(line, Context());
    if (r.kind == Record_Result::Malformed) {
        f.Log_Line(QStringLiteral(" !! "), r.Reason + QStringLiteral(", dropped"));
        return std::nullopt;
    }
    if (r.kind == Record_Result::Skipped) return std::nullopt;
    if (r.Prices_Set) {
        f.Price_Prefix = r.Price_Prefix;
        f.Price_Suffix = r.Price_Suffix;
    }
    std::optional<bool> waiting;
    f.Tourn_List_Updating = true;
    lists::Begin_Burst(&f, f.ViewTournamentsRows);
    if (r.kind == Record_Result::Remove) {
        // The lock entry goes only if a row really went. Rows are keyed by kind and id, locks by
        // id alone, so a removal whose kind and id match no row leaves the lock of that id
        // untouched.
        if (f.JvTourData->Remove(r.Row.TypeTournament, r.Row.Id)) f.Tourn_Locks.Remove(r.Row.Id);
    } else {
        // A tournament already known keeps its lock state when its record is sent again. A new one
        // starts unlocked for a logged-in user and locked for GUEST.
        const int known = f.Tourn_Locks.Find(r.Row.Id);
        QString state = known >= 0 ? f.Tourn_Locks.At(known).State
                                   : (lobby_.Context().UserName != u"GUEST" ? kUnlocked : kLocked);
        if (state != kUnlocked) state = kLocked;
        // The lock list and the row get the same state, so the two agree after each record.
        waiting = f.Tourn_Locks.Record(r.Row.Id, r.Lock_Code, state);
        TTourn_Row row = r.Row;
        row.Locked = state;
        f.JvTourData->Upsert(std::move(row));
    }
    f.ViewTournamentsRows->Set_Filtered(true);
    // Cleared only after the filter is switched on, so the flag also covers row changes which that
    // sets off.
    f.Tourn_List_Updating = false;
    return waiting;
}

// Ends both bursts at once, without waiting for the list drain to catch up.
void TLobby_List_View::End_Bursts() {
    lobby_.ViewGamesRows->End_Burst();
    lobby_.ViewTournamentsRows->End_Burst();
}

void TLobby_List_View::Set_Group_Lock(const QString& code, const QString& state) {
    TTourn_Locks& locks = lobby_.Tourn_Locks;
    for (int i = 0; i < locks.Count(); ++i) {
        const TlistTournID& e = locks.At(i);
        // Entries already in the wanted state are passed over: with one locked and one unlocked
        // entry under a code, locking the group touches only the second.
        if (e.Code != code || e.State == state) continue;
        // Copied before the entry is changed, so the call below does not depend on e.
        const QString id = e.Id;
        locks.Set_State(i, state);
        lobby_.Set_TournamentLock(id, state);
    }
}

// --- Selection -----------------------------------------------------------------------------

void TLobby_List_View::Keep_Selection() {
    lobby_.Selected_Table = lists::Current_Ring_Name(&lobby_);
    lobby_.Selected_Tourn = lists::Current_Tourn_Id(&lobby_);
}
QString TLobby_List_View::Selected_Table() {
    return lobby_.Selected_Table;
}
QString TLobby_List_View::Selected_Tourn() {
    return lobby_.Selected_Tourn;
}
QString TLobby_List_View::Current_Ring_Name() {
    return lists::Current_Ring_Name(&lobby_);
}
bool TLobby_List_View::Locate_Ring(const QString& name) {
    return lists::Locate_Ring(&lobby_, name);
}
bool TLobby_List_View::Locate_Tourn(const QString& id) {
    return lists::Locate_Tourn(&lobby_, id);
}
void TLobby_List_View::Focus_First_Ring() {
    lists::Focus_Ring_Row(&lobby_, 0);
}
QString TLobby_List_View::Focus_First_Tourn() {
    lists::Focus_Tourn_Row(&lobby_, 0, false);
    // Read back after the focus moved, so the kept selection is the row that is really current.
    lobby_.Selected_Tourn = lists::Current_Tourn_Id(&lobby_);
    return lobby_.Selected_Tourn;
}
bool TLobby_List_View::Ring_View_Shown() {
    return lists::Ring_View_Shown(&lobby_);
}
bool TLobby_List_View::Ring_Controls_Busy() {
    return lobby_.Ring_Controls_Disabled;
}

// --- The window around the lists -------------------------------------------------------------

bool TLobby_List_View::Lobby_Shown() {
    return lobby_.isVisible();
}

void TLobby_List_View::Show_Clock() {
    if (!lobby_.Window || !lobby_.Window->spSkinLbReloj) return;
    QLabel* clock = lobby_.Window->spSkinLbReloj;
    const auto tick = [clock] {
        clock->setText(
            QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")));
    };
    // Sets the text at once; the timer's first tick comes a second later.
    tick();
    // Between stamps, and while the server is silent, the machine's clock moves it on.
    if (!clock->findChild<QTimer*>(QStringLiteral("tmrClock"))) {
        auto* timer = new QTimer(clock);
        // The name is how a later call finds the timer, so repeated calls never start a second
        // one. The label owns it, and both end together.
        timer->setObjectName(QStringLiteral("tmrClock"));
        QObject::connect(timer, &QTimer::timeout, clock, tick);
        timer->start(1000);
    }
}

void TLobby_List_View::First_List_Shown() {
    lobby_.Load_GameTypes();
    lists::Select_First_Game_Type(&lobby_);
    lobby_.bGTMoneyClick();
}

void TLobby_List_View::Check_Empty_List() {
    if (!lobby_.Context().Free_Version) lobby_.Check_EmptyGameList();
}

void TLobby_List_View::Show_Grid() {
    // After the first call has cleared the flag, further calls return here until the grid is
    // marked hidden again.
    if (!lobby_.Grid_Hidden) return;
    lobby_.Grid_Hidden = false;
    if (lobby_.Window && lobby_.Window->cxGridLobby) lobby_.Window->cxGridLobby->show();
}
