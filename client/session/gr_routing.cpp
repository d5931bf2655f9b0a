/*
 * Routes GR, TR and TRB lines to tournament windows, table windows, lists and account displays.
 * Message_GR walks one ordered list of rows, and a TGr_Line carries what one row finds to the rows
 * after it. Tournament rows come first; then Find_Table looks up the window by slot, and the table
 * itself is offered the line before the general answers to open, join and leave. Pending_Joins
 * keeps the names of joins by slot until an answer uses or cancels them. Blind_Levels stands
 * outside this walk and finds its tournament by id instead of by slot.
 */
#include "client/session/gr_routing.h"

#include <algorithm>
#include <climits>

#include "client/services/config.h"
#include "client/services/lang_texts.h"
#include "client/session/gr_words.h"

namespace {

// True only for a whole, case-sensitive match; a missing word is no match, so tests need no length
// check of their own.
template <qsizetype N>
bool W(const QStringList& w, int i, const char (&text)[N]) {
    return i < w.size() && w.at(i) == QLatin1String(text, N - 1);
}

bool Word_Of(const QStringList& w, int i, const char* text) {
    return i < w.size() && w.at(i) == QLatin1String(text);
}

// Word 1, the slot, is left unchecked: these tests settle the kind of line, and the handlers judge
// the slot.
bool Gr_Poker(const QStringList& w, const char* verb) {
    return W(w, 0, "GR") && W(w, 2, "poker") && Word_Of(w, 3, verb);
}

bool Gr_Tournament(const QStringList& w) {
    return W(w, 0, "GR") && W(w, 2, "tournament");
}

bool Always(const QStringList&) {
    return true;
}

// The part of a word after its first "=", blanks removed (the whole word without one).
QString After_Equals(const QStringList& w, int i) {
    const QString word = Word_At(w, i);
    // Without "=" indexOf gives -1, so mid starts at 0 and keeps the whole word. "small=25.00"
    // gives "25.00", and "a=b=c" gives "b=c".
    return word.mid(word.indexOf(u'=') + 1).trimmed();
}

}  // namespace

TGr_Routing::TGr_Routing(const TDispatch_Effects& effects, TClient_Context& context)
    : fx_(effects), context_(context) {}

// Only writes the log entry. The caller still has to return true to end the walk.
void TGr_Routing::Drop(const QString& line, const char* why) {
    fx_.Link.Log_Line(
        QStringLiteral(" !! "),
        QStringLiteral("line dropped (") + QLatin1String(why) + QStringLiteral("): ") + line);
}

// The order carries meaning. The particular tournament rows stand before the one that takes all GR
// tournament lines, and rows that read the slot or the table must come after Find_Table.
// Refused_Join does not stop, so Create_Refused can still act on the same ERR line.
const QList<TGr_Routing::Gr_Row>& TGr_Routing::Gr_Rows() {
    using G = TGr_Routing;
    static const QList<Gr_Row> rows = {
        {[](const QStringList& w) { return Gr_Poker(w, "user_points"); }, &G::User_Points, true},
        {[](const QStringList& w) { return Gr_Poker(w, "player_rank"); }, &G::Player_Rank, true},
        {[](const QStringList& w) { return W(w, 0, "TR") && W(w, 3, "info") && W(w, 4, "stats"); },
         &G::Tournament_Stats, true},
        {[](const QStringList& w) { return Gr_Tournament(w) && W(w, 3, "ulgames"); },
         &G::Lock_Groups, true},
        {[](const QStringList& w) { return Gr_Tournament(w) && W(w, 3, "rejoin"); },
         &G::Tournament_Rejoin, true},
        {[](const QStringList& w) { return Gr_Tournament(w) && W(w, 3, "ok") && W(w, 4, "join"); },
         &G::Tournament_Join, true},
        {Gr_Tournament, &G::Tournament_Line, true},
        // From here on the line may be a table's: the window of its slot is looked up once.
        {Always, &G::Find_Table, false},
        {[](const QStringList& w) { return W(w, 2, "CHNOTAVAIL"); }, &G::Not_Available, true},
        {[](const QStringList& w) { return !W(w, 2, "poker"); }, &G::Not_Poker, true},
        {[](const QStringList& w) { return Gr_Poker(w, "info") && W(w, 5, "players"); },
         &G::Players_Tab, false},
        {[](const QStringList& w) { return Gr_Poker(w, "info") && W(w, 5, "rules"); },
         &G::Rules_Tab, false},
        {[](const QStringList& w) { return W(w, 3, "info") && W(w, 5, "waiting"); },
         &G::Waiting_Tab, true},
        {Always, &G::To_Table, false},
        {[](const QStringList& w) { return W(w, 3, "ok") && W(w, 4, "open"); }, &G::Table_Opened,
         true},
        {[](const QStringList& w) { return W(w, 3, "ok") && W(w, 4, "join"); }, &G::Table_Join,
         true},
        {[](const QStringList& w) { return W(w, 3, "ERR"); }, &G::Refused_Join, false},
        {[](const QStringList& w) { return W(w, 3, "ERR") && Word_At(w, 4).mid(1, 4) == u"6202"; },
         &G::Create_Refused, true},
        {[](const QStringList& w) { return W(w, 3, "ok") && W(w, 4, "leave"); }, &G::Table_Left,
         true},
        {Always, &G::Unrouted, true},
    };
    return rows;
}

