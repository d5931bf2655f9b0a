// The lobby grid: the ring view and the tournament view on their data sets, their row colours
// and cells, the filters the check lists build, and what a new focused row asks the server.
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QListWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/config.h"

namespace {

// Rows alternate the even and odd colours by their position in the view, not in the data set, so
// the stripes stay regular after a sort or a filter. The accent pair replaces both on the selected
// row of the view the stack is showing.
const QColor kAccent(72, 117, 27);
const QColor kSelectedFont(21, 27, 27);
const QColor kRowEven(46, 51, 56);
const QColor kRowOdd(53, 58, 65);
const QColor kLockedFont(110, 110, 110);
const QColor kRowFont(222, 226, 230);

// While set, a focus change of the tournament view updates the card's texts but sends nothing:
// its caller sends the request itself.
bool Quiet_Tourn_Focus = false;

// One progress-bar editor of the Status column.
struct Progress_Editor {
    const char* Name;
    int Max;
    // Values above this get the warning tint. Where it equals Max, as in the four named bars
    // below, the tint can't appear, because Draw_Progress wants Overload below Max first.
    int Overload;
};
constexpr Progress_Editor kProgressBars[] = {{"progressBar2", 2, 2},
                                             {"progressBar6", 6, 6},
                                             {"progressBar8", 8, 8},
                                             {"progressBar10", 10, 10}};
// Serves Seated texts without a usable capacity as well as capacities that have no bar of their
// own; it is the one entry whose Overload lies below its Max.
constexpr Progress_Editor kStatusDefault = {"ViewGamesPlayersTable", 10, 2};

// The editor of a Status cell: by the capacity written after the Seated text's first "/".
const Progress_Editor& ViewGamesPlayersTableGetProperties(const QString& seated) {
    const qsizetype slash = seated.indexOf(u'/');
    if (slash < 0) return kStatusDefault;
    bool ok = false;
    // At most two characters after the slash are read. "3/6" gives 6 and picks progressBar6,
    // "4/10" gives 10 and picks progressBar10, while "5/9" parses but matches no entry and ends at
    // the default.
    const int capacity = seated.mid(slash + 1, 2).toInt(&ok);
    if (!ok) return kStatusDefault;
    for (const Progress_Editor& e : kProgressBars)
        if (e.Max == capacity) return e;
    return kStatusDefault;
}

// Paints a rounded track, then the filled share over it, then the outline last so that the fill
// can't cover it. The caller saves and restores the painter, since the pen set here is left in
// place.
void Draw_Progress(QPainter* p, const QRect& cell, int value, const Progress_Editor& e) {
    // The insets leave a bar ten pixels high in the middle of the cell, whatever the row height:
    // at 35 pixels, 12.5 are taken off above and below.
    const QRectF bar =
        QRectF(cell).adjusted(8, cell.height() / 2.0 - 5, -8, -(cell.height() / 2.0 - 5));
    // The side insets take 16 pixels, so a very narrow column leaves no room for the rounded ends
    // and the bar is left out.
    if (bar.width() < 4) return;
    QPainterPath frame;
    frame.addRoundedRect(bar, 4, 4);
    p->fillPath(frame, QColor(30, 34, 38));
    // Clamping keeps the fill inside the track: a negative count draws as empty and one beyond Max
    // as full. The overload test further down still uses the unclamped value.
    const double shown = qBound(0, value, e.Max);
    if (shown > 0) {
        QRectF filled = bar;
        filled.setWidth(bar.width() * shown / e.Max);
        // The gradient runs over the whole track rather than the filled part, so a short bar shows
        // just the green end and the red appears only as the bar nears full.
        QLinearGradient g(bar.topLeft(), bar.topRight());
        g.setColorAt(0, QColor(86, 170, 44));
        g.setColorAt(0.55, QColor(214, 180, 40));
        g.setColorAt(1, QColor(206, 58, 46));
        QPainterPath fill;
        fill.addRoundedRect(filled, 4, 4);
        p->fillPath(fill, g);
        // With the default entry (Max 10, Overload 2) and a value of 5 on a track 100 wide, the
        // fill ends at 50 and the tint covers 20 to 50.
        if (e.Overload < e.Max && value > e.Overload) {
            // Past the overload value the bar turns to the end colour.
            QRectF over = bar;
            over.setLeft(bar.left() + bar.width() * e.Overload / e.Max);
            over.setRight(filled.right());
            QPainterPath o;
            o.addRoundedRect(over, 4, 4);
            // Intersecting with the fill keeps the tint within the fill's rounded right end; the
            // partly transparent colour lets the gradient show through.
            p->fillPath(o.intersected(fill), QColor(206, 58, 46, 150));
        }
    }
    p->setPen(QPen(QColor(0, 0, 0, 90), 1));
    p->drawPath(frame);
}

// Row colours, the Status bar and the lock picture of the two lobby views.
class Lobby_Row_Delegate : public QStyledItemDelegate {
public:
    // Qt views don't take ownership of a delegate, so the view is passed as parent to delete it.
    // The flag decides which data set and column numbers the other methods use, and must match the
    // view's model.
    Lobby_Row_Delegate(Tlobby_form1* form, QTableView* view, bool tournaments)
        : QStyledItemDelegate(view), form_(form), view_(view), tournaments_(tournaments) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The cast is unchecked: this delegate may only be set on a view whose model is a
        // TList_View_Model. The index counts rows as sorted and filtered, so it has to be mapped
        // to the source before Row is asked for the record.
        const auto* rows = static_cast<const TList_View_Model*>(index.model());
        const int source = rows->mapToSource(index).row();
        const bool selected = option.state & QStyle::State_Selected;
        const bool focusedView =
            form_->Window && form_->Window->cxGridLobby->currentWidget() == view_;

