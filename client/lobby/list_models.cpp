/*
 * Holds the rows of the ring-table and tournament lists as Qt models, with a proxy that filters
 * and sorts them for a view. The models count stored rows apart from announced ones: in a burst
 * rows are stored silently, and Announce_Rows later reports them as one insertion. Each model
 * keeps an index from key to row number that changes together with its rows. The proxy lets the
 * model resolve field names, supply field texts and compare rows by typed values. Begin_Burst and
 * End_Burst switch holding and dynamic sorting together, so a large update is sorted at its end.
 */
#include "client/lobby/list_models.h"

#include "client/services/display_text.h"

namespace {

// Gives -1, 0 or 1 and needs only "<" of the type.
template <typename T>
int Three_Way(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Ignores case first and lets case decide a tie, so only identical texts compare as equal and the
// order of near-equal names is definite.
int Text_Order(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c : a.compare(b);
}

// A count the server writes as text ("3"); texts that are not numbers sort after numbers.
int Count_Order(const QString& a, const QString& b) {
    bool okA = false, okB = false;
    const qint64 va = a.trimmed().toLongLong(&okA);
    const qint64 vb = b.trimmed().toLongLong(&okB);
    // Compared as numbers, so "9" comes before "10"; blanks around the digits do not matter.
    if (okA && okB) return Three_Way(va, vb);
    if (okA != okB) return okA ? -1 : 1;
    return Text_Order(a, b);
}

// The position in the array is the column number; case is ignored, and an unknown name gives -1.
int Field_Of(const char* const* names, int count, const QString& name) {
    for (int i = 0; i < count; ++i)
        if (name.compare(QLatin1StringView(names[i]), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The order has to follow the column enumeration, because Field_Of returns the position as the
// column.
const char* const kRingFields[] = {"PlayType", "NameOfTable", "NameOfGame", "Stakes",      "SeatsA",
                                   "Seated",   "Waiting",     "AvgPot",     "PlayersTable"};
const char* const kTournFields[] = {"TypeTournament",   "Id",       "WaitingPlayers",
                                    "NameOfTournament", "CurrPlay", "Fees",
                                    "Status",           "Locked",   "Curr"};
// Checks only that the counts agree; a swapped pair of names would still compile.
static_assert(std::size(kRingFields) == TRing_Data::Column_Count);
static_assert(std::size(kTournFields) == TTourn_Data::Column_Count);

}  // namespace

// --- TList_Data ----------------------------------------------------------------------------

QVariant TList_Data::headerData(int section, Qt::Orientation o, int role) const {
    // Vertical headers and sections outside the captions get the base class's answer.
    if (o != Qt::Horizontal || section < 0 || section >= captions_.size())
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole) return captions_[section];
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

void TList_Data::Set_Caption(int column, const QString& caption) {
    // Setting the same caption again sends no signal, so repeated caption passes do not repaint
    // the header.
    if (column < 0 || column >= captions_.size() || captions_[column] == caption) return;
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TList_Data::Hold_Inserts(bool on) {
    if (held_ == on) return;
    held_ = on;
    // Reset when holding starts and also when it ends, so the flag has to be read before the
    // release, as End_Burst does.
    shownChanged_ = false;
    // held_ is already false here; the rows gathered meanwhile are reported at once.
    if (!on) Announce_Rows();
}

// Tells the views about rows stored but not yet reported, as one block: with 40 announced and 55
// stored, it inserts 40 to 54. It does nothing when all are known.
void TList_Data::Announce_Rows() const {
    const int n = Stored_Rows();
    if (announcing_ || announced_ >= n) return;
    // The model's contents do not change here, only what its views have been told.
    auto* self = const_cast<TList_Data*>(this);
    // The insertion signals make views and proxies ask for rowCount(), which leads back here; the
    // flag keeps that from starting a second insertion.
    announcing_ = true;
    self->beginInsertRows({}, announced_, n - 1);
    // Changed between begin and end: listeners to the first signal still have to see the old
    // count, those to the second the new one.
    announced_ = n;
    self->endInsertRows();
    announcing_ = false;
}

// rowCount() of both models goes through here, so a view that asks during a burst first hears of
// the waiting rows and the count cannot grow without a signal.
int TList_Data::Announced_Rows() const {
    Announce_Rows();
    return announced_;
}

// Called before the row is stored, with n as its future position. While inserts are held nothing
// is signalled, and the row waits for Announce_Rows.
void TList_Data::Before_Append(int n) {
    if (held_) return;
    Announce_Rows();
    beginInsertRows({}, n, n);
}

void TList_Data::After_Append() {
    if (held_) return;
    // The new row has been stored by now, so the count includes it before the insertion ends.
    announced_ = Stored_Rows();
    endInsertRows();
}

void TList_Data::Row_Changed(int row) {
    // A row the views have not heard of yet reaches them as it is now.
    if (row >= announced_) return;
    // Remembered only for rows the views already had; End_Burst uses it to decide whether the
    // filter has to be read again.
    if (held_) shownChanged_ = true;
    Announce_Rows();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Waiting rows are announced first even in a burst, because a removal may only name rows the views
// know. The caller removes the row between this call and After_Remove.
void TList_Data::Before_Remove(int row) {
    Announce_Rows();
    beginRemoveRows({}, row, row);
}

void TList_Data::After_Remove() {
    announced_ = Stored_Rows();
    endRemoveRows();
}

void TList_Data::Before_Reset() {
    beginResetModel();
}

void TList_Data::After_Reset() {
    // A reset makes views read everything anew, so all stored rows count as announced without an
    // insertion.
    announced_ = Stored_Rows();
    endResetModel();
}

// --- TRow_Index ----------------------------------------------------------------------------

void TRow_Index::Remove_Row(int at) {
    // Visits the whole table, since row numbers behind the removed one drop by one: after removing
    // row 3, row 5 is row 4. The slot becomes kGone, not kEmpty, because an empty slot would end
    // the probing for keys placed behind it.
    for (Slot& s : slots_) {
        if (s.row == at)
            s.row = kGone;
        else if (s.row > at)
            --s.row;
    }
}

// Leaves no slots at all; the mask has to go back with them.
void TRow_Index::Clear() {
    slots_.clear();
    mask_ = 0;
    used_ = 0;
}

void TRow_Index::Grow() {
    // Gone slots are dropped; the table doubles only when the live rows need it.
    size_t live = 0;
    // Live slots hold a row of 0 or more; the empty and gone marks are negative.
    for (const Slot& s : slots_) live += s.row >= 0;
    // The size stays a power of two, as the mask requires, and at most half full with one more
    // row: 7 live rows fit 16 slots, 8 need 32.
    size_t size = 16;
    while ((live + 1) * 2 > size) size *= 2;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{0, kEmpty});
    mask_ = size - 1;
    used_ = live;
    // The stored hash is enough to place a slot again, so no key is read. Keys are already
    // distinct, and the search for a free place ends because at least half the table is empty.
    for (const Slot& s : old) {
        if (s.row < 0) continue;
        size_t i = s.hash & mask_;
        while (slots_[i].row != kEmpty) i = (i + 1) & mask_;
        slots_[i] = s;
    }
}

// --- TRing_Data ----------------------------------------------------------------------------

TRing_Data::TRing_Data(QObject* parent) : TList_Data(parent) {
    setObjectName(QStringLiteral("JvData"));
    // The field names serve as captions until Set_Caption replaces them.
    for (const char* f : kRingFields) captions_ << QString::fromLatin1(f);
}

int TRing_Data::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Announced_Rows();
}

int TRing_Data::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Column_Count;
}

// Points into the row itself, so it is valid only until the rows change. Null means the field is
// not stored as text: the player count, or an unknown field.
const QString* TRing_Data::Stored_Field(int row, int field) const {
    const TRing_Row& r = rows_[row];
    switch (field) {
        case PlayType:
            return &r.PlayType;
        case NameOfTable:
            return &r.NameOfTable;
        case NameOfGame:
            return &r.NameOfGame;
        case Stakes:
            return &r.Stakes;
        case SeatsA:
            return &r.SeatsA;
        case Seated:
            return &r.Seated;
        case Waiting:
            return &r.Waiting;
        case AvgPot:
            return &r.AvgPot;
        default:
            return nullptr;
    }
}

QString TRing_Data::Field_Text(int row, int field) const {
    if (const QString* s = Stored_Field(row, field)) return *s;
    if (field == PlayersTable) return QString::number(rows_[row].PlayersTable);
    return {};
}

// Avoids a copy for stored texts; only a made text, such as the player count, goes into scratch.
// The view lives no longer than the row or scratch behind it.
QStringView TRing_Data::Field_View(int row, int field, QString& scratch) const {
    if (const QString* s = Stored_Field(row, field)) return *s;
    scratch = Field_Text(row, field);
    return scratch;
}

QVariant TRing_Data::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    // Display differs from the stored field in two columns: the table name shows the composed
    // name, and the player count stays a number. Field_Role gives the plain field text.
    if (role == Qt::DisplayRole) {
        if (index.column() == NameOfTable) return Displayable_Text(Shown_Name(index.row()));
        if (index.column() == PlayersTable) return rows_[index.row()].PlayersTable;
        return Displayable_Text(Field_Text(index.row(), index.column()));
    }
    if (role == Field_Role) return Field_Text(index.row(), index.column());
    return {};
}

int TRing_Data::Field_Index(const QString& name) const {
    return Field_Of(kRingFields, Column_Count, name);
}

int TRing_Data::Compare(int rowA, int rowB, int column) const {
    const TRing_Row& a = rows_[rowA];
    const TRing_Row& b = rows_[rowB];
    switch (column) {
        case NameOfTable:
            return Text_Order(Shown_Name(rowA), Shown_Name(rowB));
        // Ordered by value, so the written form decides only between equal stakes.
        case Stakes: {
            const int c = Three_Way(a.Stakes_Value, b.Stakes_Value);
            return c != 0 ? c : Text_Order(a.Stakes, b.Stakes);
        }
        case SeatsA:
            return Count_Order(a.SeatsA, b.SeatsA);
        // Sorts by players seated, then by capacity: three of six comes before three of nine.
        case Seated: {
            const int c = Three_Way(a.PlayersTable, b.PlayersTable);
            return c != 0 ? c : Three_Way(a.Capacity, b.Capacity);
        }
        case Waiting:
            return Count_Order(a.Waiting, b.Waiting);
        case AvgPot:
            return Three_Way(a.AvgPot_Cents, b.AvgPot_Cents);
        case PlayersTable:
            return Three_Way(a.PlayersTable, b.PlayersTable);
        default:
            return Text_Order(Field_Text(rowA, column), Field_Text(rowB, column));
    }
}

// In the free version only rows of play type FUN pass; otherwise all do. The proxy asks this
// before its text filter.
bool TRing_Data::Filter_Record(int row) const {
    return !Free_Version || rows_[row].PlayType == u"FUN";
}

// Run on each row before it is stored: fills the derived seat text and drops the composed name,
// which a null string marks as not built.
void TRing_Data::JvDataBeforePost(TRing_Row& row) {
    row.Seated = Seated_Text(row.PlayersTable, row.SeatsA);
    row.Shown_Name = QString();
}

const QString& TRing_Data::Shown_Name(int row) const {
    // Sorting by table name compares it once per pair of rows: kept, not built each time; a
    // burst's rows that are never shown nor sorted by it never build it.
    const TRing_Row& r = rows_[row];
    // Null means not built yet. A row without a table name has nothing to build and returns the
    // null string.
    if (r.Shown_Name.isNull() && !r.NameOfTable.isEmpty())
        r.Shown_Name = JvDataNameOfTableGetText(r);
    return r.Shown_Name;
}

QString TRing_Data::JvDataNameOfTableGetText(const TRing_Row& row) {
    if (row.NameOfTable.isEmpty()) return {};
    // Takes up to six characters behind the first slash and trims them; only exactly NL or PL is
    // shown, so "10/NL" adds NL while a stake without a slash adds nothing.
    const qsizetype slash = row.Stakes.indexOf(u'/');
    const QStringView limit =
        slash < 0 ? QStringView() : QStringView(row.Stakes).mid(slash + 1, 6).trimmed();
    const bool shown = limit == u"NL" || limit == u"PL";
    // "[FUN]  Aurora   Omaha   NL", in one allocation.
    QString text;
    // The bracket and separators need at most 10 characters and the limit 2, so 14 extra covers
    // them.
    text.reserve(row.PlayType.size() + row.NameOfTable.size() + row.NameOfGame.size() + 14);
    text.append(u'[')
        .append(row.PlayType)
        .append(u"]  ")
        .append(row.NameOfTable)
        .append(u"   ")
        .append(row.NameOfGame);
    if (shown) text.append(u"   ").append(limit);
    return text;
}

// Replaces the row with the same table name or appends a new one, so names are unique and an
// existing row keeps its position.
void TRing_Data::Upsert(TRing_Row row) {
    JvDataBeforePost(row);
    // One look-up finds the row or makes its place.
    const int n = int(rows_.size());
    // For a new name the index already records row n, so the row has to be appended right after,
    // at exactly that position.
    const int at = index_.Find_Or_Add(
        row.NameOfTable, n, [this](int r) -> const QString& { return rows_[r].NameOfTable; });
    if (at != n) {
        rows_[at] = std::move(row);
        Row_Changed(at);
        return;
    }
    Before_Append(n);
    rows_.append(std::move(row));
    After_Append();
}

bool TRing_Data::Remove(const QString& name) {
    const int at = Find(name);
    if (at < 0) return false;
    // The views are told before the row goes, and After_Remove comes last, when rows and index
    // agree again, because views read the model during that signal.
    Before_Remove(at);
    rows_.removeAt(at);
    index_.Remove_Row(at);
    After_Remove();
    return true;
}

void TRing_Data::Clear() {
    Before_Reset();
    rows_.clear();
    index_.Clear();
    After_Reset();
}

// --- TTourn_Data ---------------------------------------------------------------------------

TTourn_Data::TTourn_Data(QObject* parent) : TList_Data(parent) {
    setObjectName(QStringLiteral("JvTourData"));
    for (const char* f : kTournFields) captions_ << QString::fromLatin1(f);
}

int TTourn_Data::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Announced_Rows();
}

int TTourn_Data::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Column_Count;
}

