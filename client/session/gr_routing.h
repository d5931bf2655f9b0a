#pragma once
// "GR", "TR" and "TRB" lines: the lobby's own parts, then the table or tournament window of
// the slot the line names.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

#include "client/services/client_context.h"
#include "client/session/dispatch_effects.h"
#include "client/session/gr_words.h"

// One ordered dispatcher row: when Test holds, Handle runs; the line ends when the row says
// Stop or the handler returns true.
template <class Handler>
struct TSession_Row {
    bool (*Test)(const QStringList& w);
    Handler Handle;
    bool Stop;
    // The first words Test can hold for; none when it can hold for any.
    std::array<const char*, 3> First{};
};

// The rows a line's first word can reach, in their order: a line is asked only the rows that
// name its first word or name none, so a table line does not try every family of the lobby.
template <class Row>
class TRows_By_First {
public:
    explicit TRows_By_First(const QList<Row>& rows) : rows_(rows) {
        for (const Row& row : rows)
            for (const char* first : row.First)
                if (first) by_first_.insert(QString::fromLatin1(first), {});
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            if (!row.First[0]) any_.append(&row);
            for (auto it = by_first_.begin(); it != by_first_.end(); ++it)
                if (!row.First[0] ||
                    std::find_if(row.First.begin(), row.First.end(), [&](const char* f) {
                        return f && it.key() == QLatin1String(f);
                    }) != row.First.end())
                    it->append(&row);
        }
    }
    // Read on the main thread only: a stream of one family's lines finds its rows again
    // without hashing the word.
    const QList<const Row*>& For(const QStringList& w) const {
        if (w.isEmpty()) return any_;
        if (last_ && w.first() == last_word_) return *last_;
        const auto it = by_first_.constFind(w.first());
        if (it == by_first_.constEnd()) return any_;
        last_word_ = it.key();
        last_ = &*it;
        return *last_;
    }
    const QList<Row>& Rows() const { return rows_; }

private:
    const QList<Row>& rows_;
    QHash<QString, QList<const Row*>> by_first_;
    QList<const Row*> any_;
    mutable QString last_word_;
    mutable const QList<const Row*>* last_ = nullptr;
};

class TGr_Routing {
public:
    TGr_Routing(const TDispatch_Effects& effects, TClient_Context& context);
    TClient_Context& Context() const { return context_; }

    // words: the line split at single blanks.
    void Message_GR(const QString& line, const QStringList& words);
    void Message_GR(const TLine_Text& line, const QStringList& words);
    // The blind levels of "TRB ... round" and "TR ... info updateblind", before Message_GR.
    void Blind_Levels(const QStringList& words);

    // The table name of each JOIN sent, by slot, until it is answered.
    void Note_Join(int slot, const QString& name) { Pending_Joins.insert(slot, name); }
    void Join_Answered(int slot) { Pending_Joins.remove(slot); }
    // A refused join opened no window: the names of slots without one go.
    void Forget_Joins_Without_Window();
    bool Join_Pending(int slot) const { return Pending_Joins.contains(slot); }
    bool No_Join_Pending() const { return Pending_Joins.isEmpty(); }

    // A line of the routing and what the rows found for it.
    struct TGr_Line {
        const TLine_Text& line;
        const QStringList& w;
        std::optional<int> slot;
        TRouted_Table* table = nullptr;
    };
    using Gr_Row = TSession_Row<bool (TGr_Routing::*)(TGr_Line&)>;
    static const QList<Gr_Row>& Gr_Rows();

private:
    bool User_Points(TGr_Line& l);
    bool Player_Rank(TGr_Line& l);
    bool Tournament_Stats(TGr_Line& l);
    bool Lock_Groups(TGr_Line& l);
    bool Tournament_Rejoin(TGr_Line& l);
    bool Tournament_Join(TGr_Line& l);
    bool Tournament_Line(TGr_Line& l);
    bool Find_Table(TGr_Line& l);
    bool Not_Available(TGr_Line& l);
    bool Not_Poker(TGr_Line& l);
    bool Players_Tab(TGr_Line& l);
    bool Rules_Tab(TGr_Line& l);
    bool Waiting_Tab(TGr_Line& l);
    bool To_Table(TGr_Line& l);
    bool Table_Opened(TGr_Line& l);
    bool Table_Join(TGr_Line& l);
    bool Refused_Join(TGr_Line& l);
    bool Create_Refused(TGr_Line& l);
    bool Table_Left(TGr_Line& l);
    bool Unrouted(TGr_Line& l);

    // The rank gauge of a rank line; false when one of its values is not a number.
    bool Rank_Gauge(const QStringList& w);
    void Drop(const QString& line, const char* why);

    TDispatch_Effects fx_;
    TClient_Context& context_;
    QHash<int, QString> Pending_Joins;
};
