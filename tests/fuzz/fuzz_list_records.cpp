// Arbitrary list-connection lines through the record readers and into the lobby's data sets,
// with the line also read as a row filter: no crash, no hang, and the data sets stay whole.
// Every line of an input goes through both readers (each splits the record into its words and
// builds a row of texts), the stakes text and the filter; inputs grow to a few kilobytes of
// lines, which under the sanitizers costs several milliseconds, so they run at about a hundred
// a second: the time goes to the sanitizer's allocator behind the rows' texts and the sorted
// views' comparisons (each row's shown table name is built once, when it is first shown or
// sorted by). The rows kept between inputs hardly count (300 instead of 2,000: the same rate).
#include <QCoreApplication>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "carried_state.h"
#include "client/lobby/list_filter.h"
#include "client/lobby/list_models.h"
#include "client/lobby/list_records.h"

namespace {

List_Context Make_Context(bool loggedIn) {
    List_Context c;
    c.Site = QStringLiteral("VZD");
    c.Currency_create = QStringLiteral("XJQ");
    c.Money = Default_Money(c.Currency_create);
    c.TimeZone_Bias = -3600;
    c.Logged_In = loggedIn;
    c.Lang = [](const QString& key) { return key; };
    return c;
}

void Check_Whole(const TList_Data& data, const TList_View_Model& rows) {
    if (rows.rowCount() > data.rowCount()) std::abort();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int s = rows.Source_Row(r);
        if (s < 0 || s >= data.rowCount()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TRing_Data* ring = new TRing_Data;
    static TTourn_Data* tourn = new TTourn_Data;
    static TList_View_Model* ringRows = new TList_View_Model(ring);
    static TList_View_Model* tournRows = new TList_View_Model(tourn);
    static TTourn_Locks* locks = new TTourn_Locks;
    // The data sets carry over between inputs, as they do over a session; bound their size.
    if (ring->rowCount() > 2000) ring->Clear();
    if (tourn->rowCount() > 2000) {
        tourn->Clear();
        locks->Clear();
    }

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    const List_Context ctx = Make_Context(size % 2 == 0);

    // The first line is also a filter text (game names from the server end up inside one).
    const bool burst = size % 3 == 0;
    ringRows->Set_Filter(lines.first());
    ringRows->Set_Filtered(size % 5 != 0);
    tournRows->Set_Filter(QStringLiteral("TypeTournament=") + TList_Filter::Quote(lines.first()));
    tournRows->Set_Filtered(true);
    ringRows->sort(int(size % TRing_Data::Column_Count),
                   size % 7 ? Qt::AscendingOrder : Qt::DescendingOrder);
    tournRows->sort(int(size % TTourn_Data::Column_Count));
    if (burst) {
        ringRows->Begin_Burst();
        tournRows->Begin_Burst();
    }

    for (const QString& line : lines) {
        const Ring_Result r = Read_Ring_Record(line, ctx);
        if (r.kind == Record_Result::Upsert) {
            if (r.Row.PlayersTable < 0) std::abort();
            ring->Upsert(r.Row);
            if (ring->Find(r.Row.NameOfTable) < 0) std::abort();
        } else if (r.kind == Record_Result::Remove) {
            ring->Remove(r.Row.NameOfTable);
            if (ring->Find(r.Row.NameOfTable) >= 0) std::abort();
        } else if (r.kind == Record_Result::Malformed && r.Reason.isEmpty()) {
            std::abort();
        }

        const Tourn_Result t = Read_Tourn_Record(line, ctx);
        if (t.kind == Record_Result::Upsert) {
            if (t.Row.Id.isEmpty()) std::abort();
            locks->Record(t.Row.Id, t.Lock_Code, ctx.Logged_In ? "Unlocked" : "Locked");
            TTourn_Row row = t.Row;
            row.Locked = locks->At(locks->Find(row.Id)).State;
            tourn->Upsert(row);
        } else if (t.kind == Record_Result::Remove) {
            if (tourn->Remove(t.Row.TypeTournament, t.Row.Id)) locks->Remove(t.Row.Id);
        }
        (void)Stakes_Text(line);
        (void)Leading_Number(line);
        (void)TList_Filter::Like(line, lines.first());
    }
    if (burst) {
        ringRows->End_Burst();
        tournRows->End_Burst();
    }
    Check_Whole(*ring, *ringRows);
    // Every table name finds its own row, through growth, removals and names that return.
    for (int r = 0; r < ring->rowCount(); ++r)
        if (ring->Find(ring->Row(r).NameOfTable) != r) std::abort();
    Check_Whole(*tourn, *tournRows);
    for (int i = 0; i < locks->Count(); ++i)
        if (locks->Find(locks->At(i).Id) != i) std::abort();
    return 0;
}
