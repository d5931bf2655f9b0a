// "GR", "TR" and "TRB" lines: the lobby's own parts, then the table or tournament window of
// the slot the line names.
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <optional>

#include "client/dialogs/loading_form.h"
#include "client/dialogs/sign_up_form.h"
#include "client/lobby/gr_words.h"
#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/window_registry.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"

namespace {

// The reason is read as Latin-1, so callers must pass plain literals.
void Drop(const QString& line, const char* why) {
    Log_Note(QStringLiteral("line dropped (") + QLatin1String(why) + QStringLiteral("): ") + line);
}

void Close_Loading() {
    if (Form_Loading && Form_Loading->isVisible()) Form_Loading->close();
}

// The rank gauge and its points label from the three values of a rank line; false when one
// of them is not a number.
bool Rank_Gauge(QWidget* lobby, const QStringList& w) {
    // All three numbers are read before any widget is touched, so a bad line leaves the gauge and
    // the label as they were. The callers log the line on false.
    const auto previous = Whole_Number_Of(Word_Value(w, QStringLiteral("previous_rank_points")));
    const auto next = Whole_Number_Of(Word_Value(w, QStringLiteral("next_rank_points")));
    const auto points = Whole_Number_Of(Word_Value(w, QStringLiteral("points")));
    if (!previous || !next || !points) return false;
    auto* gauge = lobby->findChild<QProgressBar*>(QStringLiteral("GaugRank"));
    auto* label = lobby->findChild<QLabel*>(QStringLiteral("LbPoints"));
    if (gauge) gauge->setValue(10);
    if (*previous < *next) {
        const QString text = QString::number(*points) + QStringLiteral(" pts.");
        if (label) label->setText(text);
        if (!gauge) return true;
        // The gauge counts from the previous rank. With previous 100 and next 300 the range is 0
        // to 200: 150 points show 50, 90 points show 1, and 320 points show 199, just short of
        // full. The cap at INT_MAX and the clamp to the gauge's maximum keep both casts to int
        // within range.
        const qint64 max = *next - *previous;
        gauge->setToolTip(text);
        gauge->setRange(0, int(std::min<qint64>(max, INT_MAX)));
        qint64 progress = *points - *previous;
        if (*points < *previous) progress = 1;
        if (*points > *next) progress = max - 1;
        gauge->setValue(int(std::clamp<qint64>(progress, 0, gauge->maximum())));
    } else if (gauge) {
        // With no higher rank ahead there is no span to measure, so the gauge stands almost full,
        // and the points label keeps its earlier text.
        gauge->setRange(0, 100);
        gauge->setValue(99);
    }
    return true;
}

}  // namespace