        QColor brush = index.row() % 2 ? kRowOdd : kRowEven;
        QColor font = kRowFont;
        bool locked = false;
        // The lock state is read once per cell, because it greys the font in every column and also
        // picks the picture in the Locked column.
        if (tournaments_) {
            locked = form_->JvTourData->Row(source).Locked == u"Locked";
            if (locked) font = kLockedFont;
        }
        // Selection is applied after the lock colour and overrides it, so a locked row that is
        // selected is drawn in the selection font.
        if (selected) {
            if (focusedView) {
                brush = kAccent;
                font = kSelectedFont;
            } else {
                brush = option.palette.color(QPalette::Highlight);
                font = option.palette.color(QPalette::HighlightedText);
            }
        }
        // Each of the three ways out below restores the painter, as the view goes on to use the
        // same one for the next cell and would otherwise inherit this cell's pen, font and render
        // hints.
        p->save();
        p->fillRect(option.rect, brush);

        if (tournaments_ && index.column() == TTourn_Data::Locked) {
            const QList<QPixmap>& images = form_->Window->cxImageLock;
            // These are positions in cxImageLock, so they depend on the order in which
            // Create_Lobby_Grids appends the pictures. The offset of 8 used below is half of the
            // 16-pixel picture and centres it.
            const int picture = locked ? 5 : 6;
            if (picture < images.size())
                p->drawPixmap(option.rect.left() + option.rect.width() / 2 - 8,
                              option.rect.top() + option.rect.height() / 2 - 8, images[picture]);
            p->restore();
            return;
        }
        // The Status cell draws its number as a bar instead of text: the value comes from
        // PlayersTable, the scale from the capacity in the Seated text of the same row.
        if (!tournaments_ && index.column() == TRing_Data::PlayersTable) {
            const TRing_Row& row = form_->JvData->Row(source);
            p->setRenderHint(QPainter::Antialiasing);
            Draw_Progress(p, option.rect, row.PlayersTable,
                          ViewGamesPlayersTableGetProperties(row.Seated));
            p->restore();
            return;
        }