QString TTourn_Data::Field_Text(int row, int field) const {
    const TTourn_Row& r = rows_[row];
    switch (field) {
        case TypeTournament:
            return r.TypeTournament;
        case Id:
            return r.Id;
        case WaitingPlayers:
            return r.WaitingPlayers;
        case NameOfTournament:
            return r.NameOfTournament;
        case CurrPlay:
            return QString::number(r.CurrPlay);
        case Fees:
            return r.Fees;
        case Status:
            return r.Status;
        case Locked:
            return r.Locked;
        case Curr:
            return r.Curr;
        default:
            return {};
    }
}

QVariant TTourn_Data::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    // The current player count is given as a number for display; Field_Role gives every column as
    // text.
    if (role == Qt::DisplayRole || role == Field_Role) {
        if (role == Qt::DisplayRole && index.column() == CurrPlay)
            return rows_[index.row()].CurrPlay;
        if (role == Qt::DisplayRole)
            return Displayable_Text(Field_Text(index.row(), index.column()));
        return Field_Text(index.row(), index.column());
    }
    return {};
}

int TTourn_Data::Field_Index(const QString& name) const {
    return Field_Of(kTournFields, Column_Count, name);
}

int TTourn_Data::Compare(int rowA, int rowB, int column) const {
    const TTourn_Row& a = rows_[rowA];
    const TTourn_Row& b = rows_[rowB];
    switch (column) {
        case Id:
            return Count_Order(a.Id, b.Id);
        case WaitingPlayers:
            // Sorts by the start key instead of the text shown in this column.
            return Three_Way(a.Start_Key, b.Start_Key);
        case CurrPlay:
            return Three_Way(a.CurrPlay, b.CurrPlay);
        case Fees:
            // Compared by the buy-in in cents, so the wording of the fee does not affect the
            // order.
            return Three_Way(a.Buyin_Cents, b.Buyin_Cents);
        default:
            return Text_Order(Field_Text(rowA, column), Field_Text(rowB, column));
    }
}

