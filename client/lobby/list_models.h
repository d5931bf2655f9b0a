#pragma once
// The lobby's in-memory data sets: one row per ring table (JvData) and one per Sit&Go or
// tournament (JvTourData), and the sorting, filtering view of each that the grids show.
// Qt Core only: tests and benchmarks use them without a window.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <vector>

#include "client/lobby/list_filter.h"
#include "client/lobby/list_records.h"

// Roles of the list data sets besides the display text.
enum List_Role {
    Field_Role = Qt::UserRole + 1,  // the stored field text (the display may be composed)
};

// What the grid's view needs of a data set.
class TList_Data : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Field index of a data-set field name (any case), -1 when unknown.
    virtual int Field_Index(const QString& name) const = 0;
    virtual QString Field_Text(int row, int field) const = 0;
    // The same text as a view of what the row keeps; scratch holds a text made for the call.
    virtual QStringView Field_View(int row, int field, QString& scratch) const {
        scratch = Field_Text(row, field);
        return scratch;
    }
    // Order of two rows by a column's value: numbers and amounts by value, texts as texts.
    virtual int Compare(int rowA, int rowB, int column) const = 0;
    // The data set's own record filter, applied while filtering is on.
    virtual bool Filter_Record(int) const { return true; }

    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void Set_Caption(int column, const QString& caption);

    // While held, the rows added reach the views in one insert: as soon as anyone asks the
    // model for its rows (rowCount, index), before it signals any other change, and when the
    // hold ends. rowCount and the views' inserts so always agree.
    void Hold_Inserts(bool on);
    // Tells the views of the rows added since they last heard.
    void Announce_Rows() const;
    // A row the views knew changed since the hold began.
    bool Shown_Rows_Changed() const { return shownChanged_; }

protected:
    virtual int Stored_Rows() const = 0;
    int Announced_Rows() const;
    // Around appending row n (the new last one), replacing an existing one, removing one.
    void Before_Append(int n);
    void After_Append();
    void Row_Changed(int row);
    void Before_Remove(int row);
    void After_Remove();
    void Before_Reset();
    void After_Reset();

    QStringList captions_;

private:
    mutable int announced_ = 0;
    mutable bool announcing_ = false;
    bool held_ = false;
    bool shownChanged_ = false;
};

// Row numbers by a key text that the rows themselves hold: open addressing over (hash, row),
// so adding a row stores no copy of its key and growing moves no text.
class TRow_Index {
public:
    // Row of the key, -1 when there is none; key(row) reads a row's key.
    template <typename Key>
    int Find(QStringView name, const Key& key) const {
        if (slots_.empty()) return -1;
        const size_t h = qHash(name, QHashSeed::globalSeed());
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.row == kEmpty) return -1;
            if (s.row >= 0 && s.hash == h && key(s.row) == name) return s.row;
        }
    }
    // The row of the key, or n (recorded for it) when it has none.
    template <typename Key>
    int Find_Or_Add(QStringView name, int n, const Key& key) {
        if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
        const size_t h = qHash(name, QHashSeed::globalSeed());
        size_t free = SIZE_MAX;
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.row == kEmpty) {
                if (free == SIZE_MAX) {
                    free = i;
                    ++used_;
                }
                slots_[free] = {h, n};
                return n;
            }
            if (s.row == kGone && free == SIZE_MAX) free = i;
            if (s.row >= 0 && s.hash == h && key(s.row) == name) return s.row;
        }
    }
    // Drops row at; the rows after it move up by one.
    void Remove_Row(int at);
    void Clear();

private:
    static constexpr int kEmpty = -1, kGone = -2;
    struct Slot {
        size_t hash;
        int row;
    };
    void Grow();
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t used_ = 0;  // slots that are not empty, the gone ones too
};

