/*
 * Takes the place of all that the game dispatch acts on and turns its calls into lines of text in
 * one shared list, so a test can compare a whole sequence of effects at once. The recorder
 * implements the seven interfaces itself and owns the fake windows, which write to the same list
 * through a pointer back to it, with their kind and slot in front. Calls that only ask for
 * something are mostly answered from the maps or with fixed values and leave no line.
 */
#pragma once
// The game dispatch's effects as lines of text, with stand-in table and tournament windows.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "client/session/dispatch_effects.h"

struct TRecorder;

struct TFake_Table : TRouted_Table {
    // Not owned: the recorder holds this table in its map and so outlives it.
    TRecorder* r;
    int slot;
    QString name;
    TFake_Table(TRecorder* rec, int s, QString n) : r(rec), slot(s), name(std::move(n)) {}
    // Defined below the recorder, whose full type it needs.
    void Note(const QString& what);
    QString Table_Name() override { return name; }
    // As a table does, the join answers are left to the lobby.
    bool Message_gr(const QString& line) override {
        Note("gr " + line);
        // False for a line with " ok " in it, spaces on both sides included; a line that merely
        // ends in " ok" still counts as handled.
        return !line.contains(" ok ");
    }
    void Message_grb(const QStringList& w) override { Note("grb " + w.join(' ')); }
    void message_GBO(const QStringList& w) override { Note("gbo " + w.join(' ')); }
    void Message_trb(const QStringList& w) override { Note("trb " + w.join(' ')); }
    void Message_UserProfile(const QStringList& w) override { Note("profile " + w.join(' ')); }
    void chat_Message(const QString& s, const QString& m) override { Note("chat " + s + "|" + m); }
    void Request_Buyin() override { Note("buyin"); }
    void Set_Not_Available() override { Note("not available"); }
    void Connection_Lost() override { Note("lost"); }
    void Show_Buy() override { Note("show buy"); }
    bool Closing() override { return false; }
};

struct TFake_Tourn : TRouted_Tournament {
    TRecorder* r;
    int slot;
    QString id;
    TFake_Tourn(TRecorder* rec, int s, QString i) : r(rec), slot(s), id(std::move(i)) {}
    void Note(const QString& what);
    QString Tourn_Id() override { return id; }
    // Leaves no line, but from here on Tournament_Slot_Of finds the window under the new id.
    void Bind_Id(const QString& i) override { id = i; }
    void Message_gr_Tournament(const QStringList& w) override { Note("gr " + w.join(' ')); }
    void Show_Picture() override {}
    // Only the code is recorded; a test cannot see the text that came with it.
    void Show_Refusal(const QString& code, const QString&) override { Note("refusal " + code); }
    void Set_Blinds(const QString& s, const QString& b) override { Note("blinds " + s + "/" + b); }
    QStringList Table_Names() override { return {}; }
    void Show_Register() override { Note("show register"); }
    bool Closing() override { return false; }
};