// The key joins kind and id, so the same id may exist under different kinds.
int TTourn_Data::Find(const QString& kind, const QString& id) const {
    return index_.value(Key(kind, id), -1);
}

// Looks by id alone, row by row, and returns the first match; the index cannot help without the
// kind.
int TTourn_Data::Find_Id(const QString& id) const {
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].Id == id) return i;
    return -1;
}

void TTourn_Data::Upsert(TTourn_Row row) {
    // Built before the row is moved from, as it is still needed for the index afterwards.
    const QString key = Key(row.TypeTournament, row.Id);
    const int at = index_.value(key, -1);
    if (at >= 0) {
        rows_[at] = std::move(row);
        Row_Changed(at);
        return;
    }
    const int n = int(rows_.size());
    Before_Append(n);
    index_.insert(key, n);
    rows_.append(std::move(row));
    After_Append();
}

bool TTourn_Data::Remove(const QString& kind, const QString& id) {
    const int at = Find(kind, id);
    if (at < 0) return false;
    Before_Remove(at);
    rows_.removeAt(at);
    index_.remove(Key(kind, id));
    // Rows behind the removed one have moved up, so their index entries are rewritten: removing
    // row 2 of five corrects the new rows 2 and 3.
    for (int k = at; k < rows_.size(); ++k) index_[Key(rows_[k].TypeTournament, rows_[k].Id)] = k;
    After_Remove();
    return true;
}