        const QString text = index.data(Qt::DisplayRole).toString();
        Qt::Alignment align = Qt::AlignVCenter | Qt::AlignHCenter;
        if ((!tournaments_ && index.column() == TRing_Data::NameOfTable) ||
            (tournaments_ && index.column() == TTourn_Data::NameOfTournament))
            align = Qt::AlignVCenter | Qt::AlignLeft;
        const QFont f = option.font;
        p->setFont(f);
        p->setPen(font);
        // The same rectangle is used in helpEvent, which keeps the decision to show a tooltip in
        // step with where the text is really cut.
        const QRect r = Text_Rect(option.rect);
        p->drawText(r, int(align), QFontMetrics(f).elidedText(text, Qt::ElideRight, r.width()));
        p->restore();
    }

    // A cell whose text the column cuts shows it whole under the pointer.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (!e || e->type() != QEvent::ToolTip || !index.isValid()) return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect r = Text_Rect(option.rect);
        // A text that fits takes down a tooltip left from a neighbouring cell. Returning true also
        // keeps the view from showing a tooltip of its own.
        if (text.isEmpty() || QFontMetrics(option.font).horizontalAdvance(text) <= r.width()) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        // Converting from plain text escapes characters such as "<", which a tooltip could
        // otherwise read as rich text when they occur in a name.
        QToolTip::showText(e->globalPos(), Qt::convertFromPlainText(text), view, option.rect);
        return true;
    }

private:
    static QRect Text_Rect(const QRect& cell) { return cell.adjusted(6, 0, -4, 0); }

    Tlobby_form1* form_;
    QTableView* view_;
    bool tournaments_;
};

QTableView* Make_List_View(const char* name, QAbstractItemModel* rows, QWidget* parent) {
    auto* v = new QTableView(parent);
    v->setObjectName(QLatin1StringView(name));
    v->setModel(rows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(35);
    v->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setSectionsMovable(false);
    v->horizontalHeader()->setStretchLastSection(false);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setShowGrid(false);
    v->setWordWrap(false);
    // Switching sorting on makes the view sort at once by the header's current section, which
    // undoes an order set on the model earlier. A caller that wants a certain order must call
    // sortByColumn after this function.
    v->setSortingEnabled(true);
    v->setFocusPolicy(Qt::StrongFocus);
    return v;
}

// Gives null until the window exists, so the helpers built on it can run before the grids are
// created and do nothing.
QTableView* Grid(Tlobby_form1* f, bool tournaments) {
    if (!f->Window) return nullptr;
    return tournaments ? f->Window->ViewTournaments : f->Window->ViewGames;
}

// Rows here are view rows. One outside the model, including any row of an empty view, is ignored
// and leaves the current row as it was.
void Set_Current(QTableView* view, int viewRow) {
    QAbstractItemModel* m = view->model();
    if (viewRow < 0 || viewRow >= m->rowCount()) return;
    // Keeping the current column avoids a sideways jump when just the row is meant to change;
    // column 1 is the start when nothing is current yet.
    const int column = view->currentIndex().isValid() ? view->currentIndex().column() : 1;
    view->setCurrentIndex(m->index(viewRow, column));
    view->scrollTo(view->currentIndex());
}

// The term function receives the item's position as well as its text, since the limits list is
// translated by position and the games list by text. No checked item, or no list, gives an empty
// string, which callers take as no condition.
QString Checked_Texts_Join(QListWidget* list,
                           const std::function<QString(int, const QString&)>& term,
                           const QString& sep) {
    QStringList terms;
    if (!list) return {};
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) terms << term(i, list->item(i)->text());
    return terms.join(sep);
}

bool Checked(QListWidget* list, int row) {
    return list && row < list->count() && list->item(row)->checkState() == Qt::Checked;
}

}  // namespace

// --- Shared helpers ------------------------------------------------------------------------

