// The information panel beside the lobby grid: players, waiting list and rules of the focused
// table, the card of the focused tournament, and the server replies that fill them.
#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QImage>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/artwork.h"
#include "client/services/config.h"
#include "client/services/display_text.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "common/fields.h"
#include "platform/paths.h"
#include "platform/web_view.h"

namespace {

// Rows made for one reply at most: the counts come from the server.
constexpr int kMaxInfoRows = 500;
// Limit on both sides of zero for a parsed seconds value. It keeps the conversion to qint64 in
// range and leaves ample room for the subtraction of the time-zone bias in Tournament_Card.
constexpr qint64 kMaxSeconds = 253402300799LL;

// The value of key in the reply's key=value words (first match, any case), "" without one.
QString Value_Of(const QStringList& words, const QString& key) {
    for (const QString& w : words) {
        // The word is cut at its first '=', so a value may hold further ones: "a=b=c" gives "b=c"
        // for the key "a". A word without '=' is passed over.
        const qsizetype eq = w.indexOf(u'=');
        if (eq >= 0 && QStringView(w).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return w.mid(eq + 1);
    }
    return {};
}

// Turns a reply's number into whole seconds, dropping any fraction. The value is bounded before
// the cast because converting an out-of-range floating number to an integer is undefined.
qint64 Seconds_Of(const QString& text) {
    const long double v = Str_To_Float(text);
    // NaN is the one value that differs from itself; it counts as 0 and never reaches the cast.
    if (!(v == v)) return 0;
    return qint64(qBound<long double>(-kMaxSeconds, v, kMaxSeconds));
}

// Cents to whole units with no idle decimals: 1250 gives "12.50" and then "12.5", while 1200 goes
// from "12.00" through "12." to "12". Trimming stops once the point is gone, so the zeros of "100"
// stay.
QString Two_Decimals_Trimmed(long double cents) {
    const double v = double(cents / 100.0L);
    if (!std::isfinite(v)) return QStringLiteral("0");
    QString t = QString::number(v, 'f', 2);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.'))) t.chop(1);
    // A tiny negative amount rounds to "-0.00" and is trimmed to "-0"; the sign is dropped here.
    return t == u"-0" ? QStringLiteral("0") : t;
}

// toHtmlEscaped leaves the single quote alone, but Tournament_Card puts the picture's address
// between single quotes. An unescaped one would end the attribute early, and Header_Display_Html
// would then cut the address at the same place.
QString Html_Escape(const QString& s) {
    return s.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

// Money sign of the focused ring row's currency, when the balances table has it.
void Prices_For(Tlobby_form1* f, const QString& code) {
    // When no entry has this code the loop ends without a change, and the prefix and suffix of the
    // last table found stay in force.
    for (const TMoney_Sign& m : Default_Money(f->Context().Currency_create))
        if (m.Code == code) {
            // The dollar sign goes before the amount and other signs after it. Each branch clears
            // the opposite half, so an amount never carries two signs.
            if (code == u"USD") {
                f->Price_Prefix = QStringLiteral("$");
                f->Price_Suffix.clear();
            } else {
                f->Price_Prefix.clear();
                f->Price_Suffix = m.Sign;
            }
            return;
        }
}

// Common look of the panel's read-only lists. The model is set here, before callers give column
// widths, because a header has no sections to resize until it knows its columns. The view doesn't
// take ownership of the model.
QTableView* Make_Info_View(const char* name, QAbstractItemModel* model, QWidget* parent) {
    auto* v = new QTableView(parent);
    v->setObjectName(QLatin1StringView(name));
    v->setModel(model);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(22);
    v->horizontalHeader()->setStretchLastSection(true);
    v->horizontalHeader()->setHighlightSections(false);
    v->setShowGrid(false);
    v->setAlternatingRowColors(true);
    v->setWordWrap(false);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return v;
}

// A list view turned into a caption and value card: nothing can be selected or focused, the
// caption column gets a set width and the value column stretches over the rest.
QTableView* Make_Card_View(const char* name, TCard_Record* model, QWidget* parent) {
    QTableView* v = Make_Info_View(name, model, parent);
    v->horizontalHeader()->hide();
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setFocusPolicy(Qt::NoFocus);
    v->setColumnWidth(0, 96);
    return v;
}

// The page is made without a parent, so it belongs to nobody until Create_Info_Tabs hands it to
// addTab, after which the tab widget owns it.
QWidget* Page(const char* name) {
    auto* w = new QWidget;
    w->setObjectName(QLatin1StringView(name));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return w;
}

// The last column's header stays whole at any font size: the first column, designed at
// first_width, gives way to it as the view or its caption changes.
class Keep_Last_Header_Whole : public QObject {
public:
    // Needs a view that already has its model, since the caption signal is connected to that model
    // once, here. Being a child of the view, the object lives as long as the view and needs no
    // pointer kept elsewhere.
    Keep_Last_Header_Whole(QTableView* view, int firstWidth)
        : QObject(view), view_(view), first_(firstWidth) {
        view->installEventFilter(this);
        connect(view->model(), &QAbstractItemModel::headerDataChanged, this, [this] { Fit(); });
        Fit();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange ||
            e->type() == QEvent::Show)
            Fit();
        // The event is only watched; returning true would keep the view from handling its own
        // resize, font change or show.
        return false;
    }

private:
    // Gives the first column what the last caption leaves over, up to its designed width. With a
    // caption of 60 pixels, a margin of 8 and the extra 8, need is 76: a viewport of 180 leaves
    // room for 104, while one of 260 leaves 184 and the column stays at 120.
    void Fit() {
        QAbstractItemModel* m = view_->model();
        // With a single column the first is also the last, and there is nothing to give way.
        if (!m || m->columnCount() < 2) return;
        const int last = m->columnCount() - 1;
        QHeaderView* header = view_->horizontalHeader();
        const QString caption = m->headerData(last, Qt::Horizontal).toString();
        const int margin =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int need = header->fontMetrics().horizontalAdvance(caption) + margin + 8;
        const int room = view_->viewport()->width() - need;
        // The header's minimum section size wins even when room is smaller or negative in a very
        // narrow view.
        view_->setColumnWidth(0, std::max(header->minimumSectionSize(), std::min(first_, room)));
    }
    QTableView* view_;
    int first_;
};

}  // namespace

// --- Models --------------------------------------------------------------------------------

TInfo_Table::TInfo_Table(const QStringList& columns, QObject* parent)
    : QAbstractTableModel(parent), names_(columns), captions_(columns) {}

// The table is flat: a valid parent is a cell, and cells have no children.
int TInfo_Table::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int TInfo_Table::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(names_.size());
}

