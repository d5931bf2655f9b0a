/*
 * One object fills all five roles a table needs from its surroundings, answering questions with
 * fixed values and dropping notifications. Text keys come back untranslated, the clock stands at
 * zero, and there is one table and no tournament, so a run depends only on the input fed to the
 * table.
 */
#pragma once
// A table host that does nothing, for the benchmarks and fuzz targets that drive the widget-free
// table state alone: each overrides only what it watches.
#include "client/table/table_effects.h"

struct TQuiet_Table_Host : TTable_Client,
                           TTable_Link,
                           TTable_View,
                           TTable_Prompt_View,
                           TTable_Buyin_View {
    // Each *this converts to the base its position asks for, so the order follows what
    // TTable_Effects takes.
    TTable_Effects Effects() { return {*this, *this, *this, *this, *this}; }
    QString Text(const QString& key) override { return key; }
    // Every slot reads as on; slots 3 and 8, for example, silence the dealer's lines for betting
    // actions.
    bool Option_On(int) override { return true; }
    void Play_Sound(const QString&) override {}
    bool Picture_Exists(const QString&) override { return true; }
    // One, not zero: with no tables Draw_Chips draws nothing, and its code would go unexercised.
    int Tables_Count() override { return 1; }
    void Log(const QString&) override {}
    void Send(const QString&) override {}
    void Message_Log(const QString&) override {}
    void Stand_In(const QString&, const QStringList&) override {}
    quint64 Tick_Count() override { return 0; }
    std::optional<TTourn_Info> Tournament_Info() override { return std::nullopt; }
    void Redraw() override {}
    void Texts_Changed() override {}
    void Show_Message_Bar(const QString&, const QString&, int) override {}
    void Hide_Message_Bar() override {}
    void Load_Avatar(int, const QString&, const QString&) override {}
    void Hide_Gauge1() override {}
    void Dealer_Chat_Message(const QString&, const QString&, const QString&) override {}
    void AddTextToMemoGame_chat_Message(const QString&, const QString&, const QString&) override {}
    void Capture_Last_Hand() override {}
    void Set_Actions_invisible() override {}
    void Hide_PrePlayButtons() override {}
    void Display_buy() override {}
    void Can_buyin(int, int) override {}
    void Show_Tbuy() override {}
    void Buy_Error(const QString&) override {}
    void Message_erreur(const QStringList&) override {}
    void ok_waiting(int) override {}
    void Set_WaitingCount(int) override {}
    void Set_Waiting_List_Visible(bool) override {}
    void Bust_Rebuy() override {}
};