namespace lists {

void Ensure_Data(Tlobby_form1* f) {
    // JvData marks the whole set as built, so calling this again is harmless. Both the grid set-up
    // and the filter code call it, whichever comes first.
    if (f->JvData) return;
    f->JvData = new TRing_Data(f);
    f->JvTourData = new TTourn_Data(f);
    f->JvData->Free_Version = f->Context().Free_Version;
    f->ViewGamesRows = new TList_View_Model(f->JvData, f);
    f->ViewTournamentsRows = new TList_View_Model(f->JvTourData, f);
    f->ViewGamesRows->setObjectName(QStringLiteral("ViewGamesRows"));
    f->ViewTournamentsRows->setObjectName(QStringLiteral("ViewTournamentsRows"));
    f->ViewGamesRows->sort(TRing_Data::PlayersTable, Qt::DescendingOrder);
    f->ViewTournamentsRows->sort(TTourn_Data::CurrPlay, Qt::DescendingOrder);
}

QString Current_Ring_Name(Tlobby_form1* f) {
    QTableView* v = Grid(f, false);
    if (!v || !v->currentIndex().isValid()) return {};
    // The view's row is mapped back to the data set, because sorting and filtering make the two
    // differ. Without a window or a current row the result is an empty name.
    const int source = f->ViewGamesRows->mapToSource(v->currentIndex()).row();
    return source >= 0 ? f->JvData->Row(source).NameOfTable : QString();
}

QString Current_Tourn_Id(Tlobby_form1* f) {
    QTableView* v = Grid(f, true);
    if (!v || !v->currentIndex().isValid()) return {};
    const int source = f->ViewTournamentsRows->mapToSource(v->currentIndex()).row();
    return source >= 0 ? f->JvTourData->Row(source).Id : QString();
}

bool Locate_Ring(Tlobby_form1* f, const QString& name) {
    QTableView* v = Grid(f, false);
    if (!v) return false;
    // A negative row means the view doesn't show the table, in which case the current row stays
    // put and the caller chooses a fallback.
    const int row = f->ViewGamesRows->View_Row(f->JvData->Find(name));
    if (row < 0) return false;
    Set_Current(v, row);
    return true;
}

bool Locate_Tourn(Tlobby_form1* f, const QString& id) {
    QTableView* v = Grid(f, true);
    if (!v || id.isEmpty()) return false;
    // The search runs over the rows of the view, so a tournament that the filter hides counts as
    // not found even though the data set holds it.
    for (int r = 0; r < f->ViewTournamentsRows->rowCount(); ++r)
        if (f->JvTourData->Row(f->ViewTournamentsRows->Source_Row(r)).Id == id) {
            Set_Current(v, r);
            return true;
        }
    return false;
}

void Focus_Ring_Row(Tlobby_form1* f, int viewRow) {
    if (QTableView* v = Grid(f, false)) Set_Current(v, viewRow);
}

void Focus_Tourn_Row(Tlobby_form1* f, int viewRow, bool notify) {
    QTableView* v = Grid(f, true);
    if (!v) return;
    // The selection signal is delivered during Set_Current, so the flag has to be up before that
    // call and down right after it; left up, it would silence the user's own row changes.
    Quiet_Tourn_Focus = !notify;
    Set_Current(v, viewRow);
    Quiet_Tourn_Focus = false;
    if (notify) return;
    const int source = f->ViewTournamentsRows->Source_Row(v->currentIndex().row());
    if (source < 0) return;
    const TTourn_Row& row = f->JvTourData->Row(source);
    // The card's texts are written here too, because no signal comes when the row was already
    // current, and the handler leaves early while the list is updating.
    f->CardTournId = row.Id;
    f->CardTournName = row.NameOfTournament;
    f->CardTournDate = row.WaitingPlayers;
}

bool Ring_View_Shown(Tlobby_form1* f) {
    // Without a window the ring view counts as the one shown.
    return !f->Window || f->Window->cxGridLobby->currentWidget() == f->Window->ViewGames;
}

void Select_First_Game_Type(Tlobby_form1* f) {
    if (f->Window && f->Window->sbTypeGames->count() > 0) f->Window->sbTypeGames->setCurrentRow(0);
}

}  // namespace lists

// --- The grid ------------------------------------------------------------------------------