// Text is passed through Displayable_Text on its way to the screen only; Text() still returns what
// was stored.
QVariant TInfo_Table::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return Displayable_Text(Text(index.row(), index.column()));
}

QVariant TInfo_Table::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return captions_.value(section);
    return QAbstractTableModel::headerData(section, o, role);
}

// Changes only what is shown; names_ keeps the original column names and sets the column count.
// The signal is also what makes Keep_Last_Header_Whole measure the new caption.
void TInfo_Table::Set_Caption(int column, const QString& caption) {
    if (column < 0 || column >= captions_.size()) return;
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Sets the number of rows and blanks all of them, the surviving ones included, so callers fill
// every cell afterwards. A negative count becomes 0. Each row gets one cell per column, which Set
// relies on.
void TInfo_Table::Set_Count(int n) {
    n = qMax(0, n);
    beginResetModel();
    rows_.resize(n);
    for (QStringList& r : rows_) r = QStringList(QList<QString>(names_.size()));
    endResetModel();
}

// A position outside the table is ignored. Checking the column against names_ is enough, because
// Set_Count and Append both leave rows at least that long.
void TInfo_Table::Set(int row, int column, const QString& text) {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= names_.size()) return;
    rows_[row][column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

QString TInfo_Table::Text(int row, int column) const {
    if (row < 0 || row >= rows_.size()) return {};
    return rows_[row].value(column);
}

// A short row is padded to the column count. Values beyond the last column are stored, but the
// view never asks for them.
void TInfo_Table::Append(const QStringList& values) {
    const int n = int(rows_.size());
    beginInsertRows({}, n, n);
    QStringList r = values;
    while (r.size() < names_.size()) r << QString();
    rows_.append(r);
    endInsertRows();
}

void TInfo_Table::Remove(int row) {
    if (row < 0 || row >= rows_.size()) return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
}

TCard_Record::TCard_Record(const QStringList& fields, QObject* parent)
    : QAbstractTableModel(parent),
      fields_(fields),
      captions_(fields),
      values_(QList<QString>(fields.size())) {}

// Without a record the card has no rows at all, so the view is empty rather than a list of
// captions with blank values.
int TCard_Record::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !has_ ? 0 : int(fields_.size());
}

int TCard_Record::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant TCard_Record::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !has_ || index.row() >= fields_.size()) return {};
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? captions_[index.row()] : Displayable_Text(values_[index.row()]);
    if (role == Qt::ForegroundRole && index.column() == 0) return QColor(150, 160, 168);
    return {};
}