// For callers that hold plain text: it is wrapped as it stands, with nothing appended.
void TGr_Routing::Message_GR(const QString& line, const QStringList& words) {
    const TLine_Text text(line, true);
    Message_GR(text, words);
}

void TGr_Routing::Message_GR(const TLine_Text& line, const QStringList& words) {
    // Made afresh for each line, with no slot and no table until Find_Table has run, so nothing
    // carries over from the line before.
    TGr_Line l{line, words, std::nullopt, nullptr};
    for (const Gr_Row& row : Gr_Rows()) {
        if (!row.Test(words)) continue;
        // The handler runs first in any case. Either its true or the row's Stop ends the walk, so
        // a row with Stop false lets its handler decide line by line.
        if ((this->*row.Handle)(l) || row.Stop) return;
    }
}

// Shows how far the points lie between two rank limits. With limits 100 and 300, 150 points give
// 50 of 200. It returns false, with nothing shown, only when one of the three values is not a
// whole number.
bool TGr_Routing::Rank_Gauge(const QStringList& w) {
    const auto previous = Whole_Number_Of(Word_Value(w, QStringLiteral("previous_rank_points")));
    const auto next = Whole_Number_Of(Word_Value(w, QStringLiteral("next_rank_points")));
    const auto points = Whole_Number_Of(Word_Value(w, QStringLiteral("points")));
    if (!previous || !next || !points) return false;
    // Without a positive span there is nothing to measure, so a fixed 99 of 100 without text is
    // shown. Past this point max is at least 1.
    if (*previous >= *next) {
        fx_.Account.Show_Rank_Points(QString(), 100, 99);
        return true;
    }
    // The display takes int, so a wider span is cut to INT_MAX; the clamp below brings the
    // progress under the same limit.
    const qint64 max = std::min<qint64>(*next - *previous, INT_MAX);
    qint64 progress = *points - *previous;
    // Points outside the limits still show a bar: with 100 and 300, 80 points give 1 and 350
    // points give 199. Points equal to the upper limit fill it.
    if (*points < *previous) progress = 1;
    if (*points > *next) progress = max - 1;
    fx_.Account.Show_Rank_Points(QString::number(*points) + QStringLiteral(" pts."), int(max),
                                 int(std::clamp<qint64>(progress, 0, max)));
    return true;
}

bool TGr_Routing::User_Points(TGr_Line& l) {
    if (!Rank_Gauge(l.w)) Drop(l.line(), "rank points are not numbers");
    return true;
}

// The rank is shown before the points are read, so unreadable points cost the gauge but neither
// the name nor the picture.
bool TGr_Routing::Player_Rank(TGr_Line& l) {
    QString rank = Word_Value(l.w, QStringLiteral("rank_name"));
    // A missing name and the word "null" both mean no rank, yet they keep different codes, and the
    // code is passed on beside the shown text.
    if (rank.isEmpty()) rank = QStringLiteral("no_rank");
    if (rank == u"null") rank = QStringLiteral("No rank");
    QString shown = rank;
    // "gold_star" is shown as "Gold star", while rank keeps its underscore for the first argument
    // of Show_Rank.
    shown.replace(u'_', u' ');
    if (!shown.isEmpty() && shown[0] >= u'a' && shown[0] <= u'z') shown[0] = shown[0].toUpper();
    // No rank at all reads in the player's language.
    if (rank == u"no_rank" || rank == u"No rank") shown = Lang_Text(QStringLiteral("SNoRank"));
    fx_.Account.Show_Rank(rank, shown);
    if (!Rank_Gauge(l.w)) Drop(l.line(), "rank points are not numbers");
    // toInt yields 0 for points that are no number, so the picture is asked for in that case as
    // well.
    fx_.Account.Show_Rank_Picture(Word_Value(l.w, QStringLiteral("rank_img")),
                                  Word_Value(l.w, QStringLiteral("points")).toInt());
    return true;
}

