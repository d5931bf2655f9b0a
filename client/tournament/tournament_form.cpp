// The tournament window: the controls of its areas, shown from its TTournament_State, and
// the effects of its lines on the lobby and on its table windows.
#include "client/tournament/tournament_form.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "client/dialogs/loading_form.h"
#include "client/services/artwork.h"
#include "client/services/config.h"
#include "client/services/display_text.h"
#include "client/services/error_strip.h"
#include "client/services/image_cache.h"
#include "client/services/lang_texts.h"
#include "client/services/lobby_link.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/services/money.h"
#include "client/table/table_form.h"
#include "client/tournament/message_prize_form.h"
#include "client/tournament/tourn_lobby.h"
#include "common/format_text.h"
#include "platform/application.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/window_messages.h"
#include "platform/window_place.h"
#include "platform/window_show.h"

TfrmTournament* frmTournament = nullptr;

namespace {

// Posted to the lobby's window by Show_Lobby with both parameters zero; kWmCloseTournLobby below
// goes out from FormClose with the window's slot as its first parameter. The numbers are the whole
// contract with the lobby's window, so neither can change on this side alone.
constexpr int kWmShowLobby = 0x063C;
constexpr int kWmCloseTournLobby = 0x063F;

}  // namespace

// The rows of one grid of the state, two columns; the sort role is the column's value.
class TTourn_Grid_Model : public QAbstractTableModel {
public:
    // Keeps a reference to the window's state and copies no rows. The views therefore learn of a
    // change only through Reset, Inserted, Removed or Changed, one of which must follow every edit
    // of the rows.
    TTourn_Grid_Model(const TTournament_State& state, TGrid grid, QObject* parent)
        : QAbstractTableModel(parent), state_(state), grid_(grid) {}
    // Counts the live list of the state, so the number is already the new one while a change is
    // still being announced. A valid parent gives zero, because the rows of a table have no
    // children.
    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        switch (grid_) {
            case TGrid::Tables:
                return int(state_.Tables_Rows.size());
            case TGrid::Players:
                return int(state_.Players_Rows.size());
            case TGrid::Finish:
                return int(state_.Finish_Rows.size());
        }
        return 0;
    }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    // Two roles are answered: the display role gives the text a view paints, and the user role
    // gives the key the proxies sort by. The row check covers an index kept from before the state
    // lost rows, which gets an empty value instead of reading past the list.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role != Qt::DisplayRole && role != Qt::UserRole) return {};
        const size_t r = size_t(index.row());
        const bool sort = role == Qt::UserRole;
        switch (grid_) {
            case TGrid::Tables: {
                const TTables_Row& row = state_.Tables_Rows[r];
                const QString& text = index.column() == 0 ? row.Name : row.Players;
                // Tables in the order of their ids, which are numbers: "10" comes after "9".
                const QString& key = index.column() == 0 ? row.Id : row.Players;
                // A numeric key is returned as a number so that the proxy compares values and not
                // characters. A key that is no number falls through to the shown text, so an id of
                // that kind sorts by the table's name.
                if (sort)
                    if (const auto n = Tourn_Number(key.trimmed())) return QVariant(qlonglong(*n));
                return Displayable_Text(text);
            }
            case TGrid::Players: {
                const TPlayers_Row& row = state_.Players_Rows[r];
                if (index.column() == 0) return Displayable_Text(row.Name);
                // Chips, not money: "2915".
                if (sort) return QVariant(row.Chips);
                // Chips are held in hundredths: 291500 is shown as "2915" and 291550 as "2915.50".
                // The sort key above stays the raw integer, so the two forms of text never affect
                // the order.
                return row.Chips % 100 == 0 ? QString::number(row.Chips / 100)
                                            : QString::number(double(row.Chips) / 100, 'f', 2);
            }
            case TGrid::Finish: {
                const TFinish_Row& row = state_.Finish_Rows[r];
                if (index.column() == 0) return Displayable_Text(row.Name);
                // A player without a position shows an empty cell, and sorts with the largest int
                // so that the row stands after every placed player in ascending order.
                if (!row.Position) return sort ? QVariant(INT_MAX) : QVariant(QString());
                return *row.Position;
            }
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return section == 0 ? captions_[0] : captions_[1];
    }
    void Set_Captions(const QString& a, const QString& b) {
        captions_[0] = a;
        captions_[1] = b;
        emit headerDataChanged(Qt::Horizontal, 0, 1);
    }
    // The state has replaced its rows before this is called, so both halves run back to back. A
    // reset also empties the selection of the tables grid; After_Line selects the focused table
    // again by its id.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // The state has already changed: the rows after it were shifted by one.
    void Inserted(int row) {
        // The row is the index the new entry already has in the state's list. The proxy takes it
        // from there and puts it at its sorted place.
        beginInsertRows({}, row, row);
        endInsertRows();
    }
    void Removed(int row) {
        // The state holds one row less already; a view that asks in between sees the new rows.
        beginRemoveRows({}, row, row);
        endRemoveRows();
    }
    // Announces both columns, because either may hold the sort key. The proxy sorts dynamically,
    // so a row whose key has changed moves to its new place as well as being repainted.
    void Changed(int row) { emit dataChanged(index(row, 0), index(row, 1)); }

private:
    const TTournament_State& state_;
    TGrid grid_;
    QString captions_[2];
};

namespace {

// Built once and shared by all tournament windows. Its selectors match the class name and the
// object names given in Build_Controls, so renaming a control there silently drops its rule here.
const QString& Window_Style() {
    static const QString style = QStringLiteral(
        "TfrmTournament { background: #1f2529; } QLabel { color: #dfe6ea; font-size: 11px; }"
        "QLabel#lTournNameValue { color: white; font-weight: bold; font-size: 15px; }"
        "QWidget#spSkinPanel5, QWidget#Panel_buy, QWidget#spSkinPanelMsg { background: #2a3136;"
        " border: 1px solid #3b454c; }"
        "QWidget#Panel_Error_Buy { background: #4a1c1c; }"
        "QLabel#lbExclusReasonsText { color: #ff4040; } QLabel#lbInclusReasonsText { color: lime; }"
        "QLabel#Label_reg_left, QLabel#Label_tourn_Left { color: #ffd36a; }"
        "QTableView { background: #151a1d; color: #e8eef2; gridline-color: #2f383e;"
        " selection-background-color: #3d6b8f; font-size: 11px; }"
        "QHeaderView::section { background: #2f383e; color: #dfe6ea; border: 0; padding: 2px; }"
        "QPushButton { background: #3a5f7d; color: white; border: 1px solid #507a9b;"
        " border-radius: 3px; padding: 3px; font-size: 11px; }"
        "QPushButton:disabled { background: #333b41; color: #7b868d; border-color: #3f484e; }");
    return style;
}

// The buy-in panel's picture, its file found once per program folder rather than per window.
QString Join_Picture_Path() {
    // Keyed by the program folder: while the folder stays the same the path is resolved once, and
    // if the folder changes the new one gets an entry of its own.
    static QHash<QString, QString> paths;
    const QString folder = platform::ProgramFolder();
    auto at = paths.constFind(folder);
    if (at == paths.cend())
        at = paths.insert(folder, platform::ResolvePath(QStringLiteral("images\\ImgJoin.png")));
    return *at;
}

QLabel* Make_Label(QWidget* parent, const char* name, QRect geometry, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);  // server text is never read as markup
    l->setGeometry(geometry);
    return l;
}