// A chain of tests in which order matters. Rank, card and lock lines return first, then the block
// for tournament GR lines ends in its own return. What gets past is read as a table line with word
// 1 as its slot, so a new kind of line must be tested before the general block that would swallow
// it.
void Tlobby_form1::Message_GR(const QString& line) {
    const QStringList w = Line_Words(line);
    const QString w0 = Word_At(w, 0), w1 = Word_At(w, 1), w2 = Word_At(w, 2);
    const QString w3 = Word_At(w, 3), w4 = Word_At(w, 4);
    const bool gr = w0 == u"GR";

    if (gr && w2 == u"poker" && w3 == u"user_points") {
        if (!Rank_Gauge(this, w)) Drop(line, "rank points are not numbers");
        return;
    }
    if (gr && w2 == u"poker" && w3 == u"player_rank") {
        QString rank = Word_Value(w, QStringLiteral("rank_name"));
        if (rank.isEmpty()) rank = QStringLiteral("no_rank");
        if (rank == u"null") rank = QStringLiteral("No rank");
        Rank_Name = rank;
        // Rank_Name keeps the raw word and only the shown copy is tidied: "gold_star" reads "Gold
        // star". Just a to z are raised, so a first letter outside ASCII stays as it is.
        QString shown = rank;
        shown.replace(u'_', u' ');
        if (!shown.isEmpty() && shown[0] >= u'a' && shown[0] <= u'z') shown[0] = shown[0].toUpper();
        // No rank at all reads in the player's language.
        if (rank == u"no_rank" || rank == u"No rank") shown = GetLangText(QStringLiteral("SNoRank"));
        if (auto* label = findChild<QLabel*>(QStringLiteral("LbRank"))) label->setText(shown);
        if (!Rank_Gauge(this, w)) Drop(line, "rank points are not numbers");
        // The picture is set even when the gauge refused the line; points that are not a number
        // then count as 0, which is what toInt returns on failure.
        Rank_Picture(Word_Value(w, QStringLiteral("rank_img")),
                     Word_Value(w, QStringLiteral("points")).toInt());
        return;
    }
    if (w0 == u"TR" && w3 == u"info" && w4 == u"stats") {
        Tournament_Card(w);
        return;
    }
    if (gr && w2 == u"tournament" && w3 == u"ulgames") {
        Lock_Groups_Line(w);
        return;
    }

    if (gr && w2 == u"tournament" && w3 == u"rejoin") {
        const QString id = w4;
        if (id.trimmed().isEmpty()) {
            Drop(line, "no tournament id");
            return;
        }
        // A rejoin line is matched by tournament id, not by the slot in word 1. A window already
        // bound to the id is used again, and only a new one has to pass the limit and take a free
        // slot.
        int slot = Get_TournamentIndex(id);
        TfrmTournament* t = Get_TournamentByIndex(slot);
        if (!t) {
            if (Get_TournamentsCount() >= Max_Tournaments) {
                Drop(line, "as many tournament windows open as allowed");
                return;
            }
            slot = First_Free_TournamentSlot();
        }
        Sending_socket(QStringLiteral("TOURNJOIN ") + QString::number(slot) + u' ' + id);
        if (!t) {
            t = Create_TournamentWindow(slot);
            t->Bind_Id(id);  // the next rejoin for this id finds it
        }
        t->Message_gr_Tournament(w);
        Card_Refresh = true;
        Add_MyTournament(w);
        return;
    }

    if (gr && w2 == u"tournament") {
        const std::optional<int> slot = Slot_Of(w1);
        // A QPointer, because handling a line may close and delete the window; that is why it is
        // tested again after Message_gr_Tournament.
        QPointer<TfrmTournament> t = slot ? Get_TournamentByIndex(*slot) : nullptr;
        if (w3 == u"ok" && w4 == u"join") {
            if (!t) {
                if (!slot || *slot > Max_Slot()) {
                    Drop(line, "not a tournament slot");
                    return;
                }
                if (Get_TournamentsCount() >= Max_Tournaments) {
                    Drop(line, "as many tournament windows open as allowed");
                    return;
                }
                t = Create_TournamentWindow(*slot);
            }
            t->Message_gr_Tournament(w);
            if (t) t->Set_Picture(Tourn_Pictures.value(t->Tourn_Id()));
            return;
        }
        if (w3 == u"ERR") {
            Close_Loading();
            // Only the first five characters count, so text attached to the code does not hinder
            // the comparison.
            const QString code = w4.left(5);
            if (code == u"E7000") {
                Display_message_Tournament(QStringLiteral("Information"),
                                           GetLangText(QStringLiteral("SThisTournamentHasEnded")),
                                           this);
                if (t) Remove_MyTournament(t->Tourn_Id());
            } else if (t && (code == u"E7027" || code == u"E7028" || code == u"E7029")) {
                const QString key = code == u"E7027"   ? QStringLiteral("sRegisteredManyTimes")
                                    : code == u"E7028" ? QStringLiteral("SOutOfRankToRegister")
                                                       : QStringLiteral("SNoDepositedInTime");
                t->Show_Refusal(code, GetLangText(key));
                Remove_MyTournament(t->Tourn_Id());
            }
        }
        // An error line reaches an open window as well, after the lobby has done its part above.
        // Without a window it is not logged as dropped, since the lobby has already dealt with it.
        if (t)
            t->Message_gr_Tournament(w);
        else if (w3 != u"ERR")
            Drop(line, slot ? "no tournament window in the slot" : "not a tournament slot");
        return;
    }

    const std::optional<int> slot = Slot_Of(w1);
    QPointer<TfrmTable> table = slot && TableExists(*slot) ? ListTables[*slot].data() : nullptr;
    // A join answered for a slot whose window was closed but not yet released opens a new
    // window: given to the closing one, the table's lines would go with it.
    if (table && w3 == u"ok" && w4 == u"join" && QueueClosedTables.contains(table.data())) {
        Release_Closed_Windows();
        table = nullptr;
    }

    if (w2 == u"CHNOTAVAIL") {
        // The pending name goes whether or not a window exists. An open window is only marked,
        // while without one the player gets the message and the loading window closes.
        if (slot) Pending_Joins.remove(*slot);
        if (!table) {
            Display_message_Tournament(
                QStringLiteral("Error"),
                GetLangText(QStringLiteral("SThatTableIsNotCurrentlyAvailable")), this);
            Close_Loading();
            return;
        }
        table->Not_Available = true;
        return;
    }
    if (w2 != u"poker") return;

    // The focused row's information tabs.
    const QString w5 = Word_At(w, 5);
    // The players and rules tabs are filled only while the ring view is shown; otherwise the line
    // goes on to the slot's table. The waiting tab below has no such condition and takes TR lines
    // too.
    if (gr && w3 == u"info" && w5 == u"players" && lists::Ring_View_Shown(this)) {
        Players_Tab(w);
        return;
    }
    if (gr && w3 == u"info" && w5 == u"rules" && lists::Ring_View_Shown(this)) {
        Rules_Tab(w);
        return;
    }
    if (w3 == u"info" && w5 == u"waiting") {
        Waiting_Tab(w);
        return;
    }

    // The table window has the first say, and true means it is done with the line. The lobby's
    // answers below see only what it passed on or what has no window.
    if (table && table->Message_gr(line)) return;

    if (w3 == u"ok" && w4 == u"open") {
        if (sign_up && sign_up->isVisible()) sign_up->hide();
        return;
    }
    if (w3 == u"ok" && w4 == u"join") {
        // An accepted join for a window that is already open asks for the buy-in and creates
        // nothing.
        if (table) {
            table->Request_Buyin();
            return;
        }
        if (!slot || *slot > Max_Slot()) {
            Drop(line, "not a table slot");
            return;
        }
        if (Get_TablesCount() >= Max_Tables) {
            Drop(line, "as many table windows open as allowed");
            return;
        }
        // A join we sent for this slot names its table; the history is linked under it and
        // the window carries the name, so a second join of it finds the window.
        std::optional<QString> name;
        if (const auto it = Pending_Joins.constFind(*slot); it != Pending_Joins.constEnd()) {
            // Copied before the removal below, which makes the iterator invalid.
            name = it.value();
            Joining_TableName = *name;
            Pending_Joins.remove(*slot);
        }
        TfrmTable* created = Create_TableWindow(*slot);
        if (created && name) created->Game().Table_Name = *name;
        return;
    }
    // A refused join names no window: its pending name goes.
    if (w3 == u"ERR" && slot && !table) Pending_Joins.remove(*slot);
    // The first character is skipped, so "E6202" is compared as "6202".
    if (w3 == u"ERR" && w4.mid(1, 4) == u"6202") {
        Display_message_Tournament(QStringLiteral("Error"),
                                   GetLangText(QStringLiteral("SAnErrorOccuredWhenTryingToCreate")),
                                   this);
        return;
    }
    if (w3 == u"ok" && w4 == u"leave") {
        if (Get_TablesCount() < 1 || !Rejoin_On_Leave) return;
        if (!table) {
            Drop(line, "no table window in the slot");
            return;
        }
        // A table that is not null implies a slot that was read, so the slot can be used here
        // without another test.
        Sending_socket(QStringLiteral("JOIN ") + QString::number(*slot) +
                       QStringLiteral(" poker ") + table->Game().Table_Name);
        return;
    }
    // A line that an open window passed on and no branch took ends silently; only one without a
    // window is logged.
    if (!table) Drop(line, slot ? "no table window in the slot" : "not a table slot");
}

