/*
 * Holds the chat grid's rows and remembers their measured sizes. New rows queue in waiting_
 * through Add_Top; Show_Waiting then moves them into rows_ in one batch and trims the oldest, so
 * the view sees row changes only there and in Keep_Newest. Storage runs oldest first while grid
 * row 0 is the newest, so row lookups count back from the end. TChat_Measures is called with the
 * grid and these rows, and answers from its caches until the font or style changes.
 */
#include "client/table/chat_rows.h"

#include "client/services/display_text.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace {

// Enough for the lines a table repeats; a flood of unique lines starts the set again.
constexpr qsizetype kMeasures_Kept = 2048;

}  // namespace

QString TRow_Texts::Keep(const QString& text) {
    // A literal costs nothing to copy.
    if (text.isEmpty() || !text.data_ptr()->isMutable()) return text;
    if (const auto it = texts_.constFind(text); it != texts_.constEnd()) return *it;
    // Rows that already hold a text keep it: QString shares its data, and clearing the set drops
    // only the set's reference.
    if (texts_.size() >= kMeasures_Kept) texts_.clear();
    texts_.insert(text);
    return text;
}

QString TChat_Row::Shown(int column) const {
    switch (column) {
        case TChat_Rows::Dealer_Column:
            return Displayable_Text(Dealer);
        case TChat_Rows::Player_Column:
            return Displayable_Text(Player.isEmpty() && Is_Dealer() ? Dealer : Player);
        case TChat_Rows::Game_Column:
            return Displayable_Text(Game);
        case TChat_Rows::Comments_Column:
            // The grid here has no play column: a summarised row reads with its verb.
            if (QStringView(Game).trimmed().isEmpty()) return Displayable_Text(Text);
            // Both parts are trimmed before joining: Game " bets " with Text "50 " shows "bets
            // 50".
            return Displayable_Text(Game.trimmed() + u' ' + Text.trimmed());
        default:
            return {};
    }
}

QVariant TChat_Rows::data(const QModelIndex& index, int role) const {
    // A row past the end must stop here, because the unsigned subtraction below would wrap around.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const TChat_Row& row = rows_[rows_.size() - 1 - size_t(index.row())];
    const int c = index.column();
    if (c == Nro_Column) {
        if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::number(row.Nro);
        // UserRole gives the number itself, so 9 compares below 10; as text, "10" would come
        // first.
        if (role == Qt::UserRole) return row.Nro;
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return row.Shown(c);
        case Qt::ToolTipRole:
            return row.Text;
        case Qt::ForegroundRole:
            if (row.Is_Dealer()) return QBrush(QColor(0xff, 0xd5, 0x4f));
            return {};
        default:
            return {};
    }
}