void TTourn_Data::Set_Locked(int row, const QString& state) {
    // An unchanged state sends no signal, which spares the proxy a needless filter and sort.
    if (row < 0 || row >= rows_.size() || rows_[row].Locked == state) return;
    rows_[row].Locked = state;
    Row_Changed(row);
}

void TTourn_Data::Clear() {
    Before_Reset();
    rows_.clear();
    index_.clear();
    After_Reset();
}

// --- TList_View_Model ----------------------------------------------------------------------

TList_View_Model::TList_View_Model(TList_Data* data, QObject* parent)
    : QSortFilterProxyModel(parent), data_(data) {
    setSourceModel(data);
    setDynamicSortFilter(true);
}

bool TList_View_Model::Set_Filter(const QString& text) {
    // Waiting rows are handed over before the filter changes, so the proxy knows every stored row
    // when it filters again.
    data_->Announce_Rows();
    filterText_ = text;
    const bool ok =
        filter_.Compile(text, [this](const QString& name) { return data_->Field_Index(name); });
    // With filtering off the compiled filter has no effect on the rows, so there is nothing to
    // redo. A text that does not compile admits every row and returns false.
    if (filtered_) invalidateFilter();
    return ok;
}

void TList_View_Model::Set_Filtered(bool on) {
    if (filtered_ == on) return;
    data_->Announce_Rows();
    filtered_ = on;
    invalidateFilter();
}