bool TGr_Routing::Tournament_Stats(TGr_Line& l) {
    fx_.Lists.Tournament_Card(l.w);
    return true;
}

bool TGr_Routing::Lock_Groups(TGr_Line& l) {
    fx_.Lists.Lock_Groups_Line(l.w);
    return true;
}

// Goes by the id, not by the slot in the line: with id 57 open in slot 2, "GR 0 tournament rejoin
// 57" is answered with "TOURNJOIN 2 57". Only an id without a window gets a free slot.
bool TGr_Routing::Tournament_Rejoin(TGr_Line& l) {
    const QString id = Word_At(l.w, 4);
    if (id.trimmed().isEmpty()) {
        Drop(l.line(), "no tournament id");
        return true;
    }
    int slot = fx_.Windows.Tournament_Slot_Of(id);
    TRouted_Tournament* t = fx_.Windows.Tournament_At(slot);
    if (!t) {
        // The limit applies to new windows alone; one already open may re-join when the limit is
        // reached. The check comes before the send, so no join goes out for a window that will not
        // be made.
        if (fx_.Windows.Tournaments_Open() >= Context().Max_Tournaments) {
            Drop(l.line(), "as many tournament windows open as allowed");
            return true;
        }
        slot = fx_.Windows.First_Free_Tournament_Slot();
    }
    fx_.Link.Send(QStringLiteral("TOURNJOIN ") + QString::number(slot) + u' ' + id);
    if (!t) {
        t = fx_.Windows.Create_Tournament(slot);
        t->Bind_Id(id);  // the next rejoin for this id finds it
    }
    t->Message_gr_Tournament(l.w);
    fx_.Lists.Add_MyTournament(l.w);
    return true;
}

bool TGr_Routing::Tournament_Join(TGr_Line& l) {
    const std::optional<int> slot = Slot_Of(Word_At(l.w, 1));
    TRouted_Tournament* t = slot ? fx_.Windows.Tournament_At(*slot) : nullptr;
    // A window that left and waits for its release is not the one the join answers: its
    // lines would go with it.
    if (t && t->Closing()) {
        // Releasing may delete the window t points at, so t is set to null at once. That also
        // leads into the branch that creates a new one.
        fx_.Windows.Release_Closed_Windows();
        t = nullptr;
    }
    if (!t) {
        // The highest slot itself is allowed. This must precede the creation, which reads *slot
        // unchecked.
        if (!slot || *slot > fx_.Windows.Max_Slot()) {
            Drop(l.line(), "not a tournament slot");
            return true;
        }
        if (fx_.Windows.Tournaments_Open() >= Context().Max_Tournaments) {
            Drop(l.line(), "as many tournament windows open as allowed");
            return true;
        }
        t = fx_.Windows.Create_Tournament(*slot);
    }
    t->Message_gr_Tournament(l.w);
    t->Show_Picture();
    return true;
}

