#pragma once
#include <functional>

#include "client/table/seat_state.h"

class TTable_Pictures;

// The seat host of a table window: language texts, player options, sounds, the message log and
// the lobby's window count come from the client's services; what touches the window's own
// controls is handed to the window through the callbacks it sets.
class TWindow_Seat_Host : public TSeat_Host {
public:
    explicit TWindow_Seat_Host(TTable_Pictures& pictures) : pictures(pictures) {}

    std::function<void(const QString&, const QString&, const QString&)> On_Dealer_Chat;
    std::function<void()> On_Set_Actions_invisible, On_Hide_PrePlayButtons, On_Hide_Gauge1,
        On_Redraw;
    std::function<void(bool)> On_Waiting_List;

    QString Text(const QString& key) override;
    bool Option_On(int slot) override;
    void Play_Sound(const QString& literal) override;
    void Dealer_Chat_Message(const QString& name, const QString& phrase,
                             const QString& amount) override;
    void Set_Actions_invisible() override;
    void Hide_PrePlayButtons() override;
    void Hide_Gauge1() override;
    void Set_Waiting_List_Visible(bool visible) override;
    bool Picture_Exists(const QString& file) override;
    int Tables_Count() override;
    void Log(const QString& text) override;
    void Redraw() override;

private:
    TTable_Pictures& pictures;
};