class TRing_Data : public TList_Data {
    Q_OBJECT
public:
    // Columns in the order of the ring view.
    enum Column {
        PlayType,
        NameOfTable,
        NameOfGame,
        Stakes,
        SeatsA,
        Seated,
        Waiting,
        AvgPot,
        PlayersTable,
        Column_Count
    };
    explicit TRing_Data(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Field_Index(const QString& name) const override;
    QString Field_Text(int row, int field) const override;
    QStringView Field_View(int row, int field, QString& scratch) const override;
    int Compare(int rowA, int rowB, int column) const override;
    bool Filter_Record(int row) const override;

    // Row of a table name, -1 when there is none.
    int Find(const QString& name) const {
        return index_.Find(name, [this](int r) -> const QString& { return rows_[r].NameOfTable; });
    }
    const TRing_Row& Row(int row) const { return rows_[row]; }
    // Inserts the row, or replaces the row of its table name in place.
    void Upsert(TRing_Row row);
    bool Remove(const QString& name);
    void Clear();

    // The Seated text, built on every post (the table text waits until it is shown).
    static void JvDataBeforePost(TRing_Row& row);
    // The table text the grid shows for NameOfTable.
    static QString JvDataNameOfTableGetText(const TRing_Row& row);

    // Free version: only play-money tables pass the record filter.
    bool Free_Version = false;

protected:
    int Stored_Rows() const override { return int(rows_.size()); }

private:
    // The field a row keeps as it is shown, or null for one made from others.
    const QString* Stored_Field(int row, int field) const;
    // The grid's table text, made when it is first shown or sorted by.
    const QString& Shown_Name(int row) const;
    QList<TRing_Row> rows_;
    TRow_Index index_;
};

class TTourn_Data : public TList_Data {
    Q_OBJECT
public:
    // Columns in the order of the tournament view; Curr is a data-set field the view hides.
    enum Column {
        TypeTournament,
        Id,
        WaitingPlayers,
        NameOfTournament,
        CurrPlay,
        Fees,
        Status,
        Locked,
        Curr,
        Column_Count
    };
    explicit TTourn_Data(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Field_Index(const QString& name) const override;
    QString Field_Text(int row, int field) const override;
    int Compare(int rowA, int rowB, int column) const override;

    // Row of a kind code and id (the data set's key), -1 when there is none.
    int Find(const QString& kind, const QString& id) const;
    // First row of an id, whatever its kind, -1 when there is none.
    int Find_Id(const QString& id) const;
    const TTourn_Row& Row(int row) const { return rows_[row]; }
    void Upsert(TTourn_Row row);
    bool Remove(const QString& kind, const QString& id);
    void Set_Locked(int row, const QString& state);
    void Clear();

protected:
    int Stored_Rows() const override { return int(rows_.size()); }

private:
    static QString Key(const QString& kind, const QString& id) { return kind + u';' + id; }
    QList<TTourn_Row> rows_;
    QHash<QString, int> index_;
};

// The rows of a data set as a grid shows them: the filter text (while filtering is on) and
// the data set's own record filter, sorted by the clicked column's value.
class TList_View_Model : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TList_View_Model(TList_Data* data, QObject* parent = nullptr);

    // The data set's filter text; false when the text is not a filter (every row then passes).
    bool Set_Filter(const QString& text);
    QString Filter() const { return filterText_; }
    void Set_Filtered(bool on);
    bool Filtered() const { return filtered_; }
    // Re-reads the filter for every row: after a change of the data set's record filter.
    void Refilter();

    // While a burst of records is applied the view keeps new rows at the end; ending it
    // places every row again by the sort order and the filter, once.
    void Begin_Burst();
    void End_Burst();
    bool In_Burst() const { return burst_; }

    TList_Data* Data() const { return data_; }
    // Source row of a view row, -1 when out of range.
    int Source_Row(int viewRow) const;
    // View row of a source row, -1 when the row is filtered out.
    int View_Row(int sourceRow) const;

    // The view's new rows are told first: the sort reads every row.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    TList_Data* data_;
    TList_Filter filter_;
    QString filterText_;
    bool filtered_ = false;
    bool burst_ = false;
};