// Handles what the join, rejoin and group rows above left over. A refusal is first shown to the
// player and then still given to the window if there is one.
bool TGr_Routing::Tournament_Line(TGr_Line& l) {
    const std::optional<int> slot = Slot_Of(Word_At(l.w, 1));
    TRouted_Tournament* t = slot ? fx_.Windows.Tournament_At(*slot) : nullptr;
    const bool refusal = W(l.w, 3, "ERR");
    if (refusal) {
        fx_.Boxes.Close_Loading();
        // Five characters are compared, so a code with something attached, such as "E7000:", still
        // matches.
        const QString code = Word_At(l.w, 4).left(5);
        if (code == u"E7000") {
            fx_.Boxes.Show_Message(QStringLiteral("Information"),
                                   Lang_Text(QStringLiteral("SThisTournamentHasEnded")));
            // The box may have let the window go: it is looked up again.
            t = slot ? fx_.Windows.Tournament_At(*slot) : nullptr;
            if (t) fx_.Lists.Remove_MyTournament(t->Tourn_Id());
        } else if (t && (code == u"E7027" || code == u"E7028" || code == u"E7029")) {
            const QString key = code == u"E7027"   ? QStringLiteral("sRegisteredManyTimes")
                                : code == u"E7028" ? QStringLiteral("SOutOfRankToRegister")
                                                   : QStringLiteral("SNoDepositedInTime");
            t->Show_Refusal(code, Lang_Text(key));
            fx_.Lists.Remove_MyTournament(t->Tourn_Id());
        }
    }
    // A refusal without a window is not logged, since having no window is normal when a join was
    // turned down.
    if (t)
        t->Message_gr_Tournament(l.w);
    else if (!refusal)
        Drop(l.line(), slot ? "no tournament window in the slot" : "not a tournament slot");
    return true;
}

// Fills slot and table for the rows below and returns false so that the walk goes on. A null table
// is no error yet: a join may be about to create the window. The upper limit of the slot is not
// checked here; Table_Join does that before creating.
bool TGr_Routing::Find_Table(TGr_Line& l) {
    l.slot = Slot_Of(Word_At(l.w, 1));
    l.table = l.slot ? fx_.Windows.Table_At(*l.slot) : nullptr;
    // A join answered for a slot whose window was closed but not yet released opens a new
    // window: given to the closing one, the table's lines would go with it.
    if (l.table && W(l.w, 3, "ok") && W(l.w, 4, "join") && l.table->Closing()) {
        fx_.Windows.Release_Closed_Windows();
        // The old pointer must not be used after the release, and the null lets Table_Join open a
        // new window.
        l.table = nullptr;
    }
    return false;
}

bool TGr_Routing::Not_Available(TGr_Line& l) {
    // The remembered name goes whether or not a window exists; otherwise a later join in this slot
    // would give the unavailable table's name to its window.
    if (l.slot) Pending_Joins.remove(*l.slot);
    if (!l.table) {
        fx_.Boxes.Show_Message(QStringLiteral("Error"),
                               Lang_Text(QStringLiteral("SThatTableIsNotCurrentlyAvailable")));
        fx_.Boxes.Close_Loading();
        return true;
    }
    l.table->Set_Not_Available();
    return true;
}

// Ends lines whose word 2 is not "poker" without a log entry, so the rows below deal with poker
// lines only.
bool TGr_Routing::Not_Poker(TGr_Line&) {
    return true;
}

// The focused row's information tabs.
bool TGr_Routing::Players_Tab(TGr_Line& l) {
    // While the view is hidden, false lets the line go on to the table window of its slot.
    if (!fx_.Lists.Ring_View_Shown()) return false;
    fx_.Lists.Players_Tab(l.w);
    return true;
}

bool TGr_Routing::Rules_Tab(TGr_Line& l) {
    if (!fx_.Lists.Ring_View_Shown()) return false;
    fx_.Lists.Rules_Tab(l.w);
    return true;
}

bool TGr_Routing::Waiting_Tab(TGr_Line& l) {
    fx_.Lists.Waiting_Tab(l.w);
    return true;
}

// The window gets the first say. Only when there is none, or it returns false, do the open, join,
// ERR and leave rows see the line.
bool TGr_Routing::To_Table(TGr_Line& l) {
    return l.table && l.table->Message_gr(l.line());
}

bool TGr_Routing::Table_Opened(TGr_Line&) {
    fx_.Boxes.Hide_Sign_Up();
    return true;
}

// For a slot that has a window the answer leads to the buy-in; otherwise a window is created once
// the slot and the number of open tables allow it.
bool TGr_Routing::Table_Join(TGr_Line& l) {
    if (l.table) {
        l.table->Request_Buyin();
        return true;
    }
    if (!l.slot || *l.slot > fx_.Windows.Max_Slot()) {
        Drop(l.line(), "not a table slot");
        return true;
    }
    if (fx_.Windows.Tables_Open() >= Context().Max_Tables) {
        Drop(l.line(), "as many table windows open as allowed");
        return true;
    }
    // A join we sent for this slot names its table; the window carries the name, so a second
    // join of it finds the window.
    std::optional<QString> name;
    if (const auto it = Pending_Joins.constFind(*l.slot); it != Pending_Joins.constEnd()) {
        // Copied out before the removal, which ends the iterator's validity. With "Oslo"
        // remembered for slot 2, "GR 2 poker ok join" creates that window under the name Oslo.
        // Without an entry the window is created with no name.
        name = it.value();
        Pending_Joins.remove(*l.slot);
    }
    fx_.Windows.Create_Table(*l.slot, name);
    return true;
}

