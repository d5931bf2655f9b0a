#pragma once
// What a table window reads of, and tells, the tournament window that opened it. The
// tournament window implements it, so the table needs nothing of the tournament's folder.
#include <QString>
#include <QStringList>

class QWidget;

class TTable_Tourn_Link {
public:
    virtual ~TTable_Tourn_Link() = default;
    virtual qint64 Link_Buyin() const = 0;  // cents
    virtual qint64 Link_Fee() const = 0;
    virtual qint64 Link_Total() const = 0;
    // Chips a re-buy brings (the starting stack; 0 when not told).
    virtual qint64 Link_Rebuy_Chips() const = 0;
    // Prize entries "prize id,ticket id,value,fourth value,name".
    virtual QStringList Link_Prize_List() const = 0;
    virtual QString Link_Blind_Small() const = 0;
    virtual QString Link_Blind_Big() const = 0;
    virtual QString Link_Stakes() const = 0;
    virtual QString Link_Id() const = 0;
    virtual bool Link_Started() const = 0;
    virtual bool Link_Moved() const = 0;
    virtual bool Link_On_Break() const = 0;
    virtual bool Link_Seat_Timer_On() const = 0;
    // The next blind's countdown as the tournament window shows it.
    virtual QString Link_Next_Blind() const = 0;
    // A closing table stops the tournament's result timer.
    virtual void Link_Stop_Result_Timer() = 0;
    // The table left; with reset the tournament forgets its tables and players.
    virtual void Link_Table_Left(bool sitAndGo, bool reset) = 0;
    // The tournament's window, to show, place or focus.
    virtual QWidget* Link_Window() = 0;
    // A blind-level line of the table.
    virtual void Link_Blinds(const QString& small, const QString& big, const QString& nextBlind) = 0;
};