namespace {

// The part of a word after its first "=", blanks removed (the whole word without one).
QString After_Equals(const QStringList& w, int i) {
    const QString word = Word_At(w, i);
    // Without "=" indexOf gives -1, so the cut starts at 0; "a=b=c" gives "b=c".
    return word.mid(word.indexOf(u'=') + 1).trimmed();
}

}  // namespace

void Tlobby_form1::Blind_Levels(const QStringList& w) {
    const QString w0 = Word_At(w, 0);
    const bool round = w0 == u"TRB" && Word_At(w, 4) == u"round";
    const bool update = w0 == u"TR" && Word_At(w, 3) == u"info" && Word_At(w, 4) == u"updateblind";
    if (!round && !update) return;
    // The three values stand in the order big, small, id in both lines, but a round line carries
    // them one word later: 6, 7, 8 against 5, 6, 7.
    const QString id = After_Equals(w, round ? 8 : 7);
    QString small = After_Equals(w, round ? 7 : 6);
    QString big = After_Equals(w, round ? 6 : 5);
    if (id.isEmpty()) return;
    TfrmTournament* t = Get_TournamentByIndex(Get_TournamentIndex(id));
    if (!t) return;
    // Decimals are cut off, not rounded, and only when both values have them: "10.50" and "20.00"
    // become "10" and "20", while "0.5" and "1" stay as they are.
    if (small.contains(u'.') && big.contains(u'.')) {
        small.truncate(small.indexOf(u'.'));
        big.truncate(big.indexOf(u'.'));
    }
    t->Set_Blinds(small, big);
    if (!round) return;
    // Each table of the tournament hears of the new round; a Sit&Go's table too, which its
    // tables grid never lists.
    const TTournament_State& s = t->State();
    // Remembers the names already served, so a table listed more than once gets the round line
    // once.
    QStringList told;
    for (const TTourn_Table& entry : s.Table_List) {
        if (told.contains(entry.Server_Name)) continue;
        told << entry.Server_Name;
        const int slot = Get_TableIndex(entry.Server_Name);
        if (slot >= 0 && ListTables[slot]) ListTables[slot]->Message_trb(w);
    }
}

