#pragma once
// The list connection's records: ring tables and tournaments as the list server sends them,
// read into complete rows before anything in the lobby changes. Qt Core only.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One currency of the balances table: code and the sign written with its amounts.
struct TMoney_Sign {
    QString Code;
    QString Sign;
};

// What reading a record needs from the rest of the lobby.
struct List_Context {
    QString Site;             // the site code; records for other sites are skipped
    QString Currency_create;  // the points currency of the lists
    QList<TMoney_Sign> Money;
    qint64 TimeZone_Bias = 0;  // seconds: local time = server time - bias
    bool Logged_In = false;
    std::function<QString(const QString&)> Lang;  // language text of a key
    QString Months_Lang;  // the language the month names are of
    QStringList Months;   // its twelve short month names
};

// The six currencies of the balances table, with Currency_create first.
QList<TMoney_Sign> Default_Money(const QString& currencyCreate);

// One row of the ring-table list.
struct TRing_Row {
    QString PlayType;
    QString NameOfTable;
    QString Stakes;
    QString NameOfGame;
    int PlayersTable = 0;
    QString SeatsA;
    QString Seated;
    QString Waiting;
    QString AvgPot;
    // The grid's table text, made by the data set when it is first needed.
    mutable QString Shown_Name;
    // Values the grid sorts by.
    qint64 AvgPot_Cents = 0;
    double Stakes_Value = 0;
    int Capacity = 0;  // players + free seats, 0 when unknown
};
// Texts and numbers only: a growing list moves its rows as bytes.
Q_DECLARE_TYPEINFO(TRing_Row, Q_RELOCATABLE_TYPE);

// One row of the Sit&Go and tournament list.
struct TTourn_Row {
    QString TypeTournament;
    QString Id;
    QString WaitingPlayers;
    QString NameOfTournament;
    QString Fees;
    int CurrPlay = 0;
    QString Status;
    QString Curr;
    QString Locked;
    // Values the grid sorts by.
    double Buyin_Cents = 0;
    qint64 Start_Key = 0;  // local start seconds, or the missing players of a Sit&Go
};
Q_DECLARE_TYPEINFO(TTourn_Row, Q_RELOCATABLE_TYPE);

// The outcome of reading one record.
struct Record_Result {
    enum Kind {
        Skipped,    // not for this client (site, currency, kind); nothing changes
        Upsert,     // insert the row or replace the row with its key
        Remove,     // delete the row with its key, when there is one
        Malformed,  // dropped; Reason says why
    };
    Kind kind = Malformed;
    QString Reason;
    bool Add_Game_Name = false;  // a ring record whose game name belongs to the game-type list
    bool Prices_Set = false;     // the record set the currency sign
    QString Price_Prefix;
    QString Price_Suffix;
};

struct Ring_Result : Record_Result {
    TRing_Row Row;
};

struct Tourn_Result : Record_Result {
    TTourn_Row Row;  // Locked is decided by the lock list
    QString Lock_Code;
};

// "CHANNEL POKER|currency|table|stakes|game|players|free seats|pot x 100|waiting|site"
Ring_Result Read_Ring_Record(const QString& line, const List_Context& ctx);
// "CHANNEL T_POKER|currency|id|buy-in fee|kind+name|registered|seats|start|status|site|lock"
Tourn_Result Read_Tourn_Record(const QString& line, const List_Context& ctx);

// Pieces of the reading, used by the grids and tests as well.
QString Stakes_Text(QStringView stakes);  // characters the code page lacks become "B"
QString Seated_Text(int players, const QString& seatsA);  // "03/10"; empty without free seats
QString Amount_Text(qint64 cents);                        // cents / 100 as "%3.2f"
QString Amount_Text(long double cents);
// "dd mmm yyyy  hh:mm" with the language's months (Month_Names); empty outside the times read.
QString Start_Date_Text(qint64 localSeconds, const QStringList& months = {});
double Leading_Number(const QString& text);    // first number of a text, 0 without one

// Lock state of the tournaments the server locks for some players, by tournament id.
struct TlistTournID {
    QString Id;
    QString Code;
    QString State;  // "Locked" or "Unlocked"
};

class TTourn_Locks {
public:
    int Count() const { return int(entries_.size()); }
    // Index of the entry with this id, -1 when there is none.
    int Find(const QString& id) const;
    const TlistTournID& At(int i) const { return entries_[i]; }
    void Set_State(int i, const QString& state) { entries_[i].State = state; }
    // Writes the entry of id (appending it when new); returns true when the id was new.
    bool Record(const QString& id, const QString& code, const QString& state);
    // Deletes the entry of id; later entries move up by one.
    void Remove(const QString& id);
    void Clear();

private:
    QList<TlistTournID> entries_;
    QHash<QString, int> index_;
};
