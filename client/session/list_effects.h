#pragma once
// What the list protocol needs done outside the session, one small interface per concern: the
// lobby's lists view implements them; a test records them.
#include <QString>
#include <optional>

// The list protocol's requests and its log entries.
class TList_Link {
public:
    virtual ~TList_Link() = default;
    virtual bool List_Connected() = 0;
    virtual void Send_List(const QString& line) = 0;
    // Blank lines are not sent.
    virtual void Send_Game(const QString& line) = 0;
    virtual void Log_Line(const QString& arrow, const QString& text) = 0;
    // The selection's trace lines, as they are.
    virtual void Log_Text(const QString& text) = 0;
};

// The lists' data sets: records are read and applied by the lobby, in bursts.
class TList_Records {
public:
    virtual ~TList_Records() = default;
    // The data sets and their views exist from now on.
    virtual void Ensure_Data() = 0;
    virtual void Ring_Record(const QString& line) = 0;
    // A tournament record; for an added or changed one, whether the deferred "REQRESTGAMES"
    // line now waits to go.
    virtual std::optional<bool> Tourn_Record(const QString& line) = 0;
    // "#END": both grids place their rows.
    virtual void End_Bursts() = 0;
    // A lock group's tournaments take that state ("Locked" or "Unlocked").
    virtual void Set_Group_Lock(const QString& code, const QString& state) = 0;
};

// The grids' focused rows, and the rows remembered across a burst.
class TList_Selection {
public:
    virtual ~TList_Selection() = default;
    // "TOTAL": the focused rows are the ones to find again after the burst.
    virtual void Keep_Selection() = 0;
    virtual QString Selected_Table() = 0;
    virtual QString Selected_Tourn() = 0;
    // The ring grid's focused row ("" without one).
    virtual QString Current_Ring_Name() = 0;
    // Focus the shown row with that key; false when no shown row has it.
    virtual bool Locate_Ring(const QString& name) = 0;
    virtual bool Locate_Tourn(const QString& id) = 0;
    // The first shown row; the ring focus asks for its table as a click does.
    virtual void Focus_First_Ring() = 0;
    // The first shown tournament, without its request: its id is the selection now ("" when
    // the list is empty).
    virtual QString Focus_First_Tourn() = 0;
    virtual bool Ring_View_Shown() = 0;
    // A ring record is being applied: the grid's row requests are quiet.
    virtual bool Ring_Controls_Busy() = 0;
};

// The lobby window around the lists.
class TList_Display {
public:
    virtual ~TList_Display() = default;
    virtual bool Lobby_Shown() = 0;
    // A time stamp came: the status bar's clock.
    virtual void Show_Clock() = 0;
    // The first complete list: the game types, the first one chosen, the ring list shown.
    virtual void First_List_Shown() = 0;
    // The first list's check for an empty list (not in the free version).
    virtual void Check_Empty_List() = 0;
    // The grid, hidden until a list is complete.
    virtual void Show_Grid() = 0;
};

// The keep-alive's display: the lobby's gauge and the tables' connection texts.
class TKeep_Alive_Effects {
public:
    virtual ~TKeep_Alive_Effects() = default;
    virtual void Show_Round_Trip(qint64 ms, qint64 quality) = 0;
    // A table window is listed: the echoed time is shown in them.
    virtual bool Tables_Listed() = 0;
    virtual void Show_Connection_Quality(int delaySeconds) = 0;
};