// Every effect as one line of text, in the order they happened.
struct TRecorder : TGame_Link,
                   TSession_Boxes,
                   TLogin_Results,
                   TAccount_Panel,
                   TLobby_Records,
                   TLobby_Lists,
                   TWindow_Routes {
    // The one list shared by the recorder and its windows, which is what keeps their effects in
    // order relative to each other.
    QStringList seen;
    // Keyed by slot. The windows live on the heap, so a pointer handed out stays valid while other
    // slots are opened, until its own slot is opened again.
    std::map<int, std::unique_ptr<TFake_Table>> tables;
    std::map<int, std::unique_ptr<TFake_Tourn>> tourns;
    int slot_count = 4;  // the lobby's list of table slots

    // The same object fills all seven places, so the recorder must outlive the dispatch that uses
    // them.
    TDispatch_Effects Effects() { return {*this, *this, *this, *this, *this, *this, *this}; }
    void Note(const QString& what) { seen << what; }
    // The effects seen, the message log's lines left out.
    QStringList Effects_Seen() const {
        QStringList out;
        for (const QString& s : seen)
            if (!s.startsWith("log ")) out << s;
        return out;
    }

    void Send(const QString& line) override { Note("send " + line); }
    void Log_Line(const QString& arrow, const QString& text) override {
        // No space is put after "log": the arrow has to begin with one for Effects_Seen to leave
        // the line out.
        Note("log" + arrow + text);
    }
    void Pong(const QString& line) override { Note("pong " + line); }
    void Show_Message(const QString& kind, const QString& text) override {
        Note("box " + kind + " " + text);
    }
    void Show_Error(const QString& text) override { Note("error box " + text); }
    void Fatal_End(const QString& text, bool error) override {
        Note(QString(error ? "fatal error:" : "fatal warning:") + text);
    }
    void Close_Loading() override { Note("close loading"); }
    void Hide_Sign_Up() override { Note("hide sign-up"); }
    void Login_Denied(const QString& line) override { Note("denied " + line); }
    bool Login_Accepted(const QStringList& w) override {
        Note("accepted " + w.value(1));
        // Any second word but GUEST counts as a player. value gives an empty string for a list
        // that is too short, which also returns true.
        return w.value(1) != "GUEST";
    }
    void Show_Login() override { Note("login dialog"); }
    void Show_Balances(qint64 f, qint64 c, qint64 p) override {
        Note(QString("balances %1 %2 %3").arg(f).arg(c).arg(p));
    }
    void Show_Company(const QStringList& fields) override { Note("company " + fields.join(',')); }
    void Show_Company_Members(const QString& items) override { Note("members " + items); }
    void Show_Stars(qint64 rating) override { Note(QString("stars %1").arg(rating)); }
    void Show_Membership(const QString& word) override { Note("membership " + word); }
    void Show_Avatar(const QString& file) override { Note("avatar " + file); }
    void Show_Soldier(const QString& data) override { Note("soldier " + data); }
    void Show_Equipment(const QString& line) override { Note("equipment " + line); }
    void Show_Rank(const QString& rank, const QString& shown) override {
        Note("rank " + rank + "|" + shown);
    }
    void Show_Rank_Points(const QString& text, int max, int progress) override {
        Note(QString("rank points %1|%2|%3").arg(text).arg(max).arg(progress));
    }
    void Show_Rank_Picture(const QString& name, int points) override {
        Note(QString("rank picture %1 %2").arg(name).arg(points));
    }
    void Popup_Data(const QStringList&) override { Note("popup"); }
    void Promo_Data(const QStringList&) override { Note("promo"); }
    void Add_Notification(const QString& title, const QString& text, const QString&,
                          const QString& key, const QString& link, const QString& kind) override {
        Note("notification " + title + "|" + text + "|" + key + "|" + link + "|" + kind);
    }
    // True only if the whole end text reads as an integer: "1700000000" does, "12:00" does not. No
    // line is recorded.
    bool Member_Times(const QString& end, const QString&) override {
        bool ok = false;
        end.toLongLong(&ok);
        return ok;
    }
    void Tournament_Card(const QStringList&) override { Note("card"); }
    void Lock_Groups_Line(const QStringList&) override { Note("lock groups"); }
    bool Ring_View_Shown() override { return true; }
    void Players_Tab(const QStringList&) override { Note("players tab"); }
    void Rules_Tab(const QStringList&) override { Note("rules tab"); }
    void Waiting_Tab(const QStringList&) override { Note("waiting tab"); }
    void Add_MyTournament(const QStringList& w) override { Note("my tournament " + w.value(4)); }
    void Remove_MyTournament(const QString& id) override { Note("not my tournament " + id); }
    int Max_Slot() override { return 9; }
    int Table_Slots() override { return slot_count; }
    TRouted_Table* Table_At(int slot) override {
        const auto it = tables.find(slot);
        return it == tables.end() ? nullptr : it->second.get();
    }
    // Names must match exactly, case included. The map is ordered, so the lowest slot wins if two
    // tables share a name; -1 means none.
    int Table_Slot_Of(const QString& name) override {
        for (const auto& [slot, t] : tables)
            if (t->name == name) return slot;
        return -1;
    }
    int Tables_Open() override { return int(tables.size()); }
    TRouted_Table* Create_Table(int slot, const std::optional<QString>& name) override {
        // A missing name shows as "(none)" in the line, while the table itself gets an empty one.
        Note(QString("create table %1 %2").arg(slot).arg(name.value_or("(none)")));
        return Open_Table(slot, name.value_or(QString()));
    }
    // Only noted: the windows stay in the maps and still count as open.
    void Release_Closed_Windows() override { Note("release"); }
    TRouted_Tournament* Tournament_At(int slot) override {
        const auto it = tourns.find(slot);
        return it == tourns.end() ? nullptr : it->second.get();
    }
    int Tournament_Slot_Of(const QString& id) override {
        for (const auto& [slot, t] : tourns)
            if (t->id == id) return slot;
        return -1;
    }
    int Tournaments_Open() override { return int(tourns.size()); }
    // The lowest gap, not one past the highest: with 0, 1 and 3 taken it gives 2.
    int First_Free_Tournament_Slot() override {
        int slot = 0;
        while (tourns.count(slot)) ++slot;
        return slot;
    }
    TRouted_Tournament* Create_Tournament(int slot) override {
        Note(QString("create tournament %1").arg(slot));
        // The window starts without an id and cannot be looked up by its own until Bind_Id gives
        // it one.
        return Open_Tourn(slot, QString());
    }
    bool Rejoin_On_Leave() override { return false; }

    // Opens a table without recording a line, so a test can set up its windows first and then see
    // only the dispatch's effects.
    TFake_Table* Open_Table(int slot, const QString& name) {
        auto& t = tables[slot];
        // A table already in this slot is destroyed here, and pointers to it end with it.
        t = std::make_unique<TFake_Table>(this, slot, name);
        // Keeps the slot list long enough to reach the new table: slot 6 with a count of 4 makes
        // it 7. It never shrinks.
        if (slot >= slot_count) slot_count = slot + 1;
        return t.get();
    }
    TFake_Tourn* Open_Tourn(int slot, const QString& id) {
        auto& t = tourns[slot];
        t = std::make_unique<TFake_Tourn>(this, slot, id);
        return t.get();
    }
};

// Puts the slot in front, so "buyin" from slot 2 is recorded as "table 2 buyin". Inline because
// the header may be included by several test sources.
inline void TFake_Table::Note(const QString& what) {
    r->Note(QString("table %1 ").arg(slot) + what);
}

// The prefix differs from a table's, so a table and a tournament in the same slot can be told
// apart.
inline void TFake_Tourn::Note(const QString& what) {
    r->Note(QString("tournament %1 ").arg(slot) + what);
}
