/*
 * Collects the rows a table produces, shows them in two grids and a statistics tab, and saves,
 * loads or exports them. Hand and chat rows sit in two models of the same class; hand rows can
 * first wait there and then enter the grid in one batch per turn of the event loop. Plays are
 * counted in setHistory, from which the pivot and the chart are rebuilt while their tab is the
 * current one. Loading leaves this window's rows alone and fills a new window instead. The flags
 * that hold back repeated refreshes have no lock, so every call belongs in the GUI thread.
 */
#include "client/table/history_form.h"

#include <xlsxwriter.h>

#include <QAbstractTableModel>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <climits>
#include <deque>
#include <numeric>
#include <vector>

#include "client/services/display_text.h"
#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/table/chat_rows.h"
#include "client/table/history_pivot.h"
#include "client/table/msg_table.h"
#include "client/table/table_lobby.h"
#include "platform/file_dialogs.h"
#include "platform/window_place.h"

TfHistory* fHistory = nullptr;

namespace {

// data(), the captions in headerData() and the column settings in Row_Grid() share this order.
// kColumns is the count, so it stays last.
enum Column { kDealer, kPlayer, kGame, kComment, kNro, kColumns };

}  // namespace

// The rows of one grid, kept in insertion order and shown with the highest "Nro" on top. Adding
// a row and dropping the oldest cost the same however many rows are held: a flood of dealer
// lines reaches every table's history, shown or not.
class THistory_Rows : public QAbstractTableModel {
public:
    explicit THistory_Rows(QObject* owner) : QAbstractTableModel(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A table has no child rows: a valid parent must give 0, or a view would take each cell
        // for a branch.
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Rejects an index whose row is gone, for example one kept from before Keep_Newest, before
        // it is used to reach into rows_.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
        const THistoryRow& row = rows_[Stored(index.row())];
        const int c = index.column();
        if (c == kNro) {
            if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::number(row.IdOrder);
            // UserRole gives the number as an int, so it can be compared as a number; as text,
            // "10" comes before "9".
            return role == Qt::UserRole ? QVariant(row.IdOrder) : QVariant();
        }
        const QString& raw = c == kDealer   ? row.Dealer
                             : c == kPlayer ? row.Player
                             : c == kGame   ? row.Game
                                            : row.Comment;
        // The cells show the text through the display filter, applied as a cell is shown: a
        // hidden window's rows are only kept.
        if (role == Qt::DisplayRole || role == Qt::EditRole) return Displayable_Text(raw);
        return role == Qt::UserRole ? QVariant(raw) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        static const char* const captions[kColumns] = {"Dealer", "Player", "Game", "Comments",
                                                       "Nro"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
            return QString::fromLatin1(captions[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    // The number of the newest row, waiting rows included.
    int Last_Nro() const {
        // Waiting rows count first, so rows queued in the same turn get successive numbers: after
        // a stored 7 come 8, 9 and 10, where the stored rows alone would give 8 three times. With
        // no rows at all the result is 0 and numbering starts at 1.
        return !waiting_.empty() ? waiting_.back().IdOrder
               : rows_.empty()   ? 0
                                 : rows_.back().IdOrder;
    }

    void Append(const THistoryRow& raw) {
        Add_Later(raw);
        // INT_MAX means no row is trimmed here; a caller that wants a limit calls Keep_Newest
        // afterwards. Rows already waiting go in too, ahead of this one.
        Show_Waiting(INT_MAX);
    }
    // The row reaches the grid at the next Show_Waiting.
    void Add_Later(THistoryRow raw) { waiting_.push_back(std::move(raw)); }
    int Waiting_Count() const { return int(waiting_.size()); }
    // The rows added since go on top in one insert; of them, only the newest keep can stay.
    void Show_Waiting(int keep) {
        // Trims the front, where the oldest waiting rows are. With 6000 waiting and keep 5500, the
        // first 500 are dropped unseen.
        if (waiting_.size() > size_t(keep)) waiting_.erase(waiting_.begin(), waiting_.end() - keep);
        // An insert of no rows would announce the range 0 to -1, which Qt does not accept.
        if (waiting_.empty()) return;
        const int added = int(waiting_.size());
        // Out of order (a saved set written by hand): shown sorted, as the grid sorts.
        const bool sorted = !Descending() || waiting_.front().IdOrder <= Stored_Last_Nro();
        // The plain insert announces grid rows 0 to added - 1, since new rows go on top: with 5
        // rows held and 3 added, the old top row moves from grid row 0 to 3, and Stored(3) = 8 - 1
        // - 3 = 4 is still the same row. Only the first waiting number is compared with the stored
        // ones, so the waiting rows must rise among themselves.
        if (sorted)
            beginResetModel();
        else
            beginInsertRows({}, 0, added - 1);
        for (THistoryRow& raw : waiting_) rows_.push_back(std::move(raw));
        waiting_.clear();
        if (sorted) {
            // The order is rebuilt before the reset ends, because the view may read cells through
            // shown_ as soon as it does.
            Sort();
            endResetModel();
        } else {
            endInsertRows();
        }
    }

    // Drops the oldest rows, down to keep.
    void Keep_Newest(int keep) {
        const int n = int(rows_.size());
        if (n <= keep) return;
        // shown_ holds positions in rows_, and dropping rows from the front shifts them all. The
        // order is therefore built anew inside a reset; the oldest are still the first inserted,
        // whatever their numbers.
        if (!Descending()) {
            beginResetModel();
            rows_.drop_front(size_t(n - keep));
            Sort();
            endResetModel();
            return;
        }
        // In the plain order the oldest stored rows are the lowest grid rows, so dropping n - keep
        // from the front of rows_ removes grid rows keep to n - 1. With 12 rows and keep 10, grid
        // rows 10 and 11 go.
        beginRemoveRows({}, keep, n - 1);
        rows_.drop_front(size_t(n - keep));
        endRemoveRows();
    }

    void Clear() {
        beginResetModel();
        rows_.clear();
        // Waiting rows go as well, or they would turn up among the rows of the next set. Numbering
        // then starts again from 1.
        waiting_.clear();
        shown_.clear();
        endResetModel();
    }

    // Every row in insertion order, waiting rows included.
    QList<THistoryRow> Rows() const {
        // Takes the raw text, not the filtered text of the cells, so a saved set holds what was
        // received.
        QList<THistoryRow> out;
        out.reserve(qsizetype(rows_.size() + waiting_.size()));
        for (size_t i = 0; i < rows_.size(); ++i) out << rows_[i];
        for (const THistoryRow& r : waiting_) out << r;
        return out;
    }

private:
    // Rows in insertion order; the newest (last) is shown on top.
    TRow_Ring<THistoryRow> rows_;
    // Added, not yet announced to the grid; oldest first. Every dealer line of a table comes
    // here, shown or not: the grid takes them once per turn.
    std::deque<THistoryRow> waiting_;
    // Set only while the numbers are out of insertion order: the stored row of each grid row.
    std::vector<int> shown_;

    // An empty shown_ is the sign of the plain order, which is also the state of a model without
    // rows.
    bool Descending() const { return shown_.empty(); }
    int Stored_Last_Nro() const { return rows_.empty() ? 0 : rows_.back().IdOrder; }
    // Turns a grid row into a position in rows_. In the plain order it counts back from the end:
    // of 5 rows, grid row 0 is stored row 4 and grid row 4 is stored row 0.
    int Stored(int r) const { return shown_.empty() ? int(rows_.size()) - 1 - r : shown_[r]; }
    void Sort() {
        shown_.clear();
        // The numbers must rise strictly for the plain order to do. Numbers 1, 2, 3 leave shown_
        // empty; 1, 3, 2 give shown_ = 1, 2, 0. Equal numbers also count as out of order, and the
        // stable sort then keeps them in insertion order.
        bool ordered = true;
        for (size_t i = 1; i < rows_.size(); ++i)
            if (rows_[i].IdOrder <= rows_[i - 1].IdOrder) ordered = false;
        if (ordered) return;
        shown_.resize(rows_.size());
        std::iota(shown_.begin(), shown_.end(), 0);
        std::stable_sort(shown_.begin(), shown_.end(), [this](int a, int b) {
            return rows_[size_t(a)].IdOrder > rows_[size_t(b)].IdOrder;
        });
    }
};

namespace {

// A read-only grid over model, the highest "Nro" on top.
QTableView* Row_Grid(QWidget* parent, const QString& name, THistory_Rows* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(true);
    view->verticalHeader()->hide();
    // Columns can be hidden or sized only once the model is set, as the header has no sections
    // before that. Hiding this one also keeps it out of the export, which skips hidden columns.
    view->setColumnHidden(kNro, true);
    view->setColumnWidth(kComment, 200);
    return view;
}

QString Text_Of(const char* key, const char* fallback) {
    // A text that is missing or only blanks gives way to the built-in one, so no caption or
    // message comes out empty.
    const QString t = Lang_Text(QString::fromLatin1(key)).trimmed();
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

QString Percent_Text(double v) {
    return QString::number(v, 'f', 2) + u'%';
}

}  // namespace

TfHistory::TfHistory(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fHistory"));
    // Its own task-bar entry: a top-level window of its own.
    setWindowFlag(Qt::Window);
    resize(640, 420);

    ViewHistory = new THistory_Rows(this);
    ViewHistory->setObjectName(QStringLiteral("ViewHistory"));
    ViewChat = new THistory_Rows(this);
    ViewChat->setObjectName(QStringLiteral("ViewChat"));
    PivotModel = new QStandardItemModel(this);

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(Min_Opacity, 255);
    TrackBar1->setFixedWidth(120);
    // Connected after setRange, which lifts the slider from 0 to Min_Opacity; that step should not
    // change the window's opacity.
    connect(TrackBar1, &QSlider::valueChanged, this, &TfHistory::TrackBar1Change);

    acSave = new QAction(QStringLiteral("Save"), this);
    acSave->setObjectName(QStringLiteral("acSave"));
    acLoad = new QAction(QStringLiteral("Load"), this);
    acLoad->setObjectName(QStringLiteral("acLoad"));
    acExport = new QAction(QStringLiteral("Export"), this);
    acExport->setObjectName(QStringLiteral("acExport"));
    connect(acSave, &QAction::triggered, this, &TfHistory::acSaveExecute);
    connect(acExport, &QAction::triggered, this, &TfHistory::acExportExecute);
    connect(acLoad, &QAction::triggered, this, [this] {
        QString error;
        if (acLoadExecute(&error)) return;
        Log_Note(QStringLiteral("Hand history not loaded: ") + error);
        Show_Table_Message(TfrmMsgTable::Kind::Ok, QStringLiteral("Error"),
                           Text_Of("sCorruptedInfo", "The hand history file is damaged."), this);
    });
    const auto button = [this](QAction* action, const QString& name) {
        auto* b = new QPushButton(action->text(), this);
        b->setObjectName(name);
        // The button only triggers its action, so disabling the action is enough to make a click
        // do nothing.
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        return b;
    };
    btnSave = button(acSave, QStringLiteral("btnSave"));
    btnLoad = button(acLoad, QStringLiteral("btnLoad"));
    btnExport = button(acExport, QStringLiteral("btnExport"));
    JvSpeedButton1 = new QPushButton(QStringLiteral("Close"), this);
    JvSpeedButton1->setObjectName(QStringLiteral("JvSpeedButton1"));
    connect(JvSpeedButton1, &QPushButton::clicked, this, &TfHistory::JvSpeedButton1Click);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto* hands = new QWidget;
    hands->setObjectName(QStringLiteral("chatLevel"));
    cxGridChat = Row_Grid(hands, QStringLiteral("cxGridChat"), ViewHistory);
    ViewHistoryFooter = new QLabel(hands);
    ViewHistoryFooter->setObjectName(QStringLiteral("ViewHistoryFooter"));
    auto* handsLayout = new QVBoxLayout(hands);
    handsLayout->setContentsMargins(0, 0, 0, 0);
    handsLayout->addWidget(cxGridChat);
    handsLayout->addWidget(ViewHistoryFooter);
    // The order of the tabs matters: Refresh_Stats knows the Stats tab by its index 1.
    PageControl1->addTab(hands, QStringLiteral("Hand History"));

    auto* stats = new QSplitter(Qt::Vertical);
    stats->setObjectName(QStringLiteral("Stats"));
    cxDBPivotGrid1 = new QTableView(stats);
    cxDBPivotGrid1->setObjectName(QStringLiteral("cxDBPivotGrid1"));
    cxDBPivotGrid1->setModel(PivotModel);
    cxDBPivotGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxDBPivotGrid1->verticalHeader()->hide();
    cxGrid1ChartView1 = new QChartView(new QChart, stats);
    cxGrid1ChartView1->setObjectName(QStringLiteral("cxGrid1ChartView1"));
    cxGrid1ChartView1->setMinimumHeight(120);
    stats->addWidget(cxDBPivotGrid1);
    stats->addWidget(cxGrid1ChartView1);
    PageControl1->addTab(stats, QStringLiteral("Stats"));

    // Made without a parent, as addTab takes ownership of the page.
    cxGridChatText = Row_Grid(nullptr, QStringLiteral("cxGridChatText"), ViewChat);
    PageControl1->addTab(cxGridChatText, QStringLiteral("Chat"));
    // Connected after the tabs are added: the first addTab already changes the current tab, and
    // Refresh_Stats would then use the chart view before it exists.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { Refresh_Stats(); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(TrackBar1);
    bar->addWidget(btnSave);
    bar->addWidget(btnLoad);
    bar->addWidget(btnExport);
    bar->addStretch();
    bar->addWidget(JvSpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(PageControl1);

    // Comes last because it uses the slider, the tabs, the footer and the pivot made above.
    FormCreate();
}

void TfHistory::FormCreate() {
    TrackBar1->setValue(230);
    // Called directly as well, since setValue sends no signal when the slider already stands at
    // 230. The opacity becomes 230 / 255, about 0.90.
    TrackBar1Change(230);
    PageControl1->setCurrentIndex(0);
    setWindowTitle(Text_Of("sInstantHandHistory", "Instant hand history"));
    Refresh_Footer();
    Refresh_Stats();
}

void TfHistory::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Brings the slider in line with the window's actual opacity, which can be set without it.
    TrackBar1->setValue(qRound(windowOpacity() * 255));
}

void TfHistory::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FitGridColumns(cxGridChat, cxGridChat);
}

void TfHistory::TrackBar1Change(int value) {
    // The slider keeps to this range by itself, but the method is public: a call with 0 still
    // leaves 64 / 255, about a quarter opaque.
    setWindowOpacity(qBound(Min_Opacity, value, 255) / 255.0);
}

void TfHistory::JvSpeedButton1Click() {
    close();
}

void TfHistory::Add_ViewHistory_Row(const QString& dealer, const QString& player,
                                    const QString& game, const QString& comment) {
    // Goes through the same queue, so rows queued earlier in this turn keep their place before
    // this one. The call posted meanwhile then finds nothing waiting.
    Queue_ViewHistory_Row(dealer, player, game, comment);
    Show_Waiting_Rows();
}

void TfHistory::Queue_ViewHistory_Row(const QString& dealer, const QString& player,
                                      const QString& game, const QString& comment) {
    ViewHistory->Add_Later({dealer, player, game, comment, ViewHistory->Last_Nro() + 1});
    // One posted call serves all rows of the turn. It is bound to this window, so it is dropped if
    // the window is destroyed first.
    if (rows_posted_) return;
    rows_posted_ = true;
    QMetaObject::invokeMethod(this, [this] { Show_Waiting_Rows(); }, Qt::QueuedConnection);
}

void TfHistory::Show_Waiting_Rows() {
    // Cleared before anything else, also when nothing waits, so that the next queued row posts a
    // new call.
    rows_posted_ = false;
    const int waiting = ViewHistory->Waiting_Count();
    if (waiting == 0) return;
    // The oldest go in batches, so that the grid redraws its rows once per batch; rows that
    // would go at once never reach it.
    constexpr int most = kHistory_Rows_Kept + kHistory_Rows_Kept / 10;
    // Rows may grow to 5500 before a batch goes. With 5500 held and 1 waiting, 4999 stay and the
    // new one makes 5000, so the next 500 rows need no removal. With more than 5000 waiting, the
    // max gives 0 and all held rows go.
    if (ViewHistory->rowCount() + waiting > most)
        ViewHistory->Keep_Newest(std::max(kHistory_Rows_Kept - waiting, 0));
    ViewHistory->Show_Waiting(most);
    Refresh_Footer();
}

void TfHistory::Add_ViewChat_Row(const QString& dealer, const QString& player, const QString& game,
                                 const QString& comment) {
    ViewChat->Append({dealer, player, game, comment, ViewChat->Last_Nro() + 1});
    // The chat tab keeps the table grid's rows, not every line of a long session.
    ViewChat->Keep_Newest(kChat_Rows_Kept);
}

void TfHistory::Add_setHistory(const QString& player, const QString& game, int quantity) {
    std::pair<QString, QString> key{player, game};
    // A play already counted for this player only raises its record. The index holds positions, so
    // records of setHistory must not be removed or reordered without rebuilding it.
    if (const auto at = stats_index_.constFind(key); at != stats_index_.cend()) {
        setHistory[*at].Quantity += quantity;
    } else {
        // The size before the append is the position the new record gets, so the index entry has
        // to come first.
        stats_index_.insert(std::move(key), setHistory.size());
        setHistory.append({player, game, quantity});
    }
    Stats_Changed();
}

THistorySet TfHistory::History_Set() const {
    return {ViewHistory->Rows(), setHistory, ViewChat->Rows()};
}

void TfHistory::Set_History_Set(const THistorySet& set) {
    // Both models are emptied first, so the loaded rows keep their own numbers and do not meet
    // older ones.
    ViewHistory->Clear();
    ViewChat->Clear();
    // Starts so that only the last rows of the list are taken: 6000 hands start at 1000, while 300
    // start at 0 through the max.
    for (qsizetype i = std::max<qsizetype>(0, set.Hands.size() - kHistory_Rows_Kept);
         i < set.Hands.size(); ++i)
        ViewHistory->Append(set.Hands[i]);
    for (qsizetype i = std::max<qsizetype>(0, set.Chat.size() - kChat_Rows_Kept);
         i < set.Chat.size(); ++i)
        ViewChat->Append(set.Chat[i]);
    setHistory = set.Stats;
    // The positions belong to the old list. If a loaded set repeats a pair, the later record takes
    // the index entry and later plays are added to it.
    stats_index_.clear();
    for (qsizetype i = 0; i < setHistory.size(); ++i)
        stats_index_.insert({setHistory[i].PlayerHistory, setHistory[i].GameHistory}, i);
    Refresh_Footer();
    Stats_Changed();
}

void TfHistory::Refresh_Footer() {
    // At least two digits. Every dealer line of every table comes here while the window is
    // hidden: the label is set only when its number changes.
    const int n = ViewHistory->rowCount();
    // Footer_Count starts at -1, so the first call writes "Play = 00" even without rows. After
    // that, 7 rows give "Play = 07" and 12 give "Play = 12".
    if (n == Footer_Count) return;
    Footer_Count = n;
    ViewHistoryFooter->setText((n >= 0 && n < 10 ? QStringLiteral("Play = 0")
                                                 : QStringLiteral("Play = ")) +
                               QString::number(n));
}

void TfHistory::Stats_Changed() {
    // Rows come one by one during play: the pivot and the chart are rebuilt once, and only
    // while they can be seen.
    stats_dirty_ = true;
    // Many changes in one turn share one timer, which runs once control is back in the event loop.
    if (stats_queued_) return;
    stats_queued_ = true;
    QTimer::singleShot(0, this, [this] {
        stats_queued_ = false;
        Refresh_Stats();
    });
}

void TfHistory::Refresh_Stats() {
    if (!stats_dirty_ && PivotModel->columnCount() > 0) return;
    // The dirty flag stays set here, so opening the Stats tab later rebuilds through
    // currentChanged. A model without columns passes both checks: the first call, from FormCreate,
    // thus always lays out the headers and an empty chart.
    if (PageControl1->currentIndex() != 1 && PivotModel->columnCount() > 0) return;
    stats_dirty_ = false;
    const THistoryPivot p = Pivot_Of(setHistory);

    // Column 0 the play; then per player, and for the grand total, the three measures.
    const QStringList measures = {QStringLiteral("Quantity (Absolute)"),
                                  QStringLiteral("Percent (Row)"),
                                  QStringLiteral("Percent (Column)")};
    QStringList headers = {QStringLiteral("Play")};
    // Two players give 1 + 3 * 3 = 10 columns. The row lambda below must append its items in this
    // same order.
    for (const QString& player : p.Players + QStringList{QStringLiteral("Grand Total")})
        for (const QString& m : measures) headers << player + u'\n' + m;
    PivotModel->clear();
    PivotModel->setColumnCount(int(headers.size()));
    PivotModel->setHorizontalHeaderLabels(headers);
    const auto row = [&](const QString& play, const QList<qint64>& q, qint64 total,
                         const QList<double>& ofRow, const QList<double>& ofColumn,
                         double totalOfColumn) {
        QList<QStandardItem*> items = {new QStandardItem(play)};
        for (qsizetype c = 0; c < q.size(); ++c)
            items << new QStandardItem(QString::number(q[c]))
                  << new QStandardItem(Percent_Text(ofRow[c]))
                  << new QStandardItem(Percent_Text(ofColumn[c]));
        items << new QStandardItem(QString::number(total))
              << new QStandardItem(Percent_Text(total ? 100.0 : 0.0))
              << new QStandardItem(Percent_Text(totalOfColumn));
        // The model takes ownership of the items, and its clear() deletes them at the next
        // rebuild.
        PivotModel->appendRow(items);
    };
    const auto share = [](qint64 part, qint64 whole) {
        // A zero whole gives 0 instead of a division by zero. A play with 4 of 8 in total gets
        // 50.00% as its share of the grand total column.
        return whole ? 100.0 * double(part) / double(whole) : 0.0;
    };
    for (int r = 0; r < p.Plays.size(); ++r) {
        QList<double> ofRow, ofColumn;
        for (int c = 0; c < p.Players.size(); ++c) {
            ofRow << p.Percent_Row(r, c);
            ofColumn << p.Percent_Column(r, c);
        }
        row(p.Plays[r], p.Quantity[r], p.Row_Total[r], ofRow, ofColumn,
            share(p.Row_Total[r], p.Total));
    }
    // Without plays there is no total row, only the headers.
    if (!p.Plays.isEmpty()) {
        QList<double> ofRow, ofColumn;
        for (int c = 0; c < p.Players.size(); ++c) {
            // In the total row, a player's row percent is the share of all plays, and the column
            // percent is 100 unless the player has none.
            ofRow << share(p.Column_Total[c], p.Total);
            ofColumn << (p.Column_Total[c] ? 100.0 : 0.0);
        }
        row(QStringLiteral("Grand Total"), p.Column_Total, p.Total, ofRow, ofColumn,
            p.Total ? 100.0 : 0.0);
    }

    // The chart shows the absolute quantities: one bar set per player over the plays.
    auto* chart = new QChart;
    auto* series = new QBarSeries;
    qint64 top = 0;
    for (int c = 0; c < p.Players.size(); ++c) {
        auto* set = new QBarSet(p.Players[c]);
        for (int r = 0; r < p.Plays.size(); ++r) {
            *set << double(p.Quantity[r][c]);
            top = std::max(top, p.Quantity[r][c]);
        }
        series->append(set);
    }
    // The chart takes ownership of the series and of both axes. An axis has to be added to the
    // chart before the series can be attached to it.
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(p.Plays);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // With no quantities the top is raised to 1, so the axis never has the empty range 0 to 0.
    y->setRange(0, double(std::max<qint64>(top, 1)));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    QChart* old = cxGrid1ChartView1->chart();
    cxGrid1ChartView1->setChart(chart);
    // setChart hands the previous chart back to the caller, so it is deleted here, once the view
    // no longer uses it.
    delete old;
}

void TfHistory::acSaveExecute() {
    // The table name is stripped of characters a path cannot hold, and the time is written without
    // colons for the same reason.
    const QString proposed =
        QStringLiteral("Table ") + File_Safe_Name(Table_Name) + QStringLiteral(" (") +
        QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hhmmss")) + u')';
    const QString f =
        platform::GetSaveFileName(this, QStringLiteral("File (*.hnd)|*.hnd"), proposed);
    if (f.isEmpty()) return;
    QString error;
    // History_Set includes rows still waiting for the grid, so the latest lines are saved too.
    if (Save_History_Set(f, History_Set(), &error)) return;
    Log_Note(QStringLiteral("Hand history not saved: ") + error);
    // A failed write is not a damaged file.
    Display_message_Tournament(
        QStringLiteral("Error"),
        Text_Of("sCouldNotSaveHistory", "The hand history could not be saved."), this);
}

bool TfHistory::acLoadExecute(QString* error) {
    const QString f = platform::GetOpenFileName(this, QStringLiteral("File (*.hnd)|*.hnd"));
    if (f.isEmpty()) return true;
    // A name that is not an existing file is only logged and returns true, so the caller shows no
    // damage message.
    if (!QFileInfo(f).isFile()) {
        Log_Note(QStringLiteral("Hand history not loaded: no file ") + f);
        return true;
    }
    // Read first: a set that cannot be read leaves no window and no menu item behind.
    const std::optional<THistorySet> set = Load_History_Set(f, error);
    if (!set) return false;

    auto* history = new TfHistory;
    history->Archive = true;
    history->Table_Name = QStringLiteral("ABCDE");
    history->btnExport->hide();
    history->btnSave->hide();
    history->btnLoad->hide();
    // Hiding the buttons leaves the actions usable, so these are disabled too.
    history->acExport->setEnabled(false);
    history->acSave->setEnabled(false);
    history->acLoad->setEnabled(false);
    // The new window stands on its first tab, so its pivot and chart are built only when Stats is
    // opened.
    history->Set_History_Set(*set);
    const QString caption = Text_Of("sPastHandHistory", "Past hand history") +
                            QStringLiteral(": ") + QFileInfo(f).fileName();
    // The title goes through the display filter, while the lobby below gets the caption as it is.
    history->setWindowTitle(Displayable_Text(caption));
    QWidget* lobbyWindow = nullptr;
    if (TTable_Lobby* lobby = Table_Lobby()) {
        lobby->Add_History_Window(history, caption);
        lobbyWindow = lobby->Lobby_Widget();
    }
    // Centred on the lobby's screen.
    platform::Centre_Window(history, platform::Screen_Area(lobbyWindow), lobbyWindow);
    history->show();
    return true;
}

void TfHistory::acExportExecute() {
    QString f = platform::GetSaveFileName(this, QStringLiteral("Excel (*.xlsx)|*.xlsx"), QString());
    if (f.isEmpty()) return;
    // "hands" becomes "hands.xlsx", while "hands.XLSX" stays as typed.
    if (!f.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) f += QStringLiteral(".xlsx");
    // The grid as shown: its visible columns, its order of rows.
    QStringList captions;
    QList<int> columns;
    QAbstractItemModel* m = cxGridChat->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!cxGridChat->isColumnHidden(c)) {
            captions << m->headerData(c, Qt::Horizontal).toString();
            columns << c;
        }
    QList<QStringList> rows;
    // The cells are read in their display role, so the sheet gets the filtered text, unlike a
    // saved set. Rows still waiting are not in the model's count and are left out.
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        // A cell holds at most 32,767 characters.
        for (int c : columns) row << m->index(r, c).data().toString().left(32767);
        rows << row;
    }
    QString error;
    if (Export_History_Xlsx(f, captions, rows, &error)) return;
    Log_Note(QStringLiteral("Hand history not exported: ") + error);
    Display_message_Tournament(
        QStringLiteral("Error"),
        Text_Of("sCouldNotSaveHistory", "The hand history could not be saved."), this);
}

void FitGridColumns(QTableView* view, QWidget* grid) {
    if (!view || !grid || !view->model()) return;
    QHeaderView* header = view->horizontalHeader();
    const int n = view->model()->columnCount();
    if (n == 0) return;
    // Starts with one pixel for each column, hidden ones included, on top of the section widths.
    int sum = n;
    for (int c = 0; c < n; ++c)
        if (!view->isColumnHidden(c)) sum += header->sectionSize(c);
    // Room for a vertical scroll bar is kept free even when none is shown.
    const int avail =
        grid->width() - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // Spare width is rounded down, so widening cannot overshoot: 107 pixels over 5 columns give 21
    // each, and 4 pixels give none. An excess is rounded up, so even 3 pixels too many narrow each
    // visible column by 1, down to the header's minimum.
    int change = 0;
    if (sum < avail)
        change = (avail - sum) / n;
    else if (sum > avail)
        change = -((sum - avail) / n + ((sum - avail) % n ? 1 : 0));
    if (change == 0) return;
    for (int c = 0; c < n; ++c)
        if (!view->isColumnHidden(c))
            header->resizeSection(
                c, std::max(header->minimumSectionSize(), header->sectionSize(c) + change));
}

QString File_Safe_Name(const QString& name) {
    QString out;
    // Control characters are dropped as well: "A/B: 1" becomes "AB 1". The result can be empty
    // when the name holds nothing else.
    for (const QChar c : name)
        if (c.unicode() >= 0x20 && !QStringLiteral("\\/:*?\"<>|").contains(c)) out += c;
    return out.trimmed();
}

bool Export_History_Xlsx(const QString& fileName, const QStringList& captions,
                         const QList<QStringList>& rows, QString* error) {
    // Written beside the target and renamed, so a failure leaves no half spreadsheet.
    const QString temp = fileName + QStringLiteral(".part");
    const QByteArray path = QFile::encodeName(temp);
    lxw_workbook* book = workbook_new(path.constData());
    if (!book) {
        if (error) *error = temp + QStringLiteral(": cannot be created");
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Hand History");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    bool ok = sheet != nullptr;
    // The captions fill row 0, so data row r goes to sheet row r + 1. The first failed write
    // clears ok, which ends all the loops.
    for (int c = 0; ok && c < captions.size(); ++c)
        ok = worksheet_write_string(sheet, 0, lxw_col_t(c), captions[c].toUtf8().constData(),
                                    bold) == LXW_NO_ERROR;
    for (int r = 0; ok && r < rows.size(); ++r)
        for (int c = 0; ok && c < rows[r].size(); ++c)
            ok = worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                        rows[r][c].toUtf8().constData(), nullptr) == LXW_NO_ERROR;
    // Closing is what writes the file and frees the workbook, so it runs even after a failed cell;
    // the sheet and format must not be used afterwards.
    const lxw_error closed = workbook_close(book);
    if (!ok || closed != LXW_NO_ERROR) {
        // Up to this point the target itself has not been touched, so an earlier export under that
        // name is still there.
        QFile::remove(temp);
        if (error)
            *error = fileName + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the target has to go first.
    QFile::remove(fileName);
    if (!QFile::rename(temp, fileName)) {
        QFile::remove(temp);
        if (error) *error = fileName + QStringLiteral(": cannot be replaced");
        return false;
    }
    return true;
}
