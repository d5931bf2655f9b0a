/*
 * Stands in for everything around a tournament state, so a test can feed it server lines and read
 * back what it asked for. Tourn_Line turns a line into words for the state's message handler; the
 * calls the state makes in answer end up in string lists, flags or the slot maps. Queries are
 * answered from those same public fields, so a test sets them up beforehand and checks them
 * afterwards. Lists only grow until the test clears them.
 */
#pragma once
// A tournament state with no window: the effects are recorded, the language texts are their
// keys, and table windows are a small map of slots.
#include <QMap>
#include <QStringList>

#include "client/tournament/tournament_state.h"

struct TTourn_Recorder : TTourn_Effects {
    QStringList sent, boxes, logs, bars, chats;
    QString lang = QStringLiteral("lang_en");
    QString me = QStringLiteral("Marta");
    bool visible = false, closed = false, lobby_shown = false, count_down = false;
    int shows = 0;
    qint64 bias = 0;
    QMap<QString, QChar> signs{{QStringLiteral("XJQ"), u'J'}, {QStringLiteral("USD"), u'$'}};
    QStringList my_tournaments;
    // Table windows: slot -> server name; ours marks this tournament's.
    QMap<int, QString> tables;
    // Kept apart from tables, so a test that places a table by hand sets both maps; an entry in
    // tables alone counts as a table of someone else.
    QMap<int, bool> ours;
    QMap<int, int> seats;
    QStringList buy_errors;

    void Send(const QString& line) override { sent << line; }
    bool Connected() override { return true; }
    // Recorded as kind|text; the third argument is dropped, so no test can check it here.
    void Box(const QString& kind, const QString& text, const QString& = {}) override {
        boxes << kind + u'|' + text;
    }
    QString Text(const QString& key) override { return key; }
    QString Lang_Code() override { return lang; }
    QString Screen_Name() override { return me; }
    std::optional<QChar> Money_Sign(const QString& code) override {
        if (signs.contains(code)) return signs.value(code);
        return std::nullopt;
    }
    qint64 TimeZone_Bias() override { return bias; }
    QString Designation() override { return QStringLiteral("Room"); }
    void Log(const QString& text) override { logs << text; }
    void Show_Window() override {
        visible = true;
        ++shows;
    }
    void Close_Window() override {
        closed = true;
        visible = false;
    }
    bool Window_Visible() override { return visible; }
    void Show_Lobby() override { lobby_shown = true; }
    void Close_Loading() override {}
    void Add_MyTournament(const QString& id) override {
        if (!my_tournaments.contains(id)) my_tournaments << id;
    }
    void Remove_MyTournament(const QString& id) override { my_tournaments.removeAll(id); }
    void Set_Rejoin_On_Leave() override {}
    int Tables_Count() override { return int(tables.size()); }
    int Max_Tables() override { return 2; }
    // QMap walks its keys in ascending order, so of two tables with the same name the lowest slot
    // is found; -1 means none.
    int Table_Slot_Of(const QString& name) override {
        for (auto it = tables.begin(); it != tables.end(); ++it)
            if (it.value() == name) return it.key();
        return -1;
    }
    // value() gives false for an unknown slot and, unlike operator[], adds no entry to the map.
    bool Table_Is_Ours(int slot) override { return ours.value(slot); }
    bool Table_Exists(int slot) override { return tables.contains(slot); }
    // 12 is the answer for a slot whose seat was never set.
    int Table_My_Seat(int slot) override { return seats.value(slot, 12); }
    // Takes the lowest free slot: with 0 and 2 in use the new table gets 1. Max_Tables is not
    // consulted here, so any limit is the caller's to keep.
    int Open_Table(const TTourn_Table_Setup& s) override {
        int slot = 0;
        while (tables.contains(slot)) ++slot;
        tables[slot] = s.Table_Name.value_or(QString());
        ours[slot] = true;
        Setup_Table(slot, s);
        return slot;
    }
    void Setup_Table(int slot, const TTourn_Table_Setup& s) override {
        // A setup without a seat leaves the slot's earlier seat as it was.
        if (s.My_Seat) seats[slot] = *s.My_Seat;
    }
    // Goes into sent among the server lines, so their relative order can be checked; the
    // parentheses tell it apart.
    void Bring_Table(int slot) override { sent << QStringLiteral("(bring %1)").arg(slot); }
    void Close_Table(int slot) override {
        tables.remove(slot);
        ours.remove(slot);
    }
    void Table_Buy_Error(int slot, const QString& text) override {
        buy_errors << QString::number(slot) + u'|' + text;
    }
    void Hide_Table_Buy(int) override {}
    // One entry per call, even when the text is unchanged, such as "4|W|break 00 m 00 s" twice in
    // a row. The last two arguments are not recorded.
    void Table_Bar(int slot, const QString& kind, const QString& text, bool, int) override {
        bars << QString::number(slot) + u'|' + kind + u'|' + text;
    }
    // Shares the list with the shown bars, so a test sees whether the hiding came before or after
    // them.
    void Hide_Table_Bar(int slot) override { bars << QString::number(slot) + QStringLiteral("|hide"); }
    void Table_Dealer_Chat(int slot, const QString& name, const QString& text) override {
        chats << QString::number(slot) + u'|' + name + u'|' + text;
    }
    void Clear_Table_Seats(int) override {}
    void Hide_Tournament_Panel(int) override {}
    void Front_Tournament_Panel(int) override {}
    bool Tournament_Panel_Visible(int) override { return false; }
    void Hide_PrePlay(int) override {}
    bool Result_Shown(int) override { return false; }
    void Set_Result_Shown(int, bool) override {}
    void Set_Table_Closing(int) override {}
    QList<int> Our_Tables() override {
        QList<int> out;
        // Slots come out in ascending order; the value is tested because an entry may be present
        // but false.
        for (auto it = ours.begin(); it != ours.end(); ++it)
            if (it.value()) out << it.key();
        return out;
    }
    bool Dealer_Text_Hidden() override { return false; }
    bool Free_Version() override { return false; }
    void Count_Down_Running(bool on) override { count_down = on; }
    void Messages_Timer_Start() override {}
    void Close_Timer_Running(bool) override {}
};

// "GR 0 tournament " + rest, as words, with the blank the lobby appends.
inline QStringList Tourn_Line(const QString& rest) {
    // The closing blank makes split yield an empty last word: "break next" gives GR, 0,
    // tournament, break, next and "".
    return (QStringLiteral("GR 0 tournament ") + rest + u' ').split(u' ');
}
