/*
 * Holds the arithmetic behind the table's timers and the steps they make in TTable_Game. The
 * helpers depend only on their arguments, while the steps change players, cards and the flags that
 * tell the window which timers run. Redraws, sounds and options go through Effects, so no widget
 * is touched here.
 */
#include "client/table/table_timers.h"

#include <algorithm>

#include "client/table/table_game.h"
#include "common/format_text.h"

// Lines are rounded up: a text of 250 on a label of 100 needs 3. At a text height of 15 the label
// gets 45 pixels and the bar 60.
TMsgTable_Size MsgTable_Size(int textWidth, int textHeight, int labelWidth) {
    TMsgTable_Size s;
    if (labelWidth > 0 && textWidth > labelWidth)
        s.Lines = (textWidth + labelWidth - 1) / labelWidth;
    s.Label_Height = textHeight * s.Lines;
    s.Bar_Height = std::max(28, (s.Lines + 1) * textHeight);
    return s;
}

QColor MsgTable_Colour(const QString& kind) {
    if (kind == u"S") return QColor(223, 240, 216);
    if (kind == u"E") return QColor(242, 222, 222);
    if (kind == u"W") return QColor(252, 248, 227);
    return QColor(217, 237, 247);
}

QString MsgTable_Picture(const QString& kind) {
    if (kind == u"S") return QStringLiteral("success.png");
    if (kind == u"E") return QStringLiteral("error.png");
    if (kind == u"W") return QStringLiteral("warning.png");
    return QStringLiteral("info.png");
}

int Gauge_Percent(int value, int maximum) {
    if (maximum <= 0) return 0;
    // The product is taken in 64 bits so large values cannot overflow; the division rounds down,
    // so 2 of 3 is 66.
    return int(qint64(std::clamp(value, 0, maximum)) * 100 / maximum);
}

QColor Gauge_Colour(int percent) {
    if (percent > kAlertPercent) return QColor(255, 0, 0);
    if (percent > 32) return QColor(255, 128, 0);
    return QColor(0, 255, 0);
}

QChar Lower_Letter(QChar ch) {
    return ch >= u'A' && ch <= u'Z' ? QChar(ch.unicode() + (u'a' - u'A')) : ch;
}

// 3725 seconds become " 01:02:05 ", and negative values count as zero.
QString Expire_Text(int seconds) {
    seconds = std::max(seconds, 0);
    auto two = [](int n) { return n < 10 ? u'0' + QString::number(n) : QString::number(n); };
    return u' ' + two(seconds / 3600) + u':' + two(seconds % 3600 / 60) + u':' + two(seconds % 60) +
           u' ';
}

// ---------------------------------------------------------------- the state's timer steps

bool TTable_Game::Get_OnTurn() const {
    return My_Seat >= 0 && My_Seat < kChairs && Player(My_Seat).On_Turn;
}

void TTable_Game::WalkerTimerTimer() {
    const QString out = Effects.Client.Text(QStringLiteral("table_out_caption"));
    bool changed = false;
    for (int i = 0; i < kChairs; ++i) {
        TPlayer& p = Player(i);
        if (p.Tick_Count >= 15) {
            p.Tick_Count = 0;
            if (p.Name_Visible) {
                // A sitting-out seat keeps its word; the seats after it still tick.
                if (p.Balance_Text == out) continue;
                const QString shown = Shown_Amount(p.Balance);
                // The comparison must come before the assignment, or a change would never be seen.
                changed |= p.Balance_Text != shown;
                p.Balance_Text = shown;
            }
        } else {
            ++p.Tick_Count;
        }
        if (!p.On_Turn || !p.Gauge_Visible) continue;
        // Within one cycle of 16 ticks this holds at counts 4, 9 and 14, so the gauge moves three
        // steps.
        if ((p.Tick_Count + 1) % 5 == 0 && p.Gauge_Value < p.Gauge_Max) {
            ++p.Gauge_Value;
            changed = true;
        }
        if (Gauge_Percent(p.Gauge_Value, p.Gauge_Max) > kAlertPercent &&
            Effects.Client.Option_On(1) && Get_OnTurn())
            Effects.Client.Play_Sound(QStringLiteral("sounds\\Alert.wav"));
    }
    if (changed) Effects.View.Redraw();
}

bool TTable_Game::Timer_ExpireTimer() {
    // Counts down first: a value of 1 shows zero and ends the clock in the same call.
    --Expire_Seconds;
    Label_Expire2_Text = Expire_Text(Expire_Seconds);
    if (Expire_Seconds > 0) return true;
    Timer_Expire_On = false;
    for (TPlayer& p : Players) p.Join_Visible = false;
    return false;
}

void TTable_Game::Timer_NoGameTimer() {
    Timer_NoGame_On = false;
    for (TPlayer& p : Players)
        for (TCard& card : p.Cards) {
            card.Set_Dimmed(false);
            card.Hide();
        }
    ini_chip_array();
    Effects.View.Redraw();
}