void Tlobby_form1::Lock_Groups_Line(const QStringList& w) {
    // Only stored here, not sent. The words are taken out of order, 9 and 10 before 4, and the
    // player's name comes last.
    Rest_Request = QStringLiteral("REQRESTGAMES ") + Word_At(w, 9) + u' ' + Word_At(w, 10) + u' ' +
                   Word_At(w, 4) + u' ' + UserName;
    // Lock_Groups becomes one flat list in which "L" and "U" mark where each group starts, so each
    // marker must be added before its apply call. With "x=A,B" in word 5 and "y=C" in word 6 it
    // holds L, A, B, U, C.
    Lock_Groups.clear();
    const auto apply = [this](const QString& word, const QString& state) {
        const QString codes = word.mid(word.indexOf(u'=') + 1);
        for (const QString& code : codes.split(u',', Qt::SkipEmptyParts)) {
            Lock_Groups.append(code);
            for (int i = 0; i < Tourn_Locks.Count(); ++i) {
                const TlistTournID& e = Tourn_Locks.At(i);
                // Entries already in the wanted state are passed over, so Set_TournamentLock runs
                // only for a real change. The search goes on after a match, as several tournaments
                // may share a code.
                if (e.Code != code || e.State == state) continue;
                const QString id = e.Id;
                Tourn_Locks.Set_State(i, state);
                Set_TournamentLock(id, state);
            }
        }
    };
    Lock_Groups.append(QStringLiteral("L"));
    apply(Word_At(w, 5), QStringLiteral("Locked"));
    Lock_Groups.append(QStringLiteral("U"));
    apply(Word_At(w, 6), QStringLiteral("Unlocked"));
}

// The stored states are changed one by one, then the lists are updated by a single call instead of
// one for each tournament.
void Tlobby_form1::Unlock_All_Tournaments() {
    const QString unlocked = QStringLiteral("Unlocked");
    for (int i = 0; i < Tourn_Locks.Count(); ++i) Tourn_Locks.Set_State(i, unlocked);
    Set_AllTournamentsLock(unlocked);
}
