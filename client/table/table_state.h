#pragma once
// The numbers and flags of one table, in integer cents, without widgets. The window draws from
// it; the snapshot lines fill it.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "client/table/table_layout.h"

struct TSeat_State {
    QString name;
    qint64 balance = 0;  // cents
    qint64 bet = 0;      // cents in front of the seat
    QStringList cards;   // up to seven codes; "xx" face down
};

struct TTable_State {
    std::array<TSeat_State, kSeats + 1> seats;  // entry 10: community cards, bet = the pot
    int Dealer_Seat = 0;
    bool Dealer_Shown = false;  // the dealer button is on the table
    int Max_Players = 0;
    int Seated_Count = 0;
    int Watching = 0;
    bool Has_Blind = false;
    QString Game_Name;
    QString Table_Name;
    QString Currency;
};

// The room snapshot's ruleset, room, players and dealer words (words from 5 on). The ruleset
// name may spread over several words up to the one whose key is "room".
void Apply_State_Room(TTable_State& state, const QStringList& words);
// The rules snapshot's max_player, has_blind and watching (words from 5 on).
void Apply_State_Rules(TTable_State& state, const QStringList& words, bool seated);

// "7 Card Stud" and "7 Card Stud Hi/Lo" are played with eight seats and wider plates.
bool Is_Stud_Game(const QString& gameName);
