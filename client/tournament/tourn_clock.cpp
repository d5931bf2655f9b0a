// The tournament's clock: the once-a-second countdowns, the bars they put on the tables, and
// the result and close timers of a finished tournament.
#include <algorithm>

#include "client/tournament/tournament_state.h"
#include "common/format_text.h"

namespace {

QString Two(qint64 v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString Short_Countdown_Text(qint64 s) {
    s = std::max<qint64>(0, s);
    const QString ms = Two(s % 3600 / 60) + QStringLiteral(" m ") + Two(s % 60) + QStringLiteral(" s)");
    if (s >= 86400)
        return u'(' + QString::number(s / 86400) + QStringLiteral(" d ") + Two(s % 86400 / 3600) +
               QStringLiteral(" h ") + ms;
    if (s >= 3600) return u'(' + QString::number(s / 3600) + QStringLiteral(" h ") + ms;
    return u'(' + ms;
}

QString Hours_Countdown_Text(qint64 s) {
    s = std::max<qint64>(0, s);
    const QString hms = Two(s % 86400 / 3600) + QStringLiteral(" h ") + Two(s % 3600 / 60) +
                        QStringLiteral(" m ") + Two(s % 60) + QStringLiteral(" s)");
    if (s >= 86400) return u'(' + QString::number(s / 86400) + QStringLiteral(" d ") + hms;
    return u'(' + hms;
}

void TTournament_State::Seat_Timer(const TTourn_Words& w) {
    Seat_Timer_On = true;
    Seat_Deadline = Server_Now.value_or(0) + Tourn_Number(w.At(5)).value_or(0);
}

void TTournament_State::Count_Down_Tick(const QString& timeOfDay) {
    if (!Server_Now) return;
    Server_Now = *Server_Now + 1;
    const qint64 now = *Server_Now;
    const auto countdown = [&](qint64 at, TLabel l) {
        if (at != 0 && at > now) {
            Set(l, Countdown_Text(at - now));
            Show(l, true);
        } else {
            Show(l, false);
        }
    };
    countdown(Start_Time, TLabel::Label_tourn_Left);
    countdown(Reg_Open_Time, TLabel::Label_reg_left);
    // The bars' texts take minutes and seconds: a long wait counts all of its minutes.
    const auto ms = [](qint64 s) { return QVariantList{s / 60, s % 60}; };
    if (On_Break && !Has_Left) {
        // Down to 0, and there it stays until the break is over.
        const qint64 s = std::max<qint64>(0, Break_End - now);
        const QString text =
            Format_Text(fx_->Text(QStringLiteral("STheTournamentIsOnBreakTheGameWil")), ms(s));
        for (int slot : fx_->Our_Tables()) fx_->Table_Bar(slot, QStringLiteral("W"), text, true, int(s));
    }
    if (Seat_Timer_On) {
        const QList<int> tables = fx_->Our_Tables();
        if (now >= Seat_Deadline) {
            // Once: the bars go at the deadline, and the bars of later ticks are not touched.
            Seat_Timer_On = false;
            for (int slot : tables) fx_->Hide_Table_Bar(slot);
        } else {
            const qint64 s = Seat_Deadline - now;
            const QString text =
                Format_Text(fx_->Text(QStringLiteral("STheTournamentWillStartInMS")), ms(s));
            for (int slot : tables) fx_->Table_Bar(slot, QStringLiteral("I"), text, true, int(s));
        }
    }
    if (!Has_Left && Started) {
        // During a break the window counts the break's own time, as the tables' bars do.
        if (On_Break) {
            Set(TLabel::lBreakValue, Short_Countdown_Text(std::max<qint64>(0, Break_End - now)));
        } else if (Next_Break_Secs > 0) {
            --Next_Break_Secs;
            Set(TLabel::lBreakValue, Short_Countdown_Text(Next_Break_Secs));
        }
        if (On_Break ? Break_After_Secs > 0 : Break_After_Secs > 0 && Next_Break_Secs > 0) {
            --Break_After_Secs;
            Set(TLabel::lbNextBreakValue, Hours_Countdown_Text(Break_After_Secs));
        }
        if (Next_Blind_Secs > 0) {
            --Next_Blind_Secs;
            Set(TLabel::lbNextBlindValue, Short_Countdown_Text(Next_Blind_Secs));
        }
    }
    Set(TLabel::lbCurrentTimeValue, timeOfDay);
}

void TTournament_State::Timer_tourn_messagesTimer() {
    Result_Timer_On = false;
    const QList<int> tables = fx_->Our_Tables();
    for (int slot : tables) fx_->Set_Result_Shown(slot, false);
    for (int slot : tables) {
        if (Has_Left)
            fx_->Table_Bar(slot, QStringLiteral("S"), Close_Message, false, 10);
        else
            fx_->Hide_Table_Bar(slot);
    }
    if (Has_Left) {
        Close_Ticks = 0;
        fx_->Close_Timer_Running(true);
    }
}

void TTournament_State::TimerCloseTournamentTimer() {
    ++Close_Ticks;
    if (Close_Ticks >= 2)
        for (int slot : fx_->Our_Tables()) {
            fx_->Set_Table_Closing(slot);
            fx_->Close_Table(slot);
        }
    if (Close_Ticks > 3) {
        fx_->Close_Timer_Running(false);
        // Over: the window goes for good, whatever a later line of its slot says.
        Auto_Closed = true;
        fx_->Close_Window();
    }
}