namespace {

// Enter in a lobby view joins its current row.
class Grid_Enter_Joins : public QObject {
public:
    Grid_Enter_Joins(Tlobby_form1* form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                form_->DBGridMainKeyPress();
                // Consuming the key stops the view from handling it as well. Key_Return is the
                // main key and Key_Enter the one on the keypad.
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    Tlobby_form1* form_;
};

}  // namespace

// Collects what a join needs from the view now on top. Only the fields of that kind are filled: a
// ring row leaves Id and TypeTournament at their defaults, a tournament row leaves NameOfGame and
// Stakes. No window, no current row or a row outside the data gives an empty result.
std::optional<Tlobby_form1::TJoin_Row> Tlobby_form1::Current_Join_Row() const {
    if (!Window) return std::nullopt;
    const bool ring = Window->cxGridLobby->currentWidget() == Window->ViewGames;
    QTableView* view = ring ? Window->ViewGames : Window->ViewTournaments;
    TList_View_Model* rows = ring ? ViewGamesRows : ViewTournamentsRows;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !rows) return std::nullopt;
    const int r = rows->mapToSource(current).row();
    TJoin_Row row;
    if (ring) {
        if (r < 0 || r >= JvData->rowCount()) return std::nullopt;
        const TRing_Row& data = JvData->Row(r);
        row.NameOfTable = data.NameOfTable;
        row.NameOfGame = data.NameOfGame;
        row.Stakes = data.Stakes;
    } else {
        if (r < 0 || r >= JvTourData->rowCount()) return std::nullopt;
        const TTourn_Row& data = JvTourData->Row(r);
        row.Id = data.Id;
        row.TypeTournament = data.TypeTournament;
        row.NameOfTournament = data.NameOfTournament;
    }
    return row;
}

// Double click and Enter take the same path, and Join_buttonClick receives the optional as it is,
// so it also gets the empty case.
void Tlobby_form1::DBGridMainDblClick() { Join_buttonClick(ShownList, Current_Join_Row()); }

void Tlobby_form1::DBGridMainKeyPress() { Join_buttonClick(ShownList, Current_Join_Row()); }

