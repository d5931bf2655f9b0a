#pragma once
// "GR", "TR" and "TRB" lines: the lobby's own parts, then the table or tournament window of
// the slot the line names.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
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
