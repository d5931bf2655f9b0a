// The lobby's turn pointer: every 500 ms it ticks the game-start countdowns of the open tables
// and brings forward the table that has waited longest for the player.
#include <QTimer>
#include <limits>

#include "client/lobby/lobby_form.h"
#include "client/services/logs_form.h"
#include "client/table/table_form.h"

// Repeated calls share one timer, built once as the lobby's child; a running one is left alone so
// its interval is not cut short.
void Tlobby_form1::Start_Timer_pointeur() {
    if (!Timer_pointeur) {
        Timer_pointeur = new QTimer(this);
        Timer_pointeur->setObjectName(QStringLiteral("Timer_pointeur"));
        Timer_pointeur->setInterval(500);
        connect(Timer_pointeur, &QTimer::timeout, this, &Tlobby_form1::Timer_pointeurTimer);
    }
    if (!Timer_pointeur->isActive()) Timer_pointeur->start();
}

void Tlobby_form1::Timer_pointeurTimer() {
    try {
        for (const auto& t : ListTables)
            if (t && t->Game().Countdown_On) t->Tick_StartCountdown();
        TfrmTable* longest = nullptr;
        quint64 oldest = std::numeric_limits<quint64>::max();
        for (const auto& t : ListTables) {
            if (!t || !t->Game().Get_OnTurn()) continue;
            t->Timer_pointeurTimer();
            // The active table's count returns to 0, but a value of -10 or less is kept, so the
            // mark set below outlasts the focus.
            if (t->isActiveWindow() && t->Pointer_Count > -10) t->Pointer_Count = 0;
            // Ties keep the earlier table in the list: ticks 900, 400, 400 choose the second.
            if (!longest || t->Game().Turn_Tick < oldest) {
                longest = t;
                oldest = t->Game().Turn_Tick;
            }
        }
        // Only the longest waiter is tested; while its count is 10 or less, no other table comes
        // forward.
        if (longest && longest->Pointer_Count > 10 && Context().GameOptions[6] == u"on") {
            longest->Bring_Forward();
            longest->Pointer_Count = -10;
        }
    } catch (const std::exception& e) {
        // A later Start_Timer_pointeur finds the timer inactive and starts it again.
        Timer_pointeur->stop();
        Log_Note(QStringLiteral("turn pointer stopped: ") + QString::fromUtf8(e.what()));
    }
}
