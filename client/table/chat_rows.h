#pragma once
// The rows of a table window's chat grid: Dealer, Player, Game, Comments, Nro, newest on top.
#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <deque>
#include <vector>

class QStyle;
class QTableView;

// Rows oldest first in one block that is used again as the oldest go: a flood's rows neither
// allocate nor free per row. A dropped row's texts are let go when its place is taken.
template <class T>
class TRow_Ring {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T& operator[](size_t i) { return slots_[(head_ + i) % slots_.size()]; }
    const T& operator[](size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
    const T& back() const { return (*this)[count_ - 1]; }
    void push_back(T&& v) {
        if (count_ == slots_.size()) Grow();
        (*this)[count_] = std::move(v);
        ++count_;
    }
    // Drops the n oldest.
    void drop_front(size_t n) {
        n = std::min(n, count_);
        head_ = slots_.empty() ? 0 : (head_ + n) % slots_.size();
        count_ -= n;
    }
    void clear() {
        slots_.clear();
        head_ = count_ = 0;
    }

private:
    void Grow() {
        std::vector<T> bigger;
        bigger.reserve(std::max<size_t>(64, 2 * slots_.size()));
        for (size_t i = 0; i < count_; ++i) bigger.push_back(std::move((*this)[i]));
        bigger.resize(bigger.capacity());
        slots_ = std::move(bigger);
        head_ = 0;
    }
    std::vector<T> slots_;
    size_t head_ = 0, count_ = 0;
};

// A row as its line gave it; the display filter runs when a cell is shown, so the rows a flood
// drops before anyone sees them cost no more than their copies.
struct TChat_Row {
    QString Dealer, Player, Game, Text;  // Text is also the tip: the whole line
    int Nro = 0;
    bool Is_Dealer() const { return !Dealer.isEmpty(); }
    // What the Dealer, Player, Game or Comments cell shows.
    QString Shown(int column) const;
};

// One copy of each text the dealer's rows keep. A flood's rows then share the few texts a table
// repeats (amounts, plays), so dropping old rows frees nothing and touches only texts in use.
class TRow_Texts {
public:
    QString Keep(const QString& text);

private:
    QSet<QString> texts_;
};

// Adding a row on top and dropping the oldest cost the same however many rows are held: a
// flood of dealer lines reaches the grid of every open table.
class TChat_Rows : public QAbstractTableModel {
public:
    enum Column { Dealer_Column, Player_Column, Game_Column, Comments_Column, Nro_Column, Columns };

    explicit TChat_Rows(QObject* owner) : QAbstractTableModel(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : Columns;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The number of the top row, waiting rows included; 0 when there is none.
    int Top_Nro() const {
        return !waiting_.empty() ? waiting_.back().Nro : rows_.empty() ? 0 : rows_.back().Nro;
    }
    // The row goes on top: it becomes row 0 at the next Show_Waiting.
    void Add_Top(TChat_Row row);
    // The rows added since go on top at once, the oldest dropped down to keep; returns how
    // many went on top. A flood of dealer lines costs the grid one insert and one removal per
    // event-loop turn instead of one of each per line.
    int Show_Waiting(int keep);
    bool Rows_Waiting() const { return !waiting_.empty(); }
    // Row r of the grid, as shown.
    const TChat_Row& Row_At(int r) const { return rows_[rows_.size() - 1 - size_t(r)]; }
    // Drops the oldest rows, down to keep.
    void Keep_Newest(int keep);

private:
    // Oldest first: row r of the grid is rows_[size - 1 - r].
    TRow_Ring<TChat_Row> rows_;
    std::deque<TChat_Row> waiting_;  // added, not yet announced to the grid; oldest first
};

// What the chat grid measures for each new row, kept by what it depends on: dealer lines
// repeat, and laying a row's text out is most of the cost of adding it. Measured again when the
// grid's font or style changes.
class TChat_Measures {
public:
    // Sizes rows 0 to count - 1 of grid, showing rows, to their contents, as
    // resizeRowToContents does; the grid's columns are read once.
    void Fit_Rows(QTableView* grid, const TChat_Rows& rows, int count);
    // The width of text in grid's font.
    int Text_Width(QTableView* grid, const QString& text);
    // The width of the name row's Player cell shows; kept by the name as the line gave it.
    int Name_Width(QTableView* grid, const TChat_Row& row);

    // What a row's height depends on: the width of each visible column (-1 for a hidden one),
    // the row's texts and, when its column shows, its number.
    struct Fit_Key {
        int Widths[TChat_Rows::Columns] = {};
        QString Dealer, Player, Game, Text;
        int Nro = 0;
        bool operator==(const Fit_Key& o) const;
    };

private:
    void Check(QTableView* grid);
    void Fit(QTableView* grid, const TChat_Rows& rows, int r, const int (&widths)[TChat_Rows::Columns]);
    QFont font_;
    const QStyle* style_ = nullptr;
    QHash<Fit_Key, int> heights_;
    QHash<QString, int> widths_;
    QHash<QString, int> name_widths_;  // by the row's Player, or Dealer when it has none
};

size_t qHash(const TChat_Measures::Fit_Key& k, size_t seed = 0);