void Create_Lobby_Grids(Tlobby_form1* f, Lobby_Window& w) {
    // The models must exist before the views, since column widths and selection signals below work
    // on the model that each view is given.
    lists::Ensure_Data(f);
    w.cxGridLobby = new QStackedWidget(w.pnGrid);
    w.cxGridLobby->setObjectName(QStringLiteral("cxGridLobby"));

    w.ViewGames = Make_List_View("ViewGames", f->ViewGamesRows, w.cxGridLobby);
    w.ViewTournaments = Make_List_View("ViewTournaments", f->ViewTournamentsRows, w.cxGridLobby);
    // The first page added to an empty stack becomes its current one, so the lobby opens on the
    // ring view.
    w.cxGridLobby->addWidget(w.ViewGames);
    w.cxGridLobby->addWidget(w.ViewTournaments);

    // The list follows the column numbers of TRing_Data, hidden ones included, and needs an entry
    // for every column up to Column_Count. The same holds for the tournament widths.
    const int ringWidths[] = {144, 186, 200, 109, 144, 98, 55, 69, 68};
    for (int c = 0; c < TRing_Data::Column_Count; ++c)
        w.ViewGames->setColumnWidth(c, ringWidths[c]);
    for (int c : {int(TRing_Data::PlayType), int(TRing_Data::NameOfGame), int(TRing_Data::SeatsA)})
        w.ViewGames->setColumnHidden(c, true);
    const int tournWidths[] = {37, 50, 112, 171, 62, 62, 80, 62, 30};
    for (int c = 0; c < TTourn_Data::Column_Count; ++c)
        w.ViewTournaments->setColumnWidth(c, tournWidths[c]);
    w.ViewTournaments->setColumnHidden(TTourn_Data::Curr, true);

    w.ViewGames->setItemDelegate(new Lobby_Row_Delegate(f, w.ViewGames, false));
    w.ViewTournaments->setItemDelegate(new Lobby_Row_Delegate(f, w.ViewTournaments, true));
    // Needed although Ensure_Data has sorted the models, because enabling sorting in
    // Make_List_View replaced that order; this also puts the header's arrow on the right column.
    w.ViewGames->sortByColumn(TRing_Data::PlayersTable, Qt::DescendingOrder);
    w.ViewTournaments->sortByColumn(TTourn_Data::CurrPlay, Qt::DescendingOrder);

    QObject::connect(w.ViewGames, &QTableView::doubleClicked, f, [f] { f->DBGridMainDblClick(); });
    QObject::connect(w.ViewTournaments, &QTableView::doubleClicked, f,
                     [f] { f->DBGridMainDblClick(); });
    w.ViewGames->installEventFilter(new Grid_Enter_Joins(f, w.ViewGames));
    w.ViewTournaments->installEventFilter(new Grid_Enter_Joins(f, w.ViewTournaments));
    QObject::connect(w.ViewGames, &QTableView::clicked, f, [f] { f->ViewGamesCellClick(); });
    QObject::connect(w.ViewTournaments, &QTableView::clicked, f,
                     [f] { f->ViewTournamentsCellClick(); });
    // This ties the handler to the view's present selection model. Setting another model on the
    // view creates a new one, and the connection would have to be made again.
    QObject::connect(w.ViewGames->selectionModel(), &QItemSelectionModel::currentRowChanged, f,
                     [f] { f->ViewGamesFocusedRecordChanged(); });
    QObject::connect(w.ViewTournaments->selectionModel(), &QItemSelectionModel::currentRowChanged,
                     f, [f] { f->ViewTournamentsFocusedRecordChanged(); });

    // Sixteen-pixel lock pictures: 5 closed, 6 open; the others are tinted variants.
    for (int i = 0; i < 11; ++i) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The loop index becomes the position in cxImageLock. Odd positions get a closed shackle,
        // even ones an open one, and only 5 and 6 have a colour of their own.
        const bool closed = i != 6 && i % 2 == 1;
        const QColor body = i == 5   ? QColor(222, 172, 58)
                            : i == 6 ? QColor(120, 190, 70)
                                     : QColor(150, 150, 150);
        p.setPen(QPen(body.darker(130), 1.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        if (closed || i == 5) {
            shackle.moveTo(4.5, 8);
            shackle.lineTo(4.5, 5.5);
            // The arc starts at the left middle of its rectangle and sweeps clockwise over the top
            // to the right leg, which runs down to 8, just inside the body that begins at 7.5.
            shackle.arcTo(QRectF(4.5, 1.5, 7, 8), 180, -180);
            shackle.lineTo(11.5, 8);
        } else {
            shackle.moveTo(4.5, 8);
            shackle.lineTo(4.5, 4.5);
            // The open shackle sits one pixel higher and its right leg stops at 5, clear of the
            // body.
            shackle.arcTo(QRectF(4.5, 0.5, 7, 8), 180, -180);
            shackle.moveTo(11.5, 4.5);
            shackle.lineTo(11.5, 5.0);
        }
        p.drawPath(shackle);
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
        p.setBrush(body.darker(170));
        p.drawEllipse(QPointF(8, 10.8), 1.3, 1.3);
        p.end();
        w.cxImageLock << pm;
    }
}

// Joins the two check lists into one condition. With two games and the second limit checked it
// reads (NameOfGame=… OR NameOfGame=…) AND ( Stakes LIKE '%NL%'); a list with nothing checked
// drops out, and with both empty so is the result.
QString Tlobby_form1::Build_TableFilter() {
    if (!Window) return {};
    const QString games = Checked_Texts_Join(
        Window->sbTypeGames,
        [](int, const QString& t) {
            return QStringLiteral("NameOfGame=") + TList_Filter::Quote(t);
        },
        QStringLiteral(" OR "));
    const QString limits = Checked_Texts_Join(
        Window->sbLimits,
        [](int i, const QString&) {
            // The pattern is chosen by the item's position, not its text, so the items of sbLimits
            // must keep the order of this array.
            static const char* const patterns[] = {"%FL%", "%NL%", "%PL%"};
            return i < 3 ? QStringLiteral(" Stakes LIKE '%1'").arg(QLatin1StringView(patterns[i]))
                         : QString();
        },
        QStringLiteral(" OR "));
    QString result = games.isEmpty() ? QString() : u'(' + games + u')';
    if (!limits.isEmpty()) {
        if (!result.isEmpty()) result += QStringLiteral(" AND ");
        result += u'(' + limits + u')';
    }
    return result;
}

void Tlobby_form1::Apply_TableFilter(const QString& clause) {
    lists::Ensure_Data(this);
    if (clause.isEmpty()) Show_RingGames();
    QListWidget* money = Window ? Window->sbMoney : nullptr;
    // The money condition is appended to the clause, so it needs a joining word only when there is
    // a clause to join.
    const QString lead = clause.isEmpty() ? QString() : QStringLiteral(" and ");
    QString part;
    bool started = false;
    // Position 0 opens a bracket that stays open while further types may follow. With 0 and 1
    // checked, the FUN branch adds its term and closes it; with 0 alone, or 0 and 3, the last
    // branch closes it. FUN alone brings its own brackets, and none of the three adds nothing.
    if (Checked(money, 0)) {
        part =
            lead +
            QStringLiteral(
                " ((PlayType='USD') or (PlayType='EUR') or (PlayType='BTC') or (PlayType='CRD')");
        started = true;
    }
    if (Checked(money, 3)) {
        if (started) {
            part += QStringLiteral(" or (PlayType='PTS')");
        } else {
            part = lead + QStringLiteral(" ((PlayType='PTS')");
            started = true;
        }
    }
    if (Checked(money, 1)) {
        part = started ? part + QStringLiteral(" or (PlayType='FUN'))")
                       : lead + QStringLiteral(" (PlayType='FUN')");
    } else if (started) {
        part += u')';
    }
    // The focused table stays focused when the filter still shows it, else the first row is;
    // with no row left the tabs no longer show a table's players.
    const QString before = lists::Current_Ring_Name(this);
    {
        // Filtering and refocusing can move the current row more than once. With the signals held
        // back, the handler runs once, by the direct call below, on the final row.
        const QSignalBlocker quiet(Window ? Window->ViewGames->selectionModel() : nullptr);
        ViewGamesRows->Set_Filter(clause + part);
        ViewGamesRows->Set_Filtered(true);
        if (!lists::Locate_Ring(this, before)) lists::Focus_Ring_Row(this, 0);
    }
    ViewGamesFocusedRecordChanged();
}

void Tlobby_form1::sbTypeGamesClickCheck() {
    Apply_TableFilter(Build_TableFilter());
}

// Each checked kind adds two codes: Freeroll alone gives TypeTournament='FS' OR
// TypeTournament='FM'. The match is on the trimmed item text, so renaming an item means changing
// this table too.
QString Tlobby_form1::Build_TournFilter() {
    static const QList<std::pair<QString, QStringList>> kinds = {
        {QStringLiteral("Freeroll"), {QStringLiteral("FS"), QStringLiteral("FM")}},
        {QStringLiteral("Regular"), {QStringLiteral("WS"), QStringLiteral("WM")}},
        {QStringLiteral("Satellite"), {QStringLiteral("SS"), QStringLiteral("SM")}},
        {QStringLiteral("Exclusive"), {QStringLiteral("ES"), QStringLiteral("EM")}},
        {QStringLiteral("GTD"), {QStringLiteral("DS"), QStringLiteral("DM")}}};
    QStringList codes;
    if (Window)
        for (int i = 0; i < Window->tournamentsType->count(); ++i) {
            const QListWidgetItem* item = Window->tournamentsType->item(i);
            if (item->checkState() != Qt::Checked) continue;
            for (const auto& [text, pair] : kinds)
                if (item->text().trimmed() == text) codes << pair;
        }
    // With nothing checked all ten codes are listed, so the result is never empty and still
    // restricts the list to these types.
    if (codes.isEmpty())
        codes = QStringList{"WS", "WM", "SS", "SM", "FS", "FM", "ES", "EM", "DS", "DM"};
    QStringList terms;
    for (const QString& c : codes) terms << QStringLiteral("TypeTournament='") + c + u'\'';
    return terms.join(QStringLiteral(" OR "));
}

QString Tlobby_form1::Build_SitGoFilter() {
    // All four codes are the starting point and stand when nothing is checked; checking Sit-Go
    // alone narrows them to GS and GM.
    QStringList codes = {"GS", "GM", "LS", "LM"};
    if (Window)
        for (int i = 0; i < Window->sitGoTypes->count(); ++i) {
            const QListWidgetItem* item = Window->sitGoTypes->item(i);
            if (item->checkState() != Qt::Checked) continue;
            if (item->text().trimmed() == u"Sit-Go") codes = QStringList{"GS", "GM"};
            if (item->text().trimmed() == u"The-Duel") codes = QStringList{"LS", "LM"};
        }
    QStringList terms;
    for (const QString& c : codes) terms << QStringLiteral("TypeTournament='") + c + u'\'';
    return terms.join(QStringLiteral(" OR "));
}

void Tlobby_form1::tournamentsTypeClickCheck() {
    bGTTourClick();
}

void Tlobby_form1::sitGoTypesClickCheck() {
    bGTSitGoClick();
}

void Tlobby_form1::ViewGamesCellClick() {
    Selected_Table = lists::Current_Ring_Name(this);
}

void Tlobby_form1::ViewTournamentsCellClick() {
    Selected_Tourn = lists::Current_Tourn_Id(this);
}

void Tlobby_form1::ViewGamesFocusedRecordChanged() {
    if (!isVisible() || Ring_Controls_Disabled) return;
    const QString name = lists::Current_Ring_Name(this);
    // A false answer ends the handler before anything is cleared or sent, so what the tabs show is
    // kept.
    if (!Session->Lists.Set_Info_Table(name)) return;
    Clear_PlayersGrid();
    // What the tabs showed belongs to the table focused before.
    Clear_WaitingGrid();
    if (Window) Window->Rules->Set_Has_Record(false);
    // An empty name, as after a filter that leaves no row, still clears the tabs above but asks
    // the server nothing.
    if (!name.trimmed().isEmpty()) lists::Send_Game(this, QStringLiteral("INFO poker ") + name);
}

// Takes the same path as a focus change in the view, with the same guards.
void Tlobby_form1::JvDataAfterScroll() {
    ViewGamesFocusedRecordChanged();
}

void Tlobby_form1::ViewTournamentsFocusedRecordChanged() {
    // While the list is being updated the current row may move without the user's doing, so such
    // changes neither touch the card's texts nor send a request.
    if (Tourn_List_Updating || !ViewTournamentsRows || ViewTournamentsRows->rowCount() == 0) return;
    QTableView* v = Grid(this, true);
    if (!v || !v->currentIndex().isValid()) return;
    const int source = ViewTournamentsRows->mapToSource(v->currentIndex()).row();
    if (source < 0) return;
    const TTourn_Row& row = JvTourData->Row(source);
    CardTournId = row.Id;
    CardTournName = row.NameOfTournament;
    CardTournDate = row.WaitingPlayers;
    if (Quiet_Tourn_Focus) return;
    // A request is sent only when the card holds no record or another tournament's. With 17 on the
    // card, focusing 42 sends TOURNINFO 42, while focusing 17 sends nothing and takes back the
    // asked mark.
    const TCard_Record* card = Window->TournamentInfo;
    if (!card->Has_Record()) {
        if (!CardTournId.isEmpty()) {
            Session->Lists.Set_Tourn_Info_Asked(true);
            lists::Send_Game(this, QStringLiteral("TOURNINFO ") + CardTournId);
        }
    } else if (card->Value(QStringLiteral("TournDataID")) != CardTournId) {
        Session->Lists.Set_Tourn_Info_Asked(true);
        if (!CardTournId.isEmpty())
            lists::Send_Game(this, QStringLiteral("TOURNINFO ") + CardTournId);
    } else {
        Session->Lists.Set_Tourn_Info_Asked(false);
    }
}

void Tlobby_form1::Clear_PlayersGrid() {
    if (Window) Window->Players->Clear();
}

void Tlobby_form1::Clear_WaitingGrid() {
    if (Window) Window->Wating->Clear();
}