bool TGr_Routing::Refused_Join(TGr_Line& l) {
    // A refused join names no window: its pending name goes.
    if (l.slot && !l.table) Pending_Joins.remove(*l.slot);
    // False keeps the line going, so that Create_Refused can check its code.
    return false;
}

// Its row compares characters 1 to 4 of word 4 with 6202, so the leading letter and anything after
// the digits do not matter.
bool TGr_Routing::Create_Refused(TGr_Line&) {
    fx_.Boxes.Show_Message(QStringLiteral("Error"),
                           Lang_Text(QStringLiteral("SAnErrorOccuredWhenTryingToCreate")));
    return true;
}

// Joins the table again after a leave when the windows ask for it, for example with "JOIN 2 poker
// Oslo". Otherwise the line ends here silently.
bool TGr_Routing::Table_Left(TGr_Line& l) {
    if (fx_.Windows.Tables_Open() < 1 || !fx_.Windows.Rejoin_On_Leave()) return true;
    if (!l.table) {
        Drop(l.line(), "no table window in the slot");
        return true;
    }
    // A table is only ever set together with its slot, so the slot can be read here without a
    // test.
    fx_.Link.Send(QStringLiteral("JOIN ") + QString::number(*l.slot) + QStringLiteral(" poker ") +
                  l.table->Table_Name());
    return true;
}

bool TGr_Routing::Unrouted(TGr_Line& l) {
    // With a window present nothing is logged, because To_Table has already offered it the line.
    if (!l.table) Drop(l.line(), l.slot ? "no table window in the slot" : "not a table slot");
    return true;
}

void TGr_Routing::Forget_Joins_Without_Window() {
    // The loop has no step of its own: erase returns the following entry, and stepping on from an
    // erased one would be invalid.
    for (auto it = Pending_Joins.begin(); it != Pending_Joins.end();)
        it = fx_.Windows.Table_At(it.key()) ? std::next(it) : Pending_Joins.erase(it);
}

// Reads two layouts that differ by one place. A TRB round has big, small and id in words 6, 7 and
// 8; a TR update has them in words 5, 6 and 7. Lines of other kinds leave at once.
void TGr_Routing::Blind_Levels(const QStringList& w) {
    const bool round = W(w, 0, "TRB") && W(w, 4, "round");
    const bool update = W(w, 0, "TR") && W(w, 3, "info") && W(w, 4, "updateblind");
    if (!round && !update) return;
    const QString id = After_Equals(w, round ? 8 : 7);
    QString small = After_Equals(w, round ? 7 : 6);
    QString big = After_Equals(w, round ? 6 : 5);
    if (id.isEmpty()) return;
    TRouted_Tournament* t = fx_.Windows.Tournament_At(fx_.Windows.Tournament_Slot_Of(id));
    if (!t) return;
    // Decimals are cut only when both amounts have them: "25.00" and "50.00" become "25" and "50",
    // while "0.5" with "1" stays as it is.
    if (small.contains(u'.') && big.contains(u'.')) {
        small.truncate(small.indexOf(u'.'));
        big.truncate(big.indexOf(u'.'));
    }
    t->Set_Blinds(small, big);
    // An update only changes the tournament's blinds; the tables are told of rounds alone.
    if (!round) return;
    // Each table of the tournament hears of the new round; a Sit&Go's table too, which its
    // tables grid never lists.
    QStringList told;
    for (const QString& name : t->Table_Names()) {
        // A name listed twice is told once, so a table does not get the same round again.
        if (told.contains(name)) continue;
        told << name;
        // A negative slot means that no window has this name; the table is then skipped without a
        // log entry.
        const int slot = fx_.Windows.Table_Slot_Of(name);
        if (TRouted_Table* table = slot >= 0 ? fx_.Windows.Table_At(slot) : nullptr)
            table->Message_trb(w);
    }
}
