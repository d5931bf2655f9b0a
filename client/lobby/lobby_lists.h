#pragma once
// The lobby's lists and window: the controls of the lobby window and the small models of the
// information tabs (the list protocol and its state are the session's).
#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;
class QFrame;
class QDialog;

// Rows of text with column captions: the players, waiting, rooms and tournaments grids.
class TInfo_Table : public QAbstractTableModel {
public:
    TInfo_Table(const QStringList& columns, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void Set_Caption(int column, const QString& caption);
    QString Column_Name(int column) const { return names_.value(column); }
    // Record count := n (new rows empty).
    void Set_Count(int n);
    void Set(int row, int column, const QString& text);
    QString Text(int row, int column) const;
    void Append(const QStringList& values);
    void Remove(int row);
    void Clear() { Set_Count(0); }

private:
    QStringList names_;
    QStringList captions_;
    QList<QStringList> rows_;
};

// A card view of one record: the fields are shown as caption and value, one per line.
class TCard_Record : public QAbstractTableModel {
public:
    TCard_Record(const QStringList& fields, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    bool Has_Record() const { return has_; }
    void Set_Has_Record(bool on);
    void Set_Caption(const QString& field, const QString& caption);
    void Set(const QString& field, const QString& value);
    QString Value(const QString& field) const;
    QStringList Fields() const { return fields_; }

private:
    int Field(const QString& name) const { return int(fields_.indexOf(name)); }
    QStringList fields_;
    QStringList captions_;
    QStringList values_;
    bool has_ = false;
};

// A page that shows one HTML text holding one picture; it stands for the embedded browser of
// the tournament card until the client's web view is joined in.
namespace platform {
class TWebView;
}

// Every control of the lobby window the lists and navigation use; objectName of each is its
// field name. Owned by the lobby form.
class Lobby_Window : public QObject {
public:
    using QObject::QObject;
    QMenuBar* spSkinMainMenuBar = nullptr;
    QWidget* pnUp = nullptr;
    QLabel* spSkinLinkImage1 = nullptr;
    QLabel* LabelCompanyName = nullptr;
    platform::TWebView* WebBrowser1 = nullptr;  // the news banner
    QWidget* spMenu = nullptr;
    QToolButton* btUser = nullptr;
    QToolButton* spSkinMenuHistories = nullptr;
    QToolButton* Login_Button = nullptr;
    QToolButton* btOptions = nullptr;
    QToolButton* Support_button = nullptr;
    QToolButton* Store_button = nullptr;
    QToolButton* ShareSocial_Button = nullptr;
    QWidget* pnCentral0 = nullptr;
    QWidget* pnfilter0 = nullptr;
    QTabWidget* tabGames = nullptr;
    QWidget* tbsRigGames = nullptr;
    QWidget* tabTournament = nullptr;
    QWidget* tabSitGo = nullptr;
    QWidget* spSkinPanelRGames = nullptr;
    QWidget* spSkinPanelTourn = nullptr;
    QWidget* spSkinPanelSitGo = nullptr;
    QListWidget* sbMoney = nullptr;
    QListWidget* sbTypeGames = nullptr;
    QListWidget* sbLimits = nullptr;
    QListWidget* tournamentsType = nullptr;
    QListWidget* sitGoTypes = nullptr;
    QWidget* pnMoney0 = nullptr;
    QSplitter* cxSplitter3 = nullptr;
    QWidget* pnGrid = nullptr;
    QSplitter* cxSplitter2 = nullptr;
    QStackedWidget* cxGridLobby = nullptr;
    QTableView* ViewGames = nullptr;
    QTableView* ViewTournaments = nullptr;
    QWidget* pnInformation0 = nullptr;
    QTabWidget* pcLobby = nullptr;
    QTableView* ViewPlayers = nullptr;
    QTableView* ViewWating = nullptr;
    QTableView* ViewMyRooms = nullptr;
    QTableView* ViewRules = nullptr;
    QTableView* ViewTournamentInfo = nullptr;
    QTableView* ViewMyTournaments = nullptr;
    QLabel* TournName = nullptr;
    platform::TWebView* TournImage = nullptr;  // the focused tournament's header picture
    QWidget* shLogin2 = nullptr;
    QWidget* spSkinStatusBar1 = nullptr;
    QLabel* spSkinLbReloj = nullptr;
    QList<QPixmap> cxImageLock;  // 16 x 16; 5 locked, 6 open

    TInfo_Table* Players = nullptr;
    TInfo_Table* Wating = nullptr;
    TCard_Record* Rules = nullptr;
    TCard_Record* TournamentInfo = nullptr;
    QPointer<QDialog> Empty_List_Dialog;
};

class Tlobby_form1;

// Builds the grids of the lobby on the form's data sets (lobby_grids.cpp).
void Create_Lobby_Grids(Tlobby_form1* form, Lobby_Window& w);
// Builds the information panel's pages (info_tabs.cpp).
QTabWidget* Create_Info_Tabs(Tlobby_form1* form, Lobby_Window& w, QWidget* parent);

class TList_View_Model;

// Shared by the lobby's list code.
namespace lists {
// Creates the data sets and their views when the form has none yet.
void Ensure_Data(Tlobby_form1* form);
void Begin_Burst(Tlobby_form1* form, TList_View_Model* rows);
// The current row of each grid ("" without one).
QString Current_Ring_Name(Tlobby_form1* form);
QString Current_Tourn_Id(Tlobby_form1* form);
// Focuses the shown row with that key; false when no shown row has it.
bool Locate_Ring(Tlobby_form1* form, const QString& name);
bool Locate_Tourn(Tlobby_form1* form, const QString& id);
// Focuses a shown row by its place in the grid; the focus request follows as for a click.
void Focus_Ring_Row(Tlobby_form1* form, int viewRow);
// notify false: the tournament request of the focus change is left to the caller, which
// still gets the card's id, name and start texts of the row.
void Focus_Tourn_Row(Tlobby_form1* form, int viewRow, bool notify);
bool Ring_View_Shown(Tlobby_form1* form);
void Select_First_Game_Type(Tlobby_form1* form);

// Where the list code's requests go: by default the form's two connections (with their log
// entries); a test puts its own in place.
class Transport {
public:
    virtual ~Transport() = default;
    virtual bool List_Connected(Tlobby_form1* form) = 0;
    virtual void Send_List(Tlobby_form1* form, const QString& line) = 0;
    virtual void Send_Game(Tlobby_form1* form, const QString& line) = 0;
};
// nullptr puts the form's connections back.
void Set_Transport(Transport* transport);
bool List_Connected(Tlobby_form1* form);
void Send_List(Tlobby_form1* form, const QString& line);
void Send_Game(Tlobby_form1* form, const QString& line);
}  // namespace lists