void TList_View_Model::Refilter() {
    data_->Announce_Rows();
    invalidateFilter();
}

void TList_View_Model::sort(int column, Qt::SortOrder order) {
    // Rows still waiting are announced first, so that they take part in the sort.
    data_->Announce_Rows();
    QSortFilterProxyModel::sort(column, order);
}

// Bursts do not nest: a second call is ignored, and the first End_Burst ends the burst.
void TList_View_Model::Begin_Burst() {
    if (burst_) return;
    burst_ = true;
    setDynamicSortFilter(false);
    data_->Hold_Inserts(true);
}

void TList_View_Model::End_Burst() {
    if (!burst_) return;
    burst_ = false;
    // The burst's new rows come in at the end, each filtered as it comes; turning the dynamic
    // order on then sorts every row. The filter is read again only when the burst changed
    // rows the view already had (a full invalidate would filter and sort them a second time).
    const bool changed = data_->Shown_Rows_Changed();
    // Called after the changed flag was read, since releasing the hold resets it.
    data_->Hold_Inserts(false);
    setDynamicSortFilter(true);
    if (changed) invalidateFilter();
}

int TList_View_Model::Source_Row(int viewRow) const {
    // A position outside the view gives -1 instead of an invalid index being mapped.
    if (viewRow < 0 || viewRow >= rowCount()) return -1;
    return mapToSource(index(viewRow, 0)).row();
}

int TList_View_Model::View_Row(int sourceRow) const {
    if (sourceRow < 0 || sourceRow >= data_->rowCount()) return -1;
    // A stored row that the filter hides maps to an invalid index, whose row is -1 as well.
    return mapFromSource(data_->index(sourceRow, 0)).row();
}

bool TList_View_Model::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // With filtering off even the play type check is skipped and every row shows.
    if (!filtered_) return true;
    if (!data_->Filter_Record(sourceRow)) return false;
    // The reader takes a scratch string, so stored texts are compared in place without a copy for
    // each row. It is used only during this call.
    return filter_.Accepts([this, sourceRow](int field, QString& scratch) {
        return data_->Field_View(sourceRow, field, scratch);
    });
}

bool TList_View_Model::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Both indexes belong to the source model, so their rows go straight to Compare.
    return data_->Compare(left.row(), right.row(), left.column()) < 0;
}