// Does nothing when the state is already right, which spares the view a reset on each reply.
// Switching off wipes the values, so a later record can't begin with those of the previous one;
// the captions survive.
void TCard_Record::Set_Has_Record(bool on) {
    if (has_ == on) return;
    beginResetModel();
    has_ = on;
    if (!on) values_ = QStringList(QList<QString>(fields_.size()));
    endResetModel();
}

void TCard_Record::Set_Caption(const QString& field, const QString& caption) {
    const int i = Field(field);
    if (i < 0) return;
    captions_[i] = caption;
    if (has_) emit dataChanged(index(i, 0), index(i, 0));
}

// The value is stored even while no record is shown, but the signal is held back then: with no
// rows, the index it names would be invalid. An unknown field is ignored.
void TCard_Record::Set(const QString& field, const QString& value) {
    const int i = Field(field);
    if (i < 0) return;
    values_[i] = value;
    if (has_) emit dataChanged(index(i, 1), index(i, 1));
}

// Empty while there is no record, even if Set has already stored something for the field.
QString TCard_Record::Value(const QString& field) const {
    const int i = Field(field);
    return has_ && i >= 0 ? values_[i] : QString();
}

// --- The picture page ----------------------------------------------------------------------

// The header page as the view shows it: a local picture travels inside the page (pages may not
// read files), our own "no picture" artwork when the file is missing; no border, no scroll bars.
QString Header_Display_Html(const QString& html, QSize size) {
    // Finds the first src in single quotes, the form Tournament_Card writes. A page with another
    // quoting comes through with its picture address unchanged.
    static const QRegularExpression src(QStringLiteral("src\\s*=\\s*'([^']*)'"));
    const QRegularExpressionMatch m = src.match(html);
    QString shown = html;
    // The captured address is still HTML text, so entities such as &amp; and &#39; are turned back
    // into characters before it is read as a URL.
    const QUrl url(QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText());
    if (m.hasMatch() && url.isLocalFile()) {
        QImage picture(url.toLocalFile());
        // A null image means the file is missing or can't be decoded. The size is raised to at
        // least 16 by 16, since a view not yet laid out may have no usable size.
        if (picture.isNull())
            picture = artwork::No_Tournament_Picture(size.expandedTo(QSize(16, 16))).toImage();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Encoded anew as PNG whatever the file's own format was, so that the type named in the
        // data address holds.
        picture.save(&buffer, "PNG");
        // The capture positions were measured in html; they fit shown because it is still an
        // unchanged copy at this point.
        shown.replace(m.capturedStart(1), m.capturedLength(1),
                      QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    }
    return QStringLiteral("<style>body{border:none;overflow:hidden;margin:0}</style>") + shown;
}

// --- The panel -----------------------------------------------------------------------------

QTabWidget* Create_Info_Tabs(Tlobby_form1* f, Lobby_Window& w, QWidget* parent) {
    // The four models made here are children of the lobby, not of the panel, and the window record
    // only points at them. The first list gives the columns their names and, until Set_Caption is
    // called, their captions.
    w.Players = new TInfo_Table({QStringLiteral("Names"), QStringLiteral("Balance")}, f);
    w.Wating = new TInfo_Table({QStringLiteral("NoPlayer"), QStringLiteral("WatingPlayer")}, f);
    w.Rules = new TCard_Record(
        {QStringLiteral("MinPlayers"), QStringLiteral("MaxPlayers"), QStringLiteral("MaxByin"),
         QStringLiteral("MinByin"), QStringLiteral("Watching")},
        f);
    // The names are the keys Tournament_Card and the timer write by, and their order is the order
    // of the card's rows. Writing under a name not listed here has no effect.
    w.TournamentInfo =
        new TCard_Record({QStringLiteral("TournDataID"), QStringLiteral("TournStart"),
                          QStringLiteral("TournminPlayer"), QStringLiteral("TournGame"),
                          QStringLiteral("TournTimetoStart"), QStringLiteral("TournLocked")},
                         f);

    auto* pc = new QTabWidget(parent);
    pc->setObjectName(QStringLiteral("pcLobby"));
    pc->setUsesScrollButtons(true);
    pc->setElideMode(Qt::ElideNone);
    pc->setDocumentMode(true);

    QWidget* tabPlayer = Page("tabPlayer");
    w.ViewPlayers = Make_Info_View("ViewPlayers", w.Players, tabPlayer);
    w.ViewPlayers->setColumnWidth(0, 120);
    // Not stored anywhere: the object is a child of the view. The width matches the one set just
    // above and is the most the name column will take.
    new Keep_Last_Header_Whole(w.ViewPlayers, 120);
    tabPlayer->layout()->addWidget(w.ViewPlayers);

    QWidget* tabWating = Page("tabWating");
    w.ViewWating = Make_Info_View("ViewWating", w.Wating, tabWating);
    w.ViewWating->setColumnWidth(0, 34);
    tabWating->layout()->addWidget(w.ViewWating);

    QWidget* tabRooms = Page("tabRooms");
    // The rooms and tournaments the lobby keeps (Add_MyRoom, Add_MyTournament), shown here.
    w.ViewMyRooms = Make_Info_View("ViewMyRooms", f->MyRooms_Data, tabRooms);
    f->ViewMyRooms = w.ViewMyRooms;
    tabRooms->layout()->addWidget(w.ViewMyRooms);

    QWidget* tabRules = Page("tabRules");
    w.ViewRules = Make_Card_View("ViewRules", w.Rules, tabRules);
    tabRules->layout()->addWidget(w.ViewRules);

    QWidget* tabTournInfo = Page("tabTournInfo");
    w.TournName = new QLabel(tabTournInfo);
    w.TournName->setObjectName(QStringLiteral("TournName"));
    w.TournName->setTextFormat(Qt::PlainText);
    w.TournName->setAlignment(Qt::AlignCenter);
    w.TournImage = new platform::TWebView(tabTournInfo);
    w.TournImage->setObjectName(QStringLiteral("TournImage"));
    // Our own page without scripts: only a click moves it to its "#" anchor, which joins.
    w.TournImage->Set_Scripts_Enabled(false);
    // Loads the program starts itself pass without asking the lobby. Everything else goes to the
    // handler, which answers false in each case but may start a join on the way.
    w.TournImage->BeforeNavigate = [f](const platform::TWebView::TNavigation& n) {
        return n.Program_Load || f->TournImageBeforeNavigate2(n.Url, n.Main_Frame, n.User_Click);
    };
    w.TournImage->NewWindow = [](const QUrl&) { return nullptr; };
    w.TournImage->AnchorNavigated = [f](const QUrl& url) { f->TournImageAnchorClick(url); };
    w.TournImage->setFixedHeight(54);
    w.ViewTournamentInfo = Make_Card_View("ViewTournamentInfo", w.TournamentInfo, tabTournInfo);
    // Lower rows than in the lists: the six fields take 114 pixels at 19 each, against 132 at the
    // usual 22.
    w.ViewTournamentInfo->verticalHeader()->setDefaultSectionSize(19);
    tabTournInfo->layout()->addWidget(w.TournName);
    tabTournInfo->layout()->addWidget(w.TournImage);
    tabTournInfo->layout()->addWidget(w.ViewTournamentInfo);

    QWidget* tabTournaments = Page("tabTournaments");
    w.ViewMyTournaments =
        Make_Info_View("ViewMyTournaments", f->MyTournaments_Data, tabTournaments);
    f->ViewMyTournaments = w.ViewMyTournaments;
    tabTournaments->layout()->addWidget(w.ViewMyTournaments);

    pc->addTab(tabPlayer, QStringLiteral("Player"));
    pc->addTab(tabWating, QStringLiteral("Waiting"));
    pc->addTab(tabRooms, QStringLiteral("My Rooms"));
    pc->addTab(tabRules, QStringLiteral("Game Info"));
    pc->addTab(tabTournInfo, QStringLiteral("Tournament Info"));
    pc->addTab(tabTournaments, QStringLiteral("My Tournaments"));

    // Made but not started; Tournament_Card starts it once a card is shown. The interval must stay
    // at one second, because each tick adds exactly 1 to the server time.
    f->Timer_info_tournament = new QTimer(f);
    f->Timer_info_tournament->setObjectName(QStringLiteral("Timer_info_tournament"));
    f->Timer_info_tournament->setInterval(1000);
    QObject::connect(f->Timer_info_tournament, &QTimer::timeout, f,
                     [f] { f->Timer_info_tournamentTimer(); });
    return pc;
}

// --- Replies -------------------------------------------------------------------------------

void Tlobby_form1::Players_Tab(const QStringList& words) {
    // The reply names its table after "info"; another table's reply is not shown here.
    if (!Window || words.value(4) != Session->Lists.Info_Table()) return;
    // The currency is settled before the balances are formatted, since they take the prefix and
    // suffix below. If the focused table isn't in the list, the previous signs are used.
    const QString focused = lists::Current_Ring_Name(this);
    const int row = JvData ? JvData->Find(focused) : -1;
    if (row >= 0) Prices_For(this, JvData->Row(row).PlayType);

    // Word 6 holds groups of three: name, balance in cents and a third item that isn't read. With
    // "$" as prefix, "Ann,1250,x,Bob,300,y" gives Ann "$12.50" and Bob "$3.00". An incomplete
    // group at the end is dropped.
    const QStringList items = words.value(6).split(u',');
    QList<std::pair<QString, QString>> players;
    for (qsizetype i = 0; i + 2 < items.size() + 0 && players.size() < kMaxInfoRows; i += 3) {
        if (i + 3 > items.size()) break;
        // A group without a name gets no row and doesn't count towards kMaxInfoRows.
        if (items[i].trimmed().isEmpty()) continue;
        players.append(
            {items[i], Price_Prefix +
                           QString::number(double(Str_To_Float(items[i + 1]) / 100.0L), 'f', 2) +
                           Price_Suffix});
    }
    Clear_PlayersGrid();
    // Sized from the players gathered, not from the number of groups, so skipped ones leave no
    // blank rows.
    Window->Players->Set_Count(int(players.size()));
    for (int i = 0; i < players.size(); ++i) {
        Window->Players->Set(i, 0, players[i].first);
        Window->Players->Set(i, 1, players[i].second);
    }
}

void Tlobby_form1::Rules_Tab(const QStringList& words) {
    if (!Window || words.value(4) != Session->Lists.Info_Table()) return;
    TCard_Record* r = Window->Rules;
    // Switched on first, so that the card has rows when the values arrive and each Set reaches the
    // view. A key absent from the reply leaves an empty text in the plain fields.
    r->Set_Has_Record(true);
    r->Set(QStringLiteral("MinPlayers"), Value_Of(words, QStringLiteral("min_player")));
    r->Set(QStringLiteral("MaxPlayers"), Value_Of(words, QStringLiteral("max_player")));
    // Buy-ins come in cents, unlike the player counts: max_buyin=20000 is shown as "200".
    r->Set(QStringLiteral("MaxByin"),
           Two_Decimals_Trimmed(Str_To_Float(Value_Of(words, QStringLiteral("max_buyin")))));
    r->Set(QStringLiteral("MinByin"),
           Two_Decimals_Trimmed(Str_To_Float(Value_Of(words, QStringLiteral("min_buyin")))));
    r->Set(QStringLiteral("Watching"), Value_Of(words, QStringLiteral("watching")));
}

void Tlobby_form1::Waiting_Tab(const QStringList& words) {
    bool ok = false;
    // The count is required. Without a readable one the whole reply is dropped, the update of the
    // table window included.
    const int n = words.value(6).trimmed().toInt(&ok);
    if (!ok) {
        Log_Line(QStringLiteral(" !! "), QStringLiteral("waiting list without a count, dropped"));
        return;
    }
    // Only the grid depends on which table is focused. Update_Waiting runs either way, so an open
    // table learns the player's place while the panel shows another one.
    if (Window && words.value(4) == Session->Lists.Info_Table()) {
        const QStringList names = words.value(7).split(u',');
        // The count decides the number of rows, not the names: a count of 3 with "Ann,Bob" gives a
        // third row with a number and no name. A negative count gives none, and a huge one stops
        // at kMaxInfoRows.
        const int rows = qBound(0, n, kMaxInfoRows);
        Clear_WaitingGrid();
        Window->Wating->Set_Count(rows);
        for (int i = 0; i < rows; ++i) {
            Window->Wating->Set(i, 0, QString::number(i + 1));
            Window->Wating->Set(i, 1, names.value(i));
        }
    }
    Update_Waiting(words);
}

void Tlobby_form1::Update_Waiting(const QStringList& words) {
    bool ok = false;
    // Word 1 is the table's slot in ListTables; an unreadable one is taken as slot 0.
    int slot = words.value(1).toInt(&ok);
    if (!ok) slot = 0;
    const QString me = Context().ScreenName;
    // Splitting an empty list yields one empty name, so an empty screen name would be found there
    // at place 0.
    if (me.isEmpty()) return;
    const QStringList names = words.value(7).split(u',');
    const int place = int(names.indexOf(me));
    // Ends here when the player isn't on the list, by exact spelling, or when the slot is out of
    // range or holds no open table.
    if (place < 0 || slot < 0 || slot >= ListTables.size() || !ListTables[slot]) return;
    const int n = qMax(0, words.value(6).trimmed().toInt());
    TfrmTable* table = ListTables[slot];
    // The count first: a position is checked against the list's length.
    table->Show_Waiting(true);
    table->Set_WaitingCount(n);
    // The index counts from 0 and the position from 1: in "Ann,Bob" Bob has index 1 and position
    // 2.
    table->Set_WaitingPosition(place + 1);
}

void Tlobby_form1::Tournament_Card(const QStringList& words) {
    if (!Window) return;
    // The id comes from the tourn_id key or, failing that, from word 1. If both are empty, no
    // picture is stored and the card is left alone.
    QString id = Value_Of(words, QStringLiteral("tourn_id"));
    if (id.isEmpty()) id = words.value(1);
    // The tournament's own window takes its picture from its own record, focused or not.
    if (const QString picture = Value_Of(words, QStringLiteral("tourn_img")).trimmed();
        !id.isEmpty() && picture != u"(null)" && !picture.isEmpty()) {
        // Kept by id whether or not the tournament has a window; one that is already open gets the
        // picture at once. The literal text "(null)" counts as no picture.
        Tourn_Pictures.insert(id, picture);
        if (TfrmTournament* t = Get_TournamentByIndex(Get_TournamentIndex(id)))
            t->Set_Picture(picture);
    }
    // Only the focused tournament's reply reaches its card.
    if (id.isEmpty() || id != CardTournId) return;

    // The bias is taken off all the times alike, so the span between now and the start doesn't
    // depend on it.
    const qint64 bias = Context().TimeZone_Bias;
    const QString now = Value_Of(words, QStringLiteral("cur_time"));
    // A blank time is kept apart from zero: without a server time the timer has no clock to
    // advance and shows no countdown.
    Card_Server_Time =
        now.trimmed().isEmpty() ? std::nullopt : std::optional<qint64>(Seconds_Of(now) - bias);
    const QString start = Value_Of(words, QStringLiteral("start"));
    Card_Start = start.trimmed().isEmpty() ? 0 : Seconds_Of(start) - bias;
    const QString reg = Value_Of(words, QStringLiteral("reg_open"));
    Card_Reg_Open = reg.trimmed().isEmpty() ? 0 : Seconds_Of(reg) - bias;

    const QString image = Value_Of(words, QStringLiteral("tourn_img")).trimmed();
    // The file name is percent-encoded, slashes too, so it stays a single segment under the
    // tournaments folder.
    const QString url = Context().ClientConfig.Domain_name + QStringLiteral("/images/tournaments/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(image));
    // A tournament without an entry among the locks counts as unlocked.
    const int lock = Tourn_Locks.Find(id);
    const QString state = lock >= 0 ? Tourn_Locks.At(lock).State : QStringLiteral("Unlocked");

    // The clock and start time above are already updated, so a reply nobody asked for still
    // corrects the countdown without redrawing the card.
    if (!Session->Lists.Tourn_Info_Asked() && !Card_Refresh) return;
    TCard_Record* card = Window->TournamentInfo;
    // Remembered so that a failed load can put the card back as it was.
    const bool had = card->Has_Record();
    card->Set_Has_Record(true);

    // The picture is wrapped in a link to "#ttt"; the click handlers look for that '#' to join.
    // The spacing around "src =" is allowed for by the expression in Header_Display_Html.
    QString html =
        QStringLiteral("<html><body leftmargin=\"0\" topmargin=\"0\"> <a href=#ttt><img src =");
    QString ref;
    if (image != u"(null)" && !image.isEmpty()) {
        ref = url;
    } else {
        ref =
            QUrl::fromLocalFile(platform::ResolvePath(QStringLiteral("images\\no-image-tourn.png")))
                .toString();
        html += u' ';
    }
    html += u'\'' + Html_Escape(ref) + u'\'';
    html += QStringLiteral(" width = \"100%\" height = \"100%\" border=\"0\"></a>");
    html += QStringLiteral("</body>") + QStringLiteral("</html> ");
    if (!Load_Html(Window->TournImage, html)) {
        card->Set_Has_Record(had);
        return;
    }
    // Kept only after a successful load, for TournImageAnchorClick to show again. This is the page
    // before its local picture is embedded.
    TournImageHtml = html;

    // Cleared only now: a reply that stopped earlier leaves the refresh pending for the next one.
    Card_Refresh = false;
    Window->TournName->setText(CardTournName);
    card->Set(QStringLiteral("TournDataID"), CardTournId);
    card->Set(QStringLiteral("TournStart"), CardTournDate);
    card->Set(QStringLiteral("TournminPlayer"),
              Value_Of(words, QStringLiteral("tourn_min_players")));
    card->Set(QStringLiteral("TournGame"),
              Value_Of(words, QStringLiteral("tourn_name")).replace(u'_', u' '));
    // The server's own text stands until the first tick of the timer, which replaces it with the
    // countdown or with nothing.
    card->Set(QStringLiteral("TournTimetoStart"), Value_Of(words, QStringLiteral("started")));
    // The state becomes part of the language key: "Unlocked" looks up "sSUnlocked".
    const QString key = QStringLiteral("sS") + state;
    card->Set(QStringLiteral("TournLocked"), GetLangText(key));
    // Starting a running timer would begin its second anew and delay the tick, so it is left
    // alone.
    if (!Timer_info_tournament->isActive()) Timer_info_tournament->start();
}

void Tlobby_form1::Timer_info_tournamentTimer() {
    if (!Window) return;
    // Between replies the server's clock is carried on here, second by second; the next cur_time
    // replaces the estimate.
    if (Card_Server_Time) *Card_Server_Time += 1;
    QString text;
    // Once the start is reached, or when either time is unknown, text stays empty and the cell is
    // cleared.
    if (Card_Server_Time && Card_Start > *Card_Server_Time) {
        // 93784 seconds left give 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds:
        // "(1 d 02 h 03 m 04 s)".
        const qint64 left = Card_Start - *Card_Server_Time;
        text = QString::asprintf("(%lld d %02lld h %02lld m %02lld s)", left / 86400,
                                 left / 3600 % 24, left / 60 % 60, left % 60);
    }
    Window->TournamentInfo->Set(QStringLiteral("TournTimetoStart"), text);
}

bool Tlobby_form1::Load_Html(QWidget* browser, const QString& html) {
    // A widget that isn't a TWebView gets nothing and the caller is told by false; Tournament_Card
    // then restores its card.
    auto* view = qobject_cast<platform::TWebView*>(browser);
    if (!view) return false;
    // Only the header page is rewritten for display. Window is read here without a test, so
    // callers must have checked it.
    view->Load_Html(view == Window->TournImage ? Header_Display_Html(html, view->size()) : html);
    return true;
}

// The answer is false on each path; joining is a side effect of the refused navigation, not a
// result of letting it through.
bool Tlobby_form1::TournImageBeforeNavigate2(const QUrl& url, bool mainFrame, bool userClick) {
    // Only the lobby's own loads pass (they never come here); a click never takes the header
    // elsewhere, and one on a "#" address in the page itself joins.
    if (!userClick) {
        qInfo().noquote() << "tournament header: navigation without a click cancelled";
        return false;
    }
    if (mainFrame && url.toString().contains(u'#')) Join_buttonClick(ShownList, Current_Join_Row());
    else qInfo().noquote() << "tournament header: link not followed";
    return false;
}

void Tlobby_form1::TournImageAnchorClick(const QUrl& url) {
    // The row is looked up at the time of the click, so the join follows the current selection. If
    // there is none, Join_buttonClick tells the player.
    if (url.toString().contains(u'#')) Join_buttonClick(ShownList, Current_Join_Row());
    // Shown afresh, so the next click on the anchor is seen again.
    if (Window && !TournImageHtml.isEmpty()) Load_Html(Window->TournImage, TournImageHtml);
}

bool Tlobby_form1::Load_Html(QWidget* browser, const QStringList& lines) {
    return Load_Html(browser, lines.join(u'\n'));
}