// Buttons take the focus by the Tab key only, so a mouse click leaves the keyboard where it was,
// for instance on a grid's row.
QPushButton* Make_Button(QWidget* parent, const char* name, QRect geometry, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// The grid's order: kept by the proxy whether a view shows it or not.
QSortFilterProxyModel* Make_Proxy(QObject* parent, QAbstractItemModel* model, int sortColumn) {
    // The proxy sorts on the model's keys and not on its texts. The dynamic flag keeps the order
    // after later inserts and changes, but only once a column has been chosen, so the call to sort
    // is needed; without it the rows would stay in the state's order.
    auto* proxy = new QSortFilterProxyModel(parent);
    proxy->setSourceModel(model);
    proxy->setSortRole(Qt::UserRole);
    proxy->setDynamicSortFilter(true);
    proxy->sort(sortColumn, Qt::AscendingOrder);
    return proxy;
}

QTableView* Make_Grid(QWidget* parent, const char* name, QRect geometry,
                      QSortFilterProxyModel* proxy) {
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    // Setting the model also gives the view a selection model of its own, which Make_Grids
    // replaces for the tables grid.
    view->setModel(proxy);
    view->setGeometry(geometry);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A click on a header does not sort. The order belongs to the proxy alone, and switching
    // sorting on here would let the view's header impose its own column at once.
    view->setSortingEnabled(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

}  // namespace

// The order matters: Build_Controls makes the labels that Set_Captions and Sync write to, and Sync
// comes last to copy the first state into them. The grid views and the style sheet are left out
// here; setVisible adds them at the first show.
TfrmTournament::TfrmTournament(QWidget* parent) : QWidget(parent) {
    // Its own task-bar button: a window of its own, not a child of the lobby.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmTournament"));
    // Closing this window does not count towards Qt's quitting after the last window has closed,
    // so the program keeps running.
    setAttribute(Qt::WA_QuitOnClose, false);
    state_.Set_Listener(this);
    // No tournament page without its setting: no link from the bare domain.
    if (!Context().ClientUrls.PageShareTourneyLink.trimmed().isEmpty())
        state_.Share_Base = Context().ClientConfig.Domain_name + Context().ClientUrls.PageShareTourneyLink;
    Build_Controls();
    // FormCreate.
    Closed_From_Lobby = false;
    // The unstretched height, 300 as built. Show_Refusal works from this stored number, so a
    // second refusal does not stretch the panel again.
    Panel5_Height = spSkinPanel5->height();
    setWindowTitle(Text(QStringLiteral("StournamentName")));
    Set_Captions();
    Sync();
}

TfrmTournament::~TfrmTournament() {
    // A window freed during play gives back a minimised lobby; at the program's end the lobby
    // is going too and is left alone.
    TTourn_Lobby* lobby = Tourn_Lobby();
    // The lobby is tested before it is asked anything, and the two checks on the program's end
    // cover an exit that does not start with the lobby.
    if (!lobby || lobby->Lobby_Closing() || QCoreApplication::closingDown() ||
        platform::TerminateRequested())
        return;
    QWidget* w = lobby->Lobby_Widget();
    // Only the minimised bit is cleared, so a lobby that was maximised before comes back
    // maximised.
    if (w && w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

// Makes every control but the three grid views, at fixed places in a window of 800 by 600. The
// order of creation is also the order of stacking: among siblings a later one lies above an
// earlier one, which is how the buy-in panel covers the areas behind it.
void TfrmTournament::Build_Controls() {
    setFixedSize(800, 600);

    // Header.
    TournImage = Make_Label(this, "TournImage", {3, 3, 394, 157});
    TournImage->setScaledContents(true);
    lTournNameValue = Make_Label(this, "lTournNameValue", {405, 5, 390, 24});
    Label12 = Make_Label(this, "Label12", {405, 36, 80, 18});
    Label_Game = Make_Label(this, "Label_Game", {490, 36, 305, 18});
    Label_Game->setWordWrap(true);
    Label7 = Make_Label(this, "Label7", {405, 58, 80, 18});
    Label_Buyin = Make_Label(this, "Label_Buyin", {490, 58, 105, 18});
    Label6 = Make_Label(this, "Label6", {405, 80, 120, 18});
    spSkinStdLabelDescription = Make_Label(this, "spSkinStdLabelDescription", {405, 98, 390, 56});
    spSkinStdLabelDescription->setWordWrap(true);
    spSkinStdLabelDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    spSkinPanelFBLike = new TLike_Panel(this);
    // On the buy-in line: the description below may fill all its four lines.
    spSkinPanelFBLike->setGeometry(600, 56, 110, 24);
    spSkinPanelFBLike->hide();
    spSkinBtnShare = Make_Button(this, "spSkinBtnShare", {720, 57, 75, 22}, QStringLiteral("Share"));

    // Information panel: caption and value pairs.
    spSkinPanel5 = new QWidget(this);
    spSkinPanel5->setObjectName(QStringLiteral("spSkinPanel5"));
    spSkinPanel5->setGeometry(3, 165, 394, 300);
    spSkinPanel5->setAttribute(Qt::WA_StyledBackground);
    // Holds the address of the pointer to fill, so one loop can make the caption, store it in its
    // member and file the value label under its TLabel.
    struct Pair {
        QLabel** caption;
        const char* captionName;
        TLabel value;
    };
    // These two captions are caught in locals first. The state shows and hides the caption of the
    // players still playing, so that one goes into labels_ where Sync finds it; the other goes
    // into a member.
    QLabel* lbPlayingCaption = nullptr;
    QLabel* lbPlayerRegisteredCaption = nullptr;
    const Pair pairs[] = {
        {&lCurrBlind, "lCurrBlind", TLabel::lCurrBlindValue},
        {&lBreak, "lBreak", TLabel::lBreakValue},
        {&lbPlayerRegisteredCaption, "lbPlayerRegistered", TLabel::lbPlayerRegisteredValue},
        {&lbPlayingCaption, "lbPlaying", TLabel::lbPlayingValue},
        {&lbTablesOpened, "lbTablesOpened", TLabel::lbTablesOpenedValue},
        {&lbCurrentTime, "lbCurrentTime", TLabel::lbCurrentTimeValue},
        {&lbRegistrationStart, "lbRegistrationStart", TLabel::lbRegistrationStartValue},
        {&lbTournStart, "lbTournStart", TLabel::lbTournStartValue},
        {&lbNextBlind, "lbNextBlind", TLabel::lbNextBlindValue},
        {&lbNextBreak, "lbNextBreak", TLabel::lbNextBreakValue},
        {&lbPlayersRequired, "lbPlayersRequired", TLabel::lbPlayersRequiredValue},
        {&LbPot, "LbPot", TLabel::LbPotValue},
    };
    int y = 6;
    // Rows are 19 pixels apart from y = 6, so the twelve pairs end at 6 + 12 * 19 = 234 and the
    // three pot labels follow at 234, 253 and 272. A row added to the table moves everything below
    // it.
    for (const Pair& p : pairs) {
        *p.caption = Make_Label(spSkinPanel5, p.captionName, {6, y, 130, 18});
        labels_[size_t(p.value)] =
            Make_Label(spSkinPanel5, Label_Name(p.value), {146, y, 240, 18});
        y += 19;
    }
    lbPlayerRegistered = lbPlayerRegisteredCaption;
    labels_[size_t(TLabel::lbPlaying)] = lbPlayingCaption;
    lCurrBlindValue = labels_[size_t(TLabel::lCurrBlindValue)];
    for (TLabel pot : {TLabel::LbPot1, TLabel::LbPot2, TLabel::LbPot3}) {
        labels_[size_t(pot)] = Make_Label(spSkinPanel5, Label_Name(pot), {6, y, 240, 18});
        y += 19;
    }
    // Here y is 6 + 15 * 19 = 291, which puts the button at 251, beside the pot labels and right
    // of their 240 pixels.
    Button_More_Prizes = Make_Button(spSkinPanel5, "Button_More_Prizes", {270, y - 40, 110, 24},
                                     QStringLiteral("More Prizes"));
    // The countdowns stand right of their times.
    labels_[size_t(TLabel::Label_reg_left)] =
        Make_Label(spSkinPanel5, "Label_reg_left", {250, 6 + 6 * 19, 140, 18});
    // The factor is the row's place in the pairs above, counted from zero: six for the start of
    // registration and seven for the start of the tournament, so y is 120 and 139. Reordering the
    // pairs means changing these two factors as well.
    labels_[size_t(TLabel::Label_tourn_Left)] =
        Make_Label(spSkinPanel5, "Label_tourn_Left", {250, 6 + 7 * 19, 140, 18});

    // The grids.
    tables_model_ = new TTourn_Grid_Model(state_, TGrid::Tables, this);
    players_model_ = new TTourn_Grid_Model(state_, TGrid::Players, this);
    finish_model_ = new TTourn_Grid_Model(state_, TGrid::Finish, this);
    // Ascending in each case: tables by id, players by chips with the smallest stack first, and
    // finished players by position with the first place on top.
    proxies_[size_t(TGrid::Tables)] = Make_Proxy(this, tables_model_, 0);
    proxies_[size_t(TGrid::Players)] = Make_Proxy(this, players_model_, 1);
    proxies_[size_t(TGrid::Finish)] = Make_Proxy(this, finish_model_, 1);
    // The focused table is the current row of this selection, which the view takes over.
    // A removed current row gives way as in a single-selection view, which does it before the
    // selection's own choice: the row after it, else the one before, current and selected.
    QSortFilterProxyModel* tables = proxies_[size_t(TGrid::Tables)];
    // Connected before the selection model below is created. Qt calls slots in the order of their
    // connection, so this one moves the current row first and the selection's own handling then
    // finds nothing left to move. Creating the selection earlier would turn that round.
    connect(tables, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, tables](const QModelIndex& parent, int first, int last) {
                const QModelIndex current = tables_selection_->currentIndex();
                if (parent.isValid() || !current.isValid() || current.row() < first ||
                    current.row() > last || tables->rowCount() <= last - first + 1)
                    return;
                // The proxy still counts the rows about to go. With rows 0 to 4, removing row 2
                // picks row 3, and removing row 4 picks row 3 before it. When all rows go at once
                // the check above returns, as no neighbour is left to pick.
                const int row = last + 1 < tables->rowCount() ? last + 1 : first - 1;
                tables_selection_->setCurrentIndex(
                    tables->index(row, current.column()),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            });
    // Made here and not by a view, so a table can be focused while the window has never been
    // shown. Make_Grids hands this same object to the view later.
    tables_selection_ = new QItemSelectionModel(tables, this);
    connect(tables_selection_, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // No current row, as after the list was emptied, leaves the state's focus
                // untouched; only a real row changes it.
                if (!current.isValid()) return;
                // The selection counts rows in sorted order while the state counts them in its
                // own, so the index is mapped back through the proxy first.
                state_.Focus_Table(proxies_[size_t(TGrid::Tables)]->mapToSource(current).row());
            });

    // Requirement panel.
    spSkinPanelMsg = new QWidget(this);
    spSkinPanelMsg->setObjectName(QStringLiteral("spSkinPanelMsg"));
    spSkinPanelMsg->setAttribute(Qt::WA_StyledBackground);
    spSkinPanelMsg->setGeometry(3, 470, 394, 67);
    // Tag is 1 while the panel shows the list of requirements and 0 otherwise. Show_Refusal reads
    // it to decide whether the list stays.
    spSkinPanelMsg->setProperty("Tag", 0);
    lbTextoMensaje = Make_Label(spSkinPanelMsg, "lbTextoMensaje", {6, 22, 380, 20});
    lbTextoMensaje->setAlignment(Qt::AlignCenter);
    lbTextoMensaje->setWordWrap(true);
    lbExclusReasons = Make_Label(spSkinPanelMsg, "lbExclusReasons", {6, 24, 120, 18});
    lbExclusReasonsText = Make_Label(spSkinPanelMsg, "lbExclusReasonsText", {130, 24, 256, 18});
    lbExclusReasonsText->setWordWrap(true);
    lbInclusReasons = Make_Label(spSkinPanelMsg, "lbInclusReasons", {6, 44, 120, 18});
    lbInclusReasonsText = Make_Label(spSkinPanelMsg, "lbInclusReasonsText", {130, 44, 256, 18});
    lbInclusReasonsText->setWordWrap(true);
    spSkinPanelMsg->hide();

    // The buy-in error strip sits in the window, so a refusal is seen with the panel closed.
    Panel_Error_Buy = new QWidget(this);
    Panel_Error_Buy->setObjectName(QStringLiteral("Panel_Error_Buy"));
    Panel_Error_Buy->setAttribute(Qt::WA_StyledBackground);
    Panel_Error_Buy->setGeometry(3, 537, 794, 22);
    labels_[size_t(TLabel::Label_Error_buy)] =
        Make_Label(Panel_Error_Buy, "Label_Error_buy", {6, 2, 782, 18});
    Panel_Error_Buy->hide();

    // Buy-in panel.
    Panel_buy = new QWidget(this);
    Panel_buy->setObjectName(QStringLiteral("Panel_buy"));
    Panel_buy->setAttribute(Qt::WA_StyledBackground);
    Panel_buy->setGeometry(252, 76, 296, 300);
    struct Row {
        QLabel** caption;
        const char* captionName;
        QLabel** value;
        const char* valueName;
    };
    const Row rows[] = {
        {&lbPlayType, "lbPlayType", &Label_mode, "Label_mode"},
        {&lbGameType, "lbGameType", &Label_Game_name, "Label_Game_name"},
        {&lbPlayerBalance, "lbPlayerBalance", &Label_My_balance, "Label_My_balance"},
        {&lbTournBuyIn, "lbTournBuyIn", &Label_tourn_buy, "Label_tourn_buy"},
        {&lbTournFees, "lbTournFees", &Label_tourn_fee, "Label_tourn_fee"},
        {&lbTournPoints, "lbTournPoints", &Label_tourn_pts, "Label_tourn_pts"},
        {&lbTournTotal, "lbTournTotal", &Label_tourn_total, "Label_tourn_total"},
    };
    // The panel's picture over its rows.
    spSkinLinkImage2 = Make_Label(Panel_buy, "spSkinLinkImage2", {20, 6, 256, 40});
    spSkinLinkImage2->setPixmap(artwork::Picture_At_Ratio(Join_Picture_Path(), devicePixelRatioF()));
    y = 52;
    for (const Row& r : rows) {
        *r.caption = Make_Label(Panel_buy, r.captionName, {12, y, 130, 18});
        *r.value = Make_Label(Panel_buy, r.valueName, {150, y, 136, 18});
        // Rows step by 24 from y = 52. The fee and the points both land on 148, the total on 172,
        // and y ends at 196 for the deduction, with the prize box at 220. The test compares the
        // address of the member, not the label it points to.
        if (r.value != &Label_tourn_fee) y += 24;  // the fee stays hidden: no gap for it
    }
    lbTournFees->hide();
    Label_tourn_fee->hide();
    Label_deduction = Make_Label(Panel_buy, "Label_deduction", {150, y, 136, 18});
    Combo_prizes = new QComboBox(Panel_buy);
    Combo_prizes->setObjectName(QStringLiteral("Combo_prizes"));
    Combo_prizes->setGeometry(12, y + 24, 272, 24);
    Ok_button = Make_Button(Panel_buy, "Ok_button", {40, 260, 100, 28}, QStringLiteral("OK"));
    Cancel_Button =
        Make_Button(Panel_buy, "Cancel_Button", {156, 260, 100, 28}, QStringLiteral("Cancel"));
    Panel_buy->hide();

    // Tool bar.
    Membership_button =
        Make_Button(this, "Membership_button", {5, 565, 120, 28}, QStringLiteral("Get credits"));
    Lobby_Button = Make_Button(this, "Lobby_Button", {135, 565, 120, 28}, {});
    Register_Button = Make_Button(this, "Register_Button", {265, 565, 120, 28}, {});
    Support_button = Make_Button(this, "Support_button", {395, 565, 120, 28}, {});
    Join_Button = Make_Button(this, "Join_Button", {525, 565, 120, 28}, QStringLiteral("Watch Table"));
    Close_button = Make_Button(this, "Close_button", {675, 565, 120, 28}, {});
    // Lies exactly on Join_Button, so only one of the two can sensibly be visible at a time.
    Login_Button = Make_Button(this, "Login_Button", {525, 565, 120, 28}, QStringLiteral("Log In"));
    Login_Button->hide();
    connect(Membership_button, &QPushButton::clicked, this, &TfrmTournament::Membership_buttonClick);
    connect(Support_button, &QPushButton::clicked, this, &TfrmTournament::Membership_buttonClick);
    connect(spSkinBtnShare, &QPushButton::clicked, this, &TfrmTournament::spSkinBtnShareClick);
    // A label has no clicked signal, so the window watches the description's events through a
    // filter. The hand cursor tells the user it can be clicked.
    spSkinStdLabelDescription->installEventFilter(this);
    spSkinStdLabelDescription->setCursor(Qt::PointingHandCursor);

    connect(Close_button, &QPushButton::clicked, this, &TfrmTournament::Close_buttonClick);
    connect(Lobby_Button, &QPushButton::clicked, this, &TfrmTournament::Lobby_ButtonClick);
    connect(Register_Button, &QPushButton::clicked, this, &TfrmTournament::Register_ButtonClick);
    connect(Join_Button, &QPushButton::clicked, this, &TfrmTournament::Join_buttonClick);
    connect(Ok_button, &QPushButton::clicked, this, &TfrmTournament::Ok_buttonClick);
    Install_Label_Clicks();
    connect(Cancel_Button, &QPushButton::clicked, this, &TfrmTournament::Cancel_ButtonClick);
    connect(Button_More_Prizes, &QPushButton::clicked, this,
            &TfrmTournament::Button_More_PrizesClick);

    // Timers.
    Count_Down = new QTimer(this);
    Count_Down->setObjectName(QStringLiteral("Count_Down"));
    // Only configured here. Count_Down_Running starts and stops it, and a released window stops it
    // for good.
    Count_Down->setInterval(1000);
    connect(Count_Down, &QTimer::timeout, this, &TfrmTournament::Count_DownTimer);
    // Fires once per start. Its step changes the state just as a line from the server does, so it
    // ends in After_Line too, which shows the result and may give the window back.
    Timer_tourn_messages = new QTimer(this);
    Timer_tourn_messages->setObjectName(QStringLiteral("Timer_tourn_messages"));
    Timer_tourn_messages->setInterval(5000);
    Timer_tourn_messages->setSingleShot(true);
    connect(Timer_tourn_messages, &QTimer::timeout, this, [this] {
        state_.Timer_tourn_messagesTimer();
        After_Line();
    });
    // Repeats every five seconds until Close_Timer_Running(false) or the release stops it.
    TimerCloseTournament = new QTimer(this);
    TimerCloseTournament->setObjectName(QStringLiteral("TimerCloseTournament"));
    TimerCloseTournament->setInterval(5000);
    connect(TimerCloseTournament, &QTimer::timeout, this, [this] {
        state_.TimerCloseTournamentTimer();
        After_Line();
    });
}

// Fills the fixed texts from the language table and then sets the values beside their captions.
// The placing depends on the width of the translated texts, so the captions must be set before the
// loop below measures them.
void TfrmTournament::Set_Captions() {
    // The settings' error colour, on a strip it stands out from.
    Panel_Error_Buy->setStyleSheet(Error_Strip_Style(Context().Color_msg_error));
    labels_[size_t(TLabel::Label_Error_buy)]->setStyleSheet(Error_Label_Style(Context().Color_msg_error));
    const auto key = [this](QLabel* l, const char* k) { l->setText(Text(QLatin1String(k))); };
    key(lCurrBlind, "tour_lab_curr_blind");
    key(lBreak, "tour_lab_break");
    key(lbPlayerRegistered, "tour_lab_players_registered");
    key(labels_[size_t(TLabel::lbPlaying)], "tour_lab_players_playing2");
    key(lbTablesOpened, "tour_lab_tables_opened");
    key(lbCurrentTime, "tour_lab_curr_time");
    key(lbRegistrationStart, "tour_lab_registration_starts");
    key(lbTournStart, "tour_lab_tournament_starts");
    key(lbNextBlind, "tour_lab_next_blind");
    key(lbNextBreak, "tour_lab_next_break");
    key(lbPlayersRequired, "tour_lab_players_required");
    key(LbPot, "tour_lab_total_prize_pool");
    // Each value 10 pixels right of its caption.
    const QLabel* captions[] = {lCurrBlind,          lBreak,      lbPlayerRegistered,
                                labels_[size_t(TLabel::lbPlaying)], lbTablesOpened, lbCurrentTime,
                                lbRegistrationStart, lbTournStart, lbNextBlind,
                                lbNextBreak,         lbPlayersRequired, LbPot};
    // Pairs with the captions above by position, and the loop takes its length from this list. An
    // entry added to one must be added to the other at the same place.
    const TLabel values[] = {TLabel::lCurrBlindValue,   TLabel::lBreakValue,
                             TLabel::lbPlayerRegisteredValue, TLabel::lbPlayingValue,
                             TLabel::lbTablesOpenedValue, TLabel::lbCurrentTimeValue,
                             TLabel::lbRegistrationStartValue, TLabel::lbTournStartValue,
                             TLabel::lbNextBlindValue,  TLabel::lbNextBreakValue,
                             TLabel::lbPlayersRequiredValue, TLabel::LbPotValue};
    // The widths measured next depend on the font, and the style sheet sets the font size of
    // labels, so the style has to come first where it is due.
    Style_If_Polished();
    for (size_t i = 0; i < std::size(values); ++i) {
        const QLabel* c = captions[i];
        // A caption at x = 6 whose text is 100 pixels wide ends at 106: its value moves to 116 and
        // gets 246 - 106 = 140 pixels, ending at 256. A very long caption still leaves its value
        // 40 pixels.
        const int right = c->x() + c->fontMetrics().horizontalAdvance(c->text());
        QLabel* v = labels_[size_t(values[i])];
        v->move(right + 10, v->y());
        v->resize(std::max(40, 246 - right), v->height());
    }
    key(Label6, "tour_lab_description");
    key(Label12, "tour_lab_tour_game");
    key(Label7, "tour_lab_tour_buyin");
    Button_More_Prizes->setText(Text(QStringLiteral("tour_btn_more_prizes")));
    Membership_button->setText(Text(QStringLiteral("tour_getmembership")));
    Lobby_Button->setText(Text(QStringLiteral("tour_btn_lobby")));
    // The caption for this button and for Join_Button is only a start value: Sync writes both
    // again whenever the state's texts are dirty, from the register tag and from the state's join
    // caption.
    Register_Button->setText(Text(QStringLiteral("tour_btn_register")));
    Join_Button->setText(Text(QStringLiteral("tour_btn_join")));
    Support_button->setText(Text(QStringLiteral("tour_btn_support")));
    Close_button->setText(Text(QStringLiteral("tour_btn_close")));
    const auto colon = [this](QLabel* l, const char* k) {
        l->setText(Text(QLatin1String(k)) + u':');
    };
    colon(lbPlayType, "sPlayType");
    colon(lbGameType, "sGameType");
    colon(lbPlayerBalance, "sPlayerBalance");
    colon(lbTournBuyIn, "sTournamentBuyin");
    colon(lbTournFees, "sTournamentFees");
    colon(lbTournPoints, "sPoints");
    colon(lbTournTotal, "sTotal");
    colon(lbTextoMensaje, "sTournRequirements");
    colon(lbExclusReasons, "sExclusReasons");
    colon(lbInclusReasons, "sInclusReasons");
    tables_model_->Set_Captions(Text(QStringLiteral("tour_grid_tables_tables")),
                                Text(QStringLiteral("tour_grid_tables_players")));
    players_model_->Set_Captions(Text(QStringLiteral("tour_grid_players_players")),
                                 Text(QStringLiteral("tour_grid_players_stacks")));
    finish_model_->Set_Captions(Text(QStringLiteral("tour_grid_total_player")),
                                Text(QStringLiteral("tour_grid_total_placed")));
}

// ---- lines -------------------------------------------------------------------------------------

void TfrmTournament::Message_gr_Tournament(const QStringList& words) {
    ++Lines_Count;
    Last_Words = words;
    // Handling a line may end with this window destroyed. The guarded pointer turns null in that
    // case, and nothing of the object may be touched after the call.
    const QPointer<TfrmTournament> self(this);
    // The lobby names the window's slot; the state's lines and logs carry it.
    state_.Tourn_Index = Tourn_Index;
    // The state works on the line and calls back into this window for its effects, so methods such
    // as Show_Window, Open_Table or Row_Inserted run in the middle of this call, in the order the
    // state wants them.
    state_.Message_gr_Tournament(words);
    if (!self) return;
    if (state_.Last_Closing) Layout_Game_Line();
    After_Line();
}

// The common end of everything that changes the state: lines and the two timers. The release
// stands last because the lobby may free the window in it, so no step may be added after it and no
// caller may use the window afterwards.
void TfrmTournament::After_Line() {
    Sync();
    Follow_Focused_Table();
    Release_If_Done();
}

void TfrmTournament::Follow_Focused_Table() {
    // The players grid shows the focused table: its row is the one selected.
    int row = -1;
    // Looks for the focused table by id, since its row number changes as tables come and go. If
    // the id is not in the list, the selection stays as it is.
    for (int r = 0; r < int(state_.Tables_Rows.size()) && row < 0; ++r)
        if (state_.Tables_Rows[size_t(r)].Id == state_.Focused_Id) row = r;
    if (row < 0) return;
    const QModelIndex at =
        proxies_[size_t(TGrid::Tables)]->mapFromSource(tables_model_->index(row, 0));
    // As the view's own setCurrentIndex selects, with or without a view.
    if (at.isValid() && tables_selection_->currentIndex().row() != at.row())
        tables_selection_->setCurrentIndex(
            at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Called from After_Line and again after a close, because leaving and closing can happen in either
// order. Whichever comes second finds all conditions met and releases the window.
void TfrmTournament::Release_If_Done() {
    // Left and closed, whichever road closed it: the slot goes back. A player still registered
    // (blinded off) keeps the window, whose lines still come.
    if (released_ || !closed_ || !state_.Has_Left || (state_.Registered && !state_.Auto_Closed))
        return;
    // Set before the lobby is told, so that a call coming back during the release returns at the
    // first check and the slot is given back once.
    released_ = true;
    Count_Down->stop();
    TimerCloseTournament->stop();
    if (TTourn_Lobby* lobby = Tourn_Lobby()) lobby->Tournament_Released(this);
}

// Copies the state into the controls, one way only. Apart from the title, nothing is copied unless
// Texts_Dirty is set, so code that changes the state directly must set that flag before calling
// this, as Set_Blinds does.
void TfrmTournament::Sync() {
    if (windowTitle() != state_.Caption && !state_.Caption.isEmpty())
        setWindowTitle(state_.Caption);
    if (!state_.Texts_Dirty) return;
    state_.Texts_Dirty = false;
    for (size_t i = 0; i < size_t(TLabel::Count); ++i) {
        QLabel* l = labels_[i];
        // Not every TLabel has a control in this array: the tournament's name, its game and its
        // buy-in are members and are written by name after the loop.
        if (!l) continue;
        const TShown& s = state_.Labels[i];
        const TLabel which = TLabel(i);
        // Captions of the information panel are set by Set_Captions; only their visibility
        // comes from the lines.
        if (which != TLabel::lbPlaying && which != TLabel::spSkinStdLabelDescription &&
            l->text() != s.Text)
            l->setText(s.Text);
        // Asks whether the label would be visible if its parent were. Plain isVisible is false for
        // every control of a hidden window, so it would not show what was last asked of the label.
        if (l->isVisibleTo(l->parentWidget()) != s.Visible) l->setVisible(s.Visible);
    }
    auto text = [this](TLabel l, QLabel* w) {
        if (w && w->text() != state_.Label(l).Text) w->setText(state_.Label(l).Text);
    };
    text(TLabel::lTournNameValue, lTournNameValue);
    text(TLabel::Label_Game, Label_Game);
    text(TLabel::Label_Buyin, Label_Buyin);
    // The description's lines end with a carriage return; a label breaks at line feeds.
    const QString description =
        QString(state_.Label(TLabel::spSkinStdLabelDescription).Text).replace(u'\r', u'\n').trimmed();
    if (spSkinStdLabelDescription->text() != description) spSkinStdLabelDescription->setText(description);
    Register_Button->setVisible(state_.Register_Visible);
    Register_Button->setEnabled(state_.Register_Enabled);
    Register_Button->setProperty("Tag", state_.Register_Tag);
    // The same button registers and unregisters: tag 1 turns its caption to unregistering, any
    // other value to registering.
    Register_Button->setText(Text(state_.Register_Tag == 1 ? QStringLiteral("tour_btn_unregister")
                                                           : QStringLiteral("tour_btn_register")));
    Join_Button->setVisible(state_.Join_Visible);
    Join_Button->setText(state_.Join_Caption.isEmpty() ? Text(QStringLiteral("tour_btn_join"))
                                                       : state_.Join_Caption);
    Button_More_Prizes->setVisible(state_.More_Prizes_Visible);
    spSkinBtnShare->setVisible(!state_.Share_Url.isEmpty());
    Panel_Error_Buy->setVisible(state_.Error_Panel_Visible);
    if (QLabel* e = labels_[size_t(TLabel::Label_Error_buy)])
        e->setCursor(state_.Error_Hand_Cursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The buy-in panel is only ever hidden here. When the state wants it gone the panel follows,
    // but setting Buy_Panel_Visible does not open it through this method.
    if (!state_.Buy_Panel_Visible && Panel_buy->isVisible()) Panel_buy->hide();
    Ok_Reply_Check();
    // A request that is used up: the flag is cleared as it is carried out. Requirements_Shown
    // below is left set, so each dirty pass fills the list again, and with both flags set the
    // panel ends up shown.
    if (state_.Requirements_Hidden) {
        state_.Requirements_Hidden = false;
        spSkinPanelMsg->hide();
    }
    if (state_.Requirements_Shown) {
        Show_Requirements(true);
        lbExclusReasonsText->setText(state_.Exclus_Text);
        lbInclusReasonsText->setText(state_.Inclus_Text);
        lbExclusReasons->setVisible(!state_.Exclus_Text.isEmpty());
        lbExclusReasonsText->setVisible(!state_.Exclus_Text.isEmpty());
        lbInclusReasons->setVisible(!state_.Inclus_Text.isEmpty());
        lbInclusReasonsText->setVisible(!state_.Inclus_Text.isEmpty());
        // The heading moves up to y = 3 to clear the two reason rows at 24 and 44.
        // Show_Requirements(false) brings it back down to 22 for a single message.
        lbTextoMensaje->setGeometry(6, 3, 380, 20);
        lbTextoMensaje->setText(Text(QStringLiteral("sTournRequirements")) + u':');
        lbExclusReasonsText->setToolTip(
            state_.Membership_Hint ? Text(QStringLiteral("SUpgradeMembershipHint")) : QString());
        lbExclusReasonsText->setCursor(state_.Membership_Hint ? Qt::PointingHandCursor
                                                              : Qt::ArrowCursor);
        spSkinPanelMsg->setProperty("Tag", 1);
        spSkinPanelMsg->show();
    }
}

// Moves the header's lower rows to suit one or two lines of game text. It works from the text now
// in the label and returns at once when that text was already laid out.
void TfrmTournament::Layout_Game_Line() {
    // The game line takes two lines when its text is wider than the label.
    if (laid_out_game_ == Label_Game->text()) return;
    laid_out_game_ = Label_Game->text();
    Style_If_Polished();
    const int h = Label12->height();
    const bool wide =
        Label_Game->fontMetrics().horizontalAdvance(Label_Game->text()) > Label_Game->width();
    // With rows 18 high from y = 36, a text wider than the label makes it 36 high and puts the
    // buy-in line at 77; a text that fits puts it at 59.
    Label_Game->setGeometry(Label_Game->x(), Label12->y(), Label_Game->width(), wide ? 2 * h : h);
    Label7->move(Label7->x(), Label_Game->y() + Label_Game->height() + 5);
    Label_Buyin->move(Label_Buyin->x(), Label7->y());
    spSkinPanelFBLike->move(spSkinPanelFBLike->x(), Label7->y() - 2);
    spSkinBtnShare->move(spSkinBtnShare->x(), Label7->y() - 1);
    // The description follows the buy-in line down and keeps to the header's bottom.
    const int bottom = spSkinStdLabelDescription->geometry().bottom();
    Label6->move(Label6->x(), Label7->y() + 22);
    // The bottom edge was taken before anything moved, so the description gives up the height the
    // game line gains. For two lines it starts at 117 and keeps 153 - 117 + 1 = 37 pixels; for one
    // line it starts at 99 and keeps 55.
    const int top = Label6->y() + Label6->height();
    spSkinStdLabelDescription->setGeometry(spSkinStdLabelDescription->x(), top,
                                           spSkinStdLabelDescription->width(), bottom - top + 1);
}

// Passing false turns the panel back to its single-message form and hides all five labels, the
// heading too, so the caller must show the heading again. Passing true only makes the labels
// visible; Sync fills and places them.
void TfrmTournament::Show_Requirements(bool show) {
    if (!show) {
        spSkinPanelMsg->resize(spSkinPanelMsg->width(), 67);
        spSkinPanelMsg->setProperty("Tag", 0);
        lbTextoMensaje->move(lbTextoMensaje->x(), 22);
    }
    for (QLabel* l : {lbExclusReasons, lbInclusReasons, lbExclusReasonsText, lbInclusReasonsText,
                      lbTextoMensaje})
        l->setVisible(show);
}

// Goes through the state and not straight to the button, as the next Sync would otherwise switch
// the button on again from the old value.
void TfrmTournament::Refuse_Register() {
    state_.Register_Enabled = false;
    state_.Texts_Dirty = true;
    Sync();
}

QString TfrmTournament::Link_Next_Blind() const {
    const QLabel* next = labels_[size_t(TLabel::lbNextBlindValue)];
    return next ? next->text() : QString();
}

void TfrmTournament::Show_Refusal(const QString& code, const QString& text) {
    // An E7028 that arrives while the requirements are listed leaves the list in place and does
    // not write its own text. In all other cases the list gives way to the text of the refusal.
    const bool keep = code == u"E7028" && spSkinPanelMsg->property("Tag").toInt() == 1;
    if (!keep) Show_Requirements(false);
    if (code != u"E7029") spSkinPanelMsg->setProperty("Tag", 0);
    // Stretches from the stored height: 300 + 67 = 367, so the panel's background runs on behind
    // the message panel, which was made later and lies above it.
    spSkinPanel5->setFixedHeight(Panel5_Height + spSkinPanelMsg->height());
    spSkinPanelMsg->show();
    if (!keep) {
        lbTextoMensaje->setText(text);
        lbTextoMensaje->show();
    }
    Panel_buy->hide();
    Refuse_Register();
    raise();
}

// Writes the label and the state alike. Sync copies the state's text over the label, so a name set
// in the label alone would be lost at the next dirty pass.
void TfrmTournament::Set_Name(const QString& raw) {
    const QString name = Displayable_Text(raw);
    lTournNameValue->setText(name);
    state_.Labels[size_t(TLabel::lTournNameValue)].Text = name;
}

// The two amounts are kept separately for the state and joined for the label, so "10" and "20" are
// shown as "10/20".
void TfrmTournament::Set_Blinds(const QString& small, const QString& big) {
    state_.Blind_Small = small;
    state_.Blind_Big = big;
    state_.Labels[size_t(TLabel::lCurrBlindValue)].Text = small + u'/' + big;
    state_.Texts_Dirty = true;
    Sync();
}

void TfrmTournament::Link_Blinds(const QString& small, const QString& big,
                                 const QString& nextBlind) {
    Set_Blinds(small, big);
    // A null string means the next blind is not known and the label keeps its text; an empty
    // string that is not null clears it. Testing for emptiness here would lose that difference.
    if (!nextBlind.isNull()) {
        state_.Labels[size_t(TLabel::lbNextBlindValue)].Text = nextBlind;
        state_.Texts_Dirty = true;
        Sync();
    }
}

void TfrmTournament::Set_Picture(const QString& file) {
    // A line that names the same file again does not ask for the picture a second time, and an
    // empty name keeps the picture already shown.
    if (file.isEmpty() || file == Picture_File) return;
    Picture_File = file;
    // The cache loads it without waiting; the label shows it once stored.
    Image_Cache().Download_Image(TournImage, QStringLiteral("/images/tournaments/"), file,
                                 QStringLiteral("tempAvatarImages"));
}

// ---- life cycle --------------------------------------------------------------------------------

void TfrmTournament::FormShow() {
    // The steps of every show, run by showEvent or ahead of it by Show_Window. They put the panels
    // back in their places, place the window and let the state prepare itself.
    Panel_buy->move(252, 76);
    Closed_From_Lobby = false;
    // An open window must not be released, and Release_If_Done reads this flag, so it is cleared
    // before the other steps.
    closed_ = false;
    // Below the information rows, none of which it covers.
    spSkinPanelMsg->move(3, 470);
    if (state_.Registration_Not_Open()) state_.Register_Visible = false;
    if (Form_Loading && Form_Loading->isVisible()) Form_Loading->close();
    TTourn_Lobby* lobby = Tourn_Lobby();
    if (lobby && lobby->Lobby_Widget()) {
        // Frame against frame, on the lobby's screen; a window never placed takes the lobby's
        // left.
        QWidget* lobbyWindow = lobby->Lobby_Widget();
        const QRect frame = lobbyWindow->frameGeometry();
        const QRect area = platform::Screen_Area(lobbyWindow);
        // Stands 25 pixels above the lobby's top, or 25 below it where that would leave the
        // screen. With the screen starting at 0, a lobby at 100 gives 75, while one at 10 would
        // give -15 and so gives 35.
        const int top = frame.top() - 25 < area.top() ? frame.top() + 25 : frame.top() - 25;
        // Only the first show takes the lobby's left edge. Later shows keep the side to side place
        // the user has given the window, though the top follows the lobby each time.
        const int left = placed_ ? frameGeometry().left() : frame.left();
        placed_ = true;
        platform::Place_Window(this, QPoint(left, top), lobbyWindow);
    }
    if (Context().Free_Version) {
        Membership_button->hide();
    } else {
        Membership_button->setText(Text(lobby && lobby->Is_Member()
                                            ? QStringLiteral("tour_membership")
                                            : QStringLiteral("tour_getmembership")));
    }
    Combo_prizes->clear();
    Combo_prizes->addItem(QStringLiteral("None"));
    state_.Form_Show();
    // Each show starts with the buy-in panel closed. Whatever wants it open has to ask after these
    // steps, which is why Show_Window runs them at once and not when the window appears.
    Panel_buy->hide();
    // The like query, built afresh from this tournament's own values, each one encoded.
    const auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    const QString picture =
        Picture_File.isEmpty()
            ? QString()
            : TImage_Cache::Url_Of(QStringLiteral("/images/tournaments/"), Picture_File);
    // Each value is encoded on its own before joining: a name such as "A&B" becomes "A%26B", where
    // a bare ampersand would start another parameter. The name and description are read from the
    // labels, so they go out as they are shown.
    Like_Query = QStringLiteral("ogUrl=") + enc(state_.Share_Url) + QStringLiteral("&ogTitle=") +
                 enc(lTournNameValue->text()) + QStringLiteral("&ogDescription=") +
                 enc(spSkinStdLabelDescription->text()) + QStringLiteral("&ogImg=") + enc(picture);
    if (lobby) lobby->Show_FBLike(this, Like_Query);
    Sync();
}

// Style and grids come just before the first real show, in that order, so the grids are made under
// the style sheet. Both calls do nothing from the second time on, and hiding the window skips
// them.
void TfrmTournament::setVisible(bool visible) {
    if (visible) {
        Apply_Style();
        Make_Grids();
    }
    QWidget::setVisible(visible);
}

void TfrmTournament::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. The show steps are left out then, as they would move the window and close the
    // buy-in panel.
    if (e->spontaneous()) return;
    // A show asked for by a line ran its steps then.
    if (std::exchange(formShown_, false)) return;
    FormShow();
}

// Tells the lobby which slot was closed. The message is posted and not sent, so the lobby acts on
// it after the close has finished. A window the lobby no longer holds has slot -1 and posts
// nothing.
void TfrmTournament::FormClose() {
    // Only hidden; the lobby marks it so it shows no more boxes.
    TTourn_Lobby* lobby = Tourn_Lobby();
    const int slot = lobby ? lobby->Tournament_Slot_Of(this) : -1;
    if (slot >= 0 && lobby->Lobby_Widget())
        platform::PostMessage(lobby->Lobby_Widget(), kWmCloseTournLobby, quintptr(slot), 0);
}

void TfrmTournament::closeEvent(QCloseEvent* e) {
    // Closed before it was mapped: it never shows; a later show runs its steps again.
    if (platform::Cancel_Show(this)) formShown_ = false;
    FormClose();
    e->accept();
    // One of the conditions of Release_If_Done. The call below is tied to this object, so it is
    // dropped if the window is destroyed before it comes due.
    closed_ = true;
    // After this event: the release may free the window.
    QTimer::singleShot(0, this, [this] { Release_If_Done(); });
}

void TfrmTournament::Refresh_Join_Button(bool outCase) {
    state_.Is_Out = state_.FinIfOut();
    state_.Refresh_Join_Button(outCase);
    Sync();
}

// ---- tool bar and panels ---------------------------------------------------------------------

void TfrmTournament::Close_buttonClick() {
    // The close runs its event before it returns, so the lobby's message about the closed slot is
    // posted ahead of the one asking it to show itself.
    close();
    Show_Lobby();
}

void TfrmTournament::Lobby_ButtonClick() {
    Show_Lobby();
    if (TTourn_Lobby* lobby = Tourn_Lobby(); lobby && lobby->Lobby_Widget())
        lobby->Lobby_Widget()->activateWindow();
}

// One popup serves all tournament windows. It is made at the first use and kept, and each call
// fills it from this window's state.
void TfrmTournament::Button_More_PrizesClick() {
    if (!Message_Prize_form) Message_Prize_form = new TMessage_Prize_form;
    Message_Prize_form->Display_Prizes(state_.Prize_Popup_Parts(), state_.Prize_Popup_Text(), this);
}

void TfrmTournament::Count_DownTimer() {
    // The state gets the time already formatted to the user's system settings, and the second call
    // shows what the tick has changed.
    state_.Count_Down_Tick(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
    Sync();
}

// ---- effects: the lobby and the window -------------------------------------------------------

void TfrmTournament::Send(const QString& line) {
    TLobbyLink* link = Lobby_Link();
    // Without a connection the line is dropped and only noted in the log. It is not kept for
    // later, so a caller that depends on it must ask Connected first.
    if (!link || link->Link_Connection_Lost()) {
        Log_Note(QStringLiteral("tournament ") + Tourn_Index +
                 QStringLiteral(": not sent, no connection: ") + line);
        return;
    }
    link->Sending_socket(line);
}

bool TfrmTournament::Connected() {
    TLobbyLink* link = Lobby_Link();
    return link && !link->Link_Connection_Lost();
}

void TfrmTournament::Box(const QString& kind, const QString& text, const QString&) {
    // The program's message box, which waits for nothing: a line handler never blocks.
    Display_message_Tournament(kind, text, this);
}

QString TfrmTournament::Text(const QString& key) {
    return Lang_Text(key);
}
QString TfrmTournament::Lang_Code() {
    return Context().Lang;
}
QString TfrmTournament::Screen_Name() {
    TTourn_Lobby* lobby = Tourn_Lobby();
    return lobby ? lobby->Screen_Name() : QString();
}
// An unknown currency code gives no value at all, so a caller can tell it from a currency that has
// a sign.
std::optional<QChar> TfrmTournament::Money_Sign(const QString& code) {
    if (const TMoney* m = Money_Of(code)) return m->sign;
    return std::nullopt;
}
qint64 TfrmTournament::TimeZone_Bias() {
    TTourn_Lobby* lobby = Tourn_Lobby();
    return lobby ? lobby->Time_Bias() : 0;
}
QString TfrmTournament::Designation() {
    return Context().ClientConfig.Designation;
}
void TfrmTournament::Log(const QString& text) {
    Log_Note(text);
}

// Safe to call from several lines of one turn: a window that is shown, or about to be, is left
// alone, so its show steps do not run twice.
void TfrmTournament::Show_Window() {
    // A finished tournament's window that closed itself stays closed.
    if (platform::Shown_Or_Soon(this) || state_.Auto_Closed) return;
    // The show steps run now, in the lines' order (a later line may show the buy panel); the
    // window is mapped at the end of the turn, so one closed within it is never mapped.
    FormShow();
    // Tells showEvent that the steps have run already. The flag is used up there, or cleared by
    // closeEvent if the window is closed before it was mapped.
    formShown_ = true;
    platform::Show_Soon(this, true);
}

void TfrmTournament::Close_Window() {
    close();
}

void TfrmTournament::Show_Lobby() {
    if (TTourn_Lobby* lobby = Tourn_Lobby(); lobby && lobby->Lobby_Widget())
        platform::PostMessage(lobby->Lobby_Widget(), kWmShowLobby, 0, 0);
}

void TfrmTournament::Close_Loading() {
    if (Form_Loading && Form_Loading->isVisible()) Form_Loading->close();
}

void TfrmTournament::Add_MyTournament(const QString& id) {
    if (TTourn_Lobby* lobby = Tourn_Lobby()) lobby->Add_My_Tournament(id);
}
void TfrmTournament::Remove_MyTournament(const QString& id) {
    if (TTourn_Lobby* lobby = Tourn_Lobby()) lobby->Remove_My_Tournament(id);
}
void TfrmTournament::Set_Rejoin_On_Leave() {
    if (TTourn_Lobby* lobby = Tourn_Lobby()) lobby->Set_Rejoin_On_Leave();
}

// ---- effects: the table windows ----------------------------------------------------------------

TfrmTable* TfrmTournament::Ours(int slot) {
    // A table counts as ours only if its tournament index and its pointer back to this window both
    // match; an index alone could belong to an earlier holder of the slot. The effects that go
    // through here do nothing for a foreign or empty slot.
    TTourn_Lobby* lobby = Tourn_Lobby();
    TfrmTable* t = lobby ? lobby->Table_At(slot) : nullptr;
    return t && t->Game().Tourn_Index == Tourn_Index.toInt() && t->Tournament == this ? t : nullptr;
}

int TfrmTournament::Tables_Count() {
    TTourn_Lobby* lobby = Tourn_Lobby();
    return lobby ? lobby->Tables_Count() : 0;
}
int TfrmTournament::Max_Tables() {
    return Context().Max_Tables;
}
int TfrmTournament::Table_Slot_Of(const QString& serverName) {
    TTourn_Lobby* lobby = Tourn_Lobby();
    return lobby && !serverName.isEmpty() ? lobby->Table_Slot_Of(serverName) : -1;
}
bool TfrmTournament::Table_Is_Ours(int slot) {
    return Ours(slot) != nullptr;
}
bool TfrmTournament::Table_Exists(int slot) {
    TTourn_Lobby* lobby = Tourn_Lobby();
    return lobby && lobby->Table_At(slot);
}
int TfrmTournament::Table_My_Seat(int slot) {
    TfrmTable* t = Ours(slot);
    return t ? t->Game().My_Seat : 12;
}

// Returns the new table's slot, or -1 without a lobby or a table. The slot is read from the table
// itself, which holds it as text, and a setup without a name falls back on the state's table name.
int TfrmTournament::Open_Table(const TTourn_Table_Setup& setup) {
    TTourn_Lobby* lobby = Tourn_Lobby();
    if (!lobby) return -1;
    TfrmTable* t = lobby->Create_Table(setup.Table_Name.value_or(state_.Table_Name));
    if (!t) return -1;
    const int slot = t->Game().Table_Index.toInt();
    // Bound first: Setup_Table writes only this tournament's tables.
    t->Game().Tourn_Index = Tourn_Index.toInt();
    t->Tournament = this;
    Setup_Table(slot, setup);
    return slot;
}

// Every field of the setup is optional, and one that is not set leaves the table as it is. The
// slot is looked up without the test in Ours, because a table may become ours only through the
// binding done here.
void TfrmTournament::Setup_Table(int slot, const TTourn_Table_Setup& s) {
    TTourn_Lobby* lobby = Tourn_Lobby();
    TfrmTable* t = lobby ? lobby->Table_At(slot) : nullptr;
    if (!t) return;
    if (s.Bind) {
        t->Game().Tourn_Index = Tourn_Index.toInt();
        t->Game().Tourn_Id = state_.Tourn_Id;
        t->Game().Tourn_Type = state_.Tourn_Type;
        t->Game().Currency = state_.Currency;
        t->Tournament = this;
        // A table bound after its show still offers the way back to its tournament.
        t->spSkinSpeedButton3->show();
    }
    if (s.Table_Name) t->Game().Table_Name = *s.Table_Name;
    if (s.My_Seat) t->Game().My_Seat = *s.My_Seat;
    if (s.Tourn_Assigned) t->Tourn_Assigned = *s.Tourn_Assigned;
    if (s.State_Initial) t->Game().State_Initial = *s.State_Initial;
    if (s.State_Cards_On) t->Game().State_Cards_On = *s.State_Cards_On;
    if (s.Shown_Once) t->Game().Shown_Once = *s.Shown_Once;
    if (s.Room_Known) t->Game().Room_Known = *s.Room_Known;
    if (s.Tourn_Registered) t->Game().Tourn_Registered = *s.Tourn_Registered;
    if (s.Table_Mode) t->Game().Table_Mode = *s.Table_Mode;
    // Acts only when the field is set and true. A false value does not bring the buttons back. The
    // seats are all marked first and the buttons then follow in one pass.
    if (s.Hide_Join_Buttons && *s.Hide_Join_Buttons) {
        for (int i = t->First_Seat; i <= t->Last_Seat && i < kSeats; ++i)
            t->Game().Player(i).Join_Visible = false;
        t->Sync_Join_Buttons();
    }
    if (s.AutoFold_Visible && t->chkAutoFold) t->chkAutoFold->setVisible(*s.AutoFold_Visible);
    if (s.Waiting_List_Hidden && *s.Waiting_List_Hidden) t->Waiting_List_button->hide();
    // An empty text that is set hides the label and stops its timer; a text starts the timer
    // again. The table's game data gets the same text and visibility as the label, so the two
    // agree.
    if (s.Round_Text) {
        t->Game().Label_round_Text = Displayable_Text(*s.Round_Text);
        t->Game().Label_round_Visible = !s.Round_Text->isEmpty();
        if (t->Label_round) {
            t->Label_round->setText(t->Game().Label_round_Text);
            t->Label_round->setVisible(!s.Round_Text->isEmpty());
        }
        if (t->TimerLefTime) {
            if (s.Round_Text->isEmpty())
                t->TimerLefTime->stop();
            else
                t->TimerLefTime->start();
        }
    }
}

void TfrmTournament::Bring_Table(int slot) {
    if (TfrmTable* t = Ours(slot)) {
        t->show();
        t->raise();
    }
}
void TfrmTournament::Close_Table(int slot) {
    if (TfrmTable* t = Ours(slot)) t->close();
}
void TfrmTournament::Table_Buy_Error(int slot, const QString& text) {
    if (TfrmTable* t = Ours(slot)) {
        t->Buy_Error(text);
        // Answered: its OK may be pressed again.
        t->Ok_button->setEnabled(true);
    }
}
void TfrmTournament::Hide_Table_Buy(int slot) {
    if (TfrmTable* t = Ours(slot)) {
        t->Panel_buy->hide();
        t->update();
    }
}
void TfrmTournament::Table_Bar(int slot, const QString& kind, const QString& text,
                               bool closeHidden, int value) {
    if (TfrmTable* t = Ours(slot)) t->Display_MsgTable(kind, text, closeHidden, value);
}
void TfrmTournament::Hide_Table_Bar(int slot) {
    if (TfrmTable* t = Ours(slot)) t->Hide_MsgTable();
}
void TfrmTournament::Table_Dealer_Chat(int slot, const QString& name, const QString& text) {
    TTourn_Lobby* lobby = Tourn_Lobby();
    // Looks at the slot directly and not through Ours, so the dealer's words also reach a table
    // that is not bound to this tournament.
    if (TfrmTable* t = lobby ? lobby->Table_At(slot) : nullptr)
        t->Dealer_Chat_Message(name, QString(), text);
}
void TfrmTournament::Clear_Table_Seats(int slot) {
    TTourn_Lobby* lobby = Tourn_Lobby();
    TfrmTable* t = lobby ? lobby->Table_At(slot) : nullptr;
    if (!t) return;
    // Empties the seats in use and hides their join buttons in the data first; the buttons, the
    // chips and the board follow, and one repaint at the end shows it all.
    for (int i = t->First_Seat; i <= t->Last_Seat && i < kSeats; ++i) {
        t->Game().Player(i).Clear_Seat(i, false);
        t->Game().Player(i).Join_Visible = false;
    }
    t->Sync_Join_Buttons();
    t->Game().ini_chip_array();
    // The closed table's board goes with its seats.
    for (TCard& card : t->Game().Player(kBoardSeat).Cards) card.Hide();
    t->update();
}
void TfrmTournament::Hide_Tournament_Panel(int slot) {
    if (TfrmTable* t = Ours(slot)) t->Panel_tournament->hide();
}
void TfrmTournament::Front_Tournament_Panel(int slot) {
    TTourn_Lobby* lobby = Tourn_Lobby();
    if (TfrmTable* t = lobby ? lobby->Table_At(slot) : nullptr) t->Panel_tournament->raise();
}
bool TfrmTournament::Tournament_Panel_Visible(int slot) {
    TfrmTable* t = Ours(slot);
    return t && t->Panel_tournament->isVisible();
}
void TfrmTournament::Hide_PrePlay(int slot) {
    if (TfrmTable* t = Ours(slot)) t->Hide_PrePlayButtons();
}
bool TfrmTournament::Result_Shown(int slot) {
    TfrmTable* t = Ours(slot);
    return t && t->Tourn_Result_Shown;
}
void TfrmTournament::Set_Result_Shown(int slot, bool shown) {
    if (TfrmTable* t = Ours(slot)) t->Tourn_Result_Shown = shown;
}
void TfrmTournament::Set_Table_Closing(int slot) {
    if (TfrmTable* t = Ours(slot)) t->Closing = true;
}
QList<int> TfrmTournament::Our_Tables() {
    QList<int> ours;
    TTourn_Lobby* lobby = Tourn_Lobby();
    if (!lobby) return ours;
    // Slots may have gaps, so the loop counts the tables it has met and stops when it has seen
    // them all. With tables in slots 0 and 3 it ends after slot 3. The bound of 1000 ends it even
    // if the lobby's count is higher than the slots can fill.
    for (int s = 0, n = 0; n < lobby->Tables_Count() && s < 1000; ++s) {
        TfrmTable* t = lobby->Table_At(s);
        if (!t) continue;
        ++n;
        if (Ours(s)) ours << s;
    }
    return ours;
}
bool TfrmTournament::Dealer_Text_Hidden() {
    TLobbyLink* link = Lobby_Link();
    // Reads the third option, so the list must hold at least three entries. Anything but "of"
    // there hides the dealer's text, and without a link the text is not hidden.
    return link && link->Link_Options().at(2) != u"of";
}
bool TfrmTournament::Free_Version() {
    return Context().Free_Version;
}
void TfrmTournament::Count_Down_Running(bool on) {
    // Starting a running timer would begin its second anew, so lines that arrive quickly could
    // hold the countdown back. A running one is therefore left alone.
    if (on && !Count_Down->isActive()) Count_Down->start(Ms_Per_Second);
    if (!on) Count_Down->stop();
}
void TfrmTournament::Messages_Timer_Start() {
    // Unlike the countdown this restarts on every call, so the five seconds run from the latest
    // one.
    Timer_tourn_messages->start(5 * Ms_Per_Second);
}
void TfrmTournament::Close_Timer_Running(bool on) {
    if (on)
        TimerCloseTournament->start(5 * Ms_Per_Second);
    else
        TimerCloseTournament->stop();
}

// ---- grids ----------------------------------------------------------------------------------

TTourn_Grid_Model* TfrmTournament::Model_Of(TGrid grid) const {
    return grid == TGrid::Tables ? tables_model_ : grid == TGrid::Players ? players_model_ : finish_model_;
}
bool TfrmTournament::event(QEvent* e) {
    // Qt posts this event when the widget is made, so it arrives once the event loop has turned.
    // From then on Style_If_Polished applies the style before a measurement; until then it does
    // nothing.
    if (e->type() == QEvent::PolishRequest) polish_asked_ = true;
    return QWidget::event(e);
}

void TfrmTournament::Apply_Style() {
    // The style sheet is applied at the first show: a window closed unseen never has its
    // controls polished against it.
    if (std::exchange(styled_, true)) return;
    setStyleSheet(Window_Style());
    TournImage->setStyleSheet(QStringLiteral("background: #151a1d;"));
}

void TfrmTournament::Style_If_Polished() {
    // A control measured after the turn the window was made in measures in the style's fonts,
    // as a window polished then would.
    if (polish_asked_) Apply_Style();
}

// Makes the views if need be, so a caller gets a real view even for a window that has never been
// shown.
QTableView* TfrmTournament::Grid_View(TGrid grid) {
    Make_Grids();
    return views_[size_t(grid)];
}

void TfrmTournament::Make_Grids() {
    // The three views are made together, so the first stands for all. They attach to proxies that
    // have existed since the window was built, so rows, order and focused table are there from the
    // start.
    if (views_[0]) return;
    // Made under the style sheet where the window has it by now.
    Style_If_Polished();
    views_[size_t(TGrid::Tables)] =
        Make_Grid(this, "cxGridTables", {405, 165, 190, 200}, proxies_[size_t(TGrid::Tables)]);
    views_[size_t(TGrid::Players)] =
        Make_Grid(this, "cxGridPlayers", {600, 165, 195, 200}, proxies_[size_t(TGrid::Players)]);
    views_[size_t(TGrid::Finish)] =
        Make_Grid(this, "Grid_total_new", {405, 372, 390, 180}, proxies_[size_t(TGrid::Finish)]);
    QTableView* tables = views_[size_t(TGrid::Tables)];
    // The view's own selection model is fetched before it is replaced, because the view does not
    // delete it when given another. The new one must belong to the same proxy the view shows, as
    // tables_selection_ does.
    QItemSelectionModel* own = tables->selectionModel();
    tables->setSelectionModel(tables_selection_);
    delete own;
    connect(tables, &QTableView::doubleClicked, this, &TfrmTournament::Join_buttonClick);
    // Stacked and tabbed to as when they were made with the window: under the panels made
    // after them, after the information panel's button.
    QWidget* before = Button_More_Prizes;
    // Each view goes beneath the requirement panel, and so beneath the error strip and the buy-in
    // panel made after it. The tab order is chained from one view to the next. The explicit show
    // is needed because a child added to a visible window stays hidden.
    for (QTableView* v : views_) {
        v->stackUnder(spSkinPanelMsg);
        setTabOrder(before, v);
        before = v;
        v->show();
    }
}

// The state calls this and the three methods below after it has changed its rows, whether or not
// views exist. The models and proxies follow in either case, which lets the views be made late.
void TfrmTournament::Grid_Reset(TGrid grid) {
    Model_Of(grid)->Reset();
}
void TfrmTournament::Row_Inserted(TGrid grid, int row) {
    Model_Of(grid)->Inserted(row);
}
void TfrmTournament::Row_Removed(TGrid grid, int row) {
    Model_Of(grid)->Removed(row);
}
void TfrmTournament::Row_Changed(TGrid grid, int row) {
    Model_Of(grid)->Changed(row);
}

// ---- the table window's view ------------------------------------------------------------------

QStringList TfrmTournament::Link_Prize_List() const {
    // One entry for each prize, its five fields joined by commas: a prize "7" with ticket "12",
    // value 500, fourth field "x" and name "Cup" becomes "7,12,500,x,Cup".
    QStringList out;
    for (const TTourn_Prize& p : state_.Prize_List)
        out << p.Prize_Id + u',' + p.Ticket_Id + u',' + QString::number(p.Value) + u',' + p.Fourth +
                   u',' + p.Name;
    return out;
}

// Stops the timer and clears the state's own note of it together. With the timer stopped alone,
// the state would go on taking it for running.
void TfrmTournament::Link_Stop_Result_Timer() {
    Timer_tourn_messages->stop();
    state_.Result_Timer_On = false;
}

void TfrmTournament::Link_Table_Left(bool sitAndGo, bool reset) {
    state_.Rejoin_Watch = false;
    state_.Tables_Opened = 0;
    state_.Table_Name.clear();
    state_.More_Prizes_Visible = false;
    state_.Texts_Dirty = true;
    // Players, tables and pots are forgotten only on a reset outside a sit-and-go; a sit-and-go
    // keeps them even when a reset is asked for. The labels are hidden through the state so that
    // the Sync below carries it out, and the prize box stays empty until FormShow fills it again.
    if (!sitAndGo && reset) {
        state_.Forget_Players_And_Tables();
        for (TLabel l : {TLabel::lbPlaying, TLabel::lbPlayingValue, TLabel::LbPot1, TLabel::LbPot2,
                         TLabel::LbPot3})
            state_.Labels[size_t(l)].Visible = false;
        Combo_prizes->clear();
    }
    Sync();
}