QVariant TChat_Rows::headerData(int section, Qt::Orientation o, int role) const {
    static const char* const captions[Columns] = {"Dealer", "Player", "Game", "Comments", "Nro"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Columns)
        return QString::fromLatin1(captions[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags TChat_Rows::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void TChat_Rows::Add_Top(TChat_Row row) {
    waiting_.push_back(std::move(row));
}

int TChat_Rows::Show_Waiting(int keep) {
    if (waiting_.empty()) return 0;
    keep = std::max(keep, 0);
    // Rows that would be dropped at once never reach the grid.
    if (waiting_.size() > size_t(keep))
        waiting_.erase(waiting_.begin(), waiting_.end() - keep);
    const int added = int(waiting_.size());
    if (added == 0) return 0;
    // Room is made before the insert. With keep 100, 90 rows held and 30 waiting, the held rows
    // shrink to 70 and the total ends at 100.
    Keep_Newest(keep - added);
    beginInsertRows({}, 0, added - 1);
    // Pushed oldest first, so the last row added ends up at the back, which is grid row 0.
    for (TChat_Row& row : waiting_) rows_.push_back(std::move(row));
    waiting_.clear();
    endInsertRows();
    return added;
}

void TChat_Rows::Keep_Newest(int keep) {
    const int n = int(rows_.size());
    if (keep < 0 || n <= keep) return;
    // The oldest rows sit at the bottom of the grid but at the front of the ring. With 90 rows and
    // keep 70, grid rows 70 to 89 are the ring's first 20.
    beginRemoveRows({}, keep, n - 1);
    rows_.drop_front(size_t(n - keep));
    endRemoveRows();
}

// Runs before every cache lookup, since a height or width measured with another font or style no
// longer holds. Fit relies on the call made in Fit_Rows.
void TChat_Measures::Check(QTableView* grid) {
    if (grid->style() == style_ && grid->font() == font_) return;
    style_ = grid->style();
    font_ = grid->font();
    heights_.clear();
    widths_.clear();
    name_widths_.clear();
}

bool TChat_Measures::Fit_Key::operator==(const Fit_Key& o) const {
    return std::equal(std::begin(Widths), std::end(Widths), std::begin(o.Widths)) &&
           Nro == o.Nro && Dealer == o.Dealer && Player == o.Player && Game == o.Game &&
           Text == o.Text;
}

// Covers the same fields as operator==, so equal keys hash alike; a field added to one belongs in
// both.
size_t qHash(const TChat_Measures::Fit_Key& k, size_t seed) {
    QtPrivate::QHashCombine combine;
    for (int w : k.Widths) seed = combine(seed, w);
    seed = combine(seed, k.Nro);
    for (const QString* t : {&k.Dealer, &k.Player, &k.Game, &k.Text}) seed = combine(seed, *t);
    return seed;
}

void TChat_Measures::Fit_Rows(QTableView* grid, const TChat_Rows& rows, int count) {
    Check(grid);
    if (count <= 0) return;
    int widths[TChat_Rows::Columns];
    for (int c = 0; c < TChat_Rows::Columns; ++c)
        widths[c] = grid->isColumnHidden(c) ? -1 : grid->columnWidth(c);
    for (int r = 0; r < count; ++r) Fit(grid, rows, r, widths);
}

void TChat_Measures::Fit(QTableView* grid, const TChat_Rows& rows, int r,
                         const int (&widths)[TChat_Rows::Columns]) {
    const TChat_Row& row = rows.Row_At(r);
    // The row's height depends on the text of each visible cell and the width it wraps in.
    Fit_Key key{{}, row.Dealer, row.Player, row.Game, row.Text, 0};
    std::copy(std::begin(widths), std::end(widths), std::begin(key.Widths));
    // With the number column hidden, Nro stays 0, so repeated lines with different numbers share
    // one height.
    if (widths[TChat_Rows::Nro_Column] >= 0) key.Nro = row.Nro;
    if (const auto it = heights_.constFind(key); it != heights_.constEnd()) {
        if (grid->rowHeight(r) != it.value()) grid->setRowHeight(r, it.value());
        return;
    }
    // The grid lays the row out only on a miss; the height it then has is what gets stored.
    grid->resizeRowToContents(r);
    if (heights_.size() >= kMeasures_Kept) heights_.clear();
    heights_.insert(std::move(key), grid->rowHeight(r));
}

int TChat_Measures::Text_Width(QTableView* grid, const QString& text) {
    Check(grid);
    if (const auto it = widths_.constFind(text); it != widths_.constEnd()) return it.value();
    const int width = grid->fontMetrics().horizontalAdvance(text);
    if (widths_.size() >= kMeasures_Kept) widths_.clear();
    widths_.insert(text, width);
    return width;
}

int TChat_Measures::Name_Width(QTableView* grid, const TChat_Row& row) {
    Check(grid);
    // The same choice Shown makes for the Player cell, and the two must agree. Keying by the raw
    // name lets a repeated name skip the display filter as well as the measuring.
    const QString& raw = row.Player.isEmpty() && row.Is_Dealer() ? row.Dealer : row.Player;
    if (const auto it = name_widths_.constFind(raw); it != name_widths_.constEnd())
        return it.value();
    const int width = Text_Width(grid, row.Shown(TChat_Rows::Player_Column));
    if (name_widths_.size() >= kMeasures_Kept) name_widths_.clear();
    name_widths_.insert(raw, width);
    return width;
}
