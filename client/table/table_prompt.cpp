// The action prompt, the player's commands and the pre-play boxes, without any widget.
#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "client/table/table_game.h"
#include "common/amount.h"
#include "common/fields.h"

// One flag for every table of the program: while it is set, the next ante or blind posted by
// button clears it, and at a ring table also shows the hint about the automatic checkbox.
bool First_Ante_Hint = false;

TPrePlay_Boxes::TPrePlay_Boxes() {
    Box[kCheckFold].Caption_Key = QStringLiteral("table_check_fold_pp");
    Box[kCheckCall].Caption_Key = QStringLiteral("table_check_call_pp");
    Box[kBetRaise].Caption_Key = QStringLiteral("table_bet_pp");
    Box[kFoldBox].Caption_Key = QStringLiteral("table_fold_pp");
    Box[kCallAny].Caption_Key = QStringLiteral("table_call_any_pp");
    Box[kRaiseAny].Caption_Key = QStringLiteral("table_raise_any_pp");
}

// The word may stand anywhere in an item, so "raise" finds "raise=200,1000,50,300". The first
// match wins; -1 means not offered.
int Find_Option(const QStringList& items, const QString& word) {
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].contains(word)) return int(i);
    return -1;
}

namespace {

// 2 to the power 50, far below what 64 bits hold, so adding or subtracting a few such amounts
// cannot overflow.
constexpr qint64 kMaxCents = qint64(1) << 50;

// A whole number of cents from the server, kept in range; empty when it is none.
std::optional<qint64> Cents_Of(const QString& text) {
    bool ok = false;
    // Decimals and empty text fail the conversion. Negative numbers pass, so a caller that minds
    // them checks for itself.
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < -kMaxCents || v > kMaxCents) return std::nullopt;
    return v;
}

// A lenient server amount (it may carry decimals), rounded to cents.
std::optional<qint64> Server_Amount(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    const long double v = Str_To_Float(text);
    // v == v fails only for a value that is not a number. The range is tested before rounding
    // because llround has no defined result for what does not fit. The text is already in cents:
    // 12.5 becomes 13, not 1250.
    if (!(v == v) || v < -kMaxCents || v > kMaxCents) return std::nullopt;
    return qint64(std::llround(v));
}

// The first ","-separated value after "=" of an option word.
QString First_Value(const QString& word) {
    return word.section(u'=', 1).section(u',', 0, 0);
}

}  // namespace

// ---------------------------------------------------------------- the prompt

void TTable_Game::can_ante(const QStringList& w) {
    // An ante request restarts the bet counts, whichever way it is answered: refused at once when
    // sitting out or taken out, paid at once with Auto_Ante, or by the buttons. Sitting out is
    // tested first and so wins over Auto_Ante.
    Bets_In_Round = 0;
    PrePlay_Bets = 0;
    Limit_Bets = 0;
    const bool seated = My_Seat >= 0 && My_Seat < kChairs;
    if (Option_Boxes.Sit_Out || Taken_Out) {
        Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index + QStringLiteral(" ante 0"));
        if (seated)
            Player(My_Seat).Balance_Text = Effects.Client.Text(QStringLiteral("table_out_caption"));
        Effects.View.Redraw();
        return;
    }
    Ante_Text = w.value(5);
    if (Option_Boxes.Auto_Ante) {
        Actions.Button7.Visible = false;
        Effects.Prompt.Actions_Changed();
        Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index + QStringLiteral(" ante 1"));
        return;
    }
    for (TAction_Button* b : {&Actions.Button9, &Actions.Button2, &Actions.Button3, &Actions.AllIn})
        b->Visible = false;
    Actions.Slider_Visible = Actions.Min_Visible = Actions.Edit_Visible = false;
    if (Effects.Client.Option_On(1))
        Effects.Client.Play_Sound(QStringLiteral("\\sounds\\Myturn.Wav"));
    // The value after "=" in word 6 tells what is asked: 1 and 2 are the two blinds, the rest an
    // ante. An unreadable amount is shown as 0; the reply carries no amount.
    const QString kind = w.value(6).section(u'=', 1);
    const qint64 amount = Server_Amount(Ante_Text).value_or(0);
    // A kind the table does not know is asked as an ante: the answer is "ante 1" either way,
    // and the button never keeps the caption of an earlier fold.
    QString key = QStringLiteral("table_player_ante");
    if (kind == u"1") key = QStringLiteral("table_player_post_sb");
    if (kind == u"2") key = QStringLiteral("table_player_post_bb");
    const bool blind = kind == u"1" || kind == u"2";
    // Ante and Post send the same line; Button7Click treats them apart only for the Wait_BB box.
    // Button3 carries the refusal here and a check in a betting prompt.
    Actions.Button7 = {true, Effects.Client.Text(key) + u' ' + Shown_Amount(amount),
                       blind ? TAction::Post : TAction::Ante, amount};
    Actions.Button7_Tag = blind ? 2 : 1;
    Actions.Button3 = {true, Effects.Client.Text(QStringLiteral("table_button_sitout")),
                       TAction::Sit_Out, std::nullopt};
    Effects.Prompt.Actions_Changed();
    // The blind runs out on the server's turn clock as a bet does: the seat shows it.
    if (seated) Start_Turn_Clock(My_Seat);
    Send_Muck();
}

void TTable_Game::GR_Can_discard() {
    for (TAction_Button* b :
         {&Actions.Button7, &Actions.Button9, &Actions.Button2, &Actions.Button3, &Actions.AllIn})
        b->Visible = false;
    Actions.Slider_Visible = Actions.Min_Visible = Actions.Edit_Visible = false;
    Discard_Mode = true;
    Discard_Open = true;
    Effects.Prompt.Actions_Changed();
    Effects.View.Redraw();
}

void TTable_Game::Can_others(const QStringList& w) {
    // Prompt_Starts needs its Prompt_Ends on every way out, and each return below makes that call.
    // A player taken out folds before a ticked box is looked at, and the buttons are built only
    // when no box has answered.
    Effects.Prompt.Prompt_Starts();
    Effects.View.Hide_Prompt_Bar();
    Hide_PrePlayButtons();
    const QString client = QStringLiteral("CLIENT ") + Table_Index + u' ';
    if (Taken_Out) {
        Effects.Link.Send(client + QStringLiteral("fold"));
        Effects.Prompt.Prompt_Ends();
        return;
    }
    const QStringList options = w.mid(4);
    if (PrePlay_Choice != 0) {
        const bool check = options.contains(QStringLiteral("check"));
        // Three outcomes: nothing when the word is not offered, so a caller may try another; an
        // empty text when its amount is bad, which stops the fallback and leads to the prompt;
        // otherwise the reply. "raise=400,2000,100,50" gives "raise 400", the lowest amount
        // offered.
        auto with_amount = [&](const char* word) -> std::optional<QString> {
            const int i = Find_Option(options, QLatin1String(word));
            if (i < 0) return std::nullopt;
            const auto cents = Cents_Of(First_Value(options[i]));
            if (!cents || *cents < 0) return QString();  // a bad amount: the prompt is shown
            return QLatin1String(word) + u' ' + QString::number(*cents);
        };
        std::optional<QString> answer;
        // kCheckCall checks when it can and calls otherwise; kCallAny prefers the call and checks
        // only when no call is offered. Both raising boxes take the minimum raise, else the
        // minimum bet; if neither is offered the player is asked.
        switch (PrePlay_Choice) {
            case kCheckFold:
                answer = check ? QStringLiteral("check") : QStringLiteral("fold");
                break;
            case kCheckCall:
                answer =
                    check ? std::optional<QString>(QStringLiteral("check")) : with_amount("call");
                break;
            case kBetRaise:
            case kRaiseAny:
                answer = with_amount("raise");
                if (!answer) answer = with_amount("bet");
                break;
            case kFoldBox:
                answer = QStringLiteral("fold");
                break;
            case kCallAny:
                answer = with_amount("call");
                if (!answer && check) answer = QStringLiteral("check");
                break;
            default:
                break;
        }
        if (answer && !answer->isEmpty()) {
            Effects.Link.Send(client + *answer);
            // Used up once sent, so the same tick cannot answer the next turn.
            PrePlay_Choice = 0;
            Effects.Prompt.Prompt_Ends();
            return;
        }
    }

    if (Effects.Client.Option_On(1))
        Effects.Client.Play_Sound(QStringLiteral("\\sounds\\Myturn.Wav"));
    // Nobody's balance is read while the user only watches.
    const bool seated = My_Seat >= 0 && My_Seat < kChairs;
    const qint64 balance = seated ? Player(My_Seat).Balance : 0;
    // The largest round total the user can reach: what is behind plus what is already in.
    const qint64 stack = seated ? balance + Player(My_Seat).Round_In : 0;
    for (qsizetype k = 3; k < w.size() && !w[k].isEmpty(); ++k) {
        const QString& word = w[k];
        const QString key = Key_Of(word);
        if (word == u"fold") {
            Actions.Button7 = {true, Effects.Client.Text(QStringLiteral("table_player_fold")),
                               TAction::Fold, std::nullopt};
            Actions.Button7_Tag = 3;
        } else if (word == u"check") {
            Actions.Button3 = {true, Effects.Client.Text(QStringLiteral("table_player_check")),
                               TAction::Check, std::nullopt};
        } else if (key == u"call") {
            // A call that takes the whole balance or more reads as all in: with 500 behind, 499
            // shows the amount and 500 the all-in caption. The reply itself is just "call",
            // without the amount.
            const qint64 a = Server_Amount(First_Value(word)).value_or(0);
            Call_Amount = a;
            Actions.Button9 = {
                true,
                a < balance ? Effects.Client.Text(QStringLiteral("table_call_caption")) + u' ' +
                                  Shown_Amount(a)
                            : Effects.Client.Text(QStringLiteral("table_call_all_in_caption")),
                TAction::Call, a};
        } else if (key == u"bringin") {
            const qint64 a = Server_Amount(First_Value(word)).value_or(0);
            Actions.Button9 = {true,
                               Effects.Client.Text(QStringLiteral("table_bring_in_caption")) +
                                   u' ' + Shown_Amount(a),
                               TAction::Bring_In, a};
        } else if (key == u"bet" || key == u"raise") {
            const bool raise = key == u"raise";
            // The values are lowest, highest, step and extra, as in "raise=200,1000,50,300". All
            // four must be there and the first two readable; a raise needs a readable step too,
            // while a bet falls back to steps of one cent.
            const QStringList v = Value_Of(word).split(u',');
            const auto low = Server_Amount(v.value(0)), high = Server_Amount(v.value(1));
            const auto step = Cents_Of(v.value(2)), extra = Cents_Of(v.value(3));
            if (v.size() < 4 || !low || !high || (raise && !step)) {
                Effects.Client.Log(QStringLiteral("table ") + Table_Index +
                                   QStringLiteral(": prompt option refused: ") + word.left(64));
                Effects.Prompt.Actions_Changed();
                Effects.Prompt.Prompt_Ends();
                return;  // the turn runs out on the server
            }
            Bet_Min = *low;
            Bet_Max = *high;
            // A step of 0 or less would divide by nothing: one cent.
            Bet_Step = step && *step > 0 ? *step : 1;
            Pot_Extra = extra.value_or(1);
            const QString caption = Effects.Client.Text(
                raise ? QStringLiteral("table_player_raise") : QStringLiteral("table_bet_caption"));
            const TAction action = raise ? TAction::Raise : TAction::Bet;
            Actions.Button2 = {true, caption + u' ' + Shown_Amount(Bet_Min), action, Bet_Min};
            // A later bet or raise word in the same prompt replaces what an earlier one offered.
            Actions.Button4 = {};
            Actions.AllIn = {};
            Actions.Edit_Visible = Actions.Slider_Visible = Actions.Min_Visible = false;
            // A single possible amount needs no slider: Button2 alone offers it. The test also
            // guarantees the lowest-first order that the clamp below requires.
            if (Bet_Max > Bet_Min) {
                Actions.Edit_Visible = true;
                Actions.Edit_Text = Shown_Amount(Bet_Min).mid(Currency_Prefix.size());
                Actions.Edit_Text.chop(Currency_Suffix.size());
                Actions.Slider_Step = int(std::min<qint64>(Bet_Step, INT_MAX));
                Set_Slider_Range();
                Actions.Slider_Pos = Actions.Slider_Min;
                Actions.Slider_Visible = Actions.Min_Visible = true;
                Actions.Min_Text = Actions.Edit_Text;
                // Only a maximum that is the whole stack is "all in" (a pot limit may be less).
                const bool allIn =
                    Limit_Type == 2 || !seated || balance <= 0 || Bet_Max >= stack;
                Actions.AllIn = {allIn, QStringLiteral("All in ") + Shown_Amount(Bet_Max),
                                 TAction::None, Bet_Max};
                qint64 amount = Bet_Max;
                if (Limit_Type == 2) {
                    // With a Pot of 1000, Pot_Extra 300 and Bet_Min 200 the pot bet is 1100 and is
                    // taken if both balance and Bet_Max reach it. With a balance of 800 it is not;
                    // a Bet_Max of 1000 or more then gives 1000, and a stack of 900 lowers that to
                    // 900.
                    const qint64 pot_bet = Pot_Extra + Pot - Bet_Min;
                    if (pot_bet > 0 && balance >= pot_bet && Bet_Max >= pot_bet)
                        amount = pot_bet;
                    else if (Bet_Max >= Pot)
                        amount = Pot;
                }
                // What the click puts in: never below the minimum, above the stack or above
                // what the server allows.
                if (seated && balance > 0) amount = std::min(amount, stack);
                amount = std::clamp(amount, Bet_Min, Bet_Max);
                Actions.Button4 = {true, caption + u' ' + Shown_Amount(amount), action, amount};
            }
            if (raise) Effects.View.Redraw();
        }
    }
    Effects.Prompt.Actions_Changed();
    Effects.Prompt.Prompt_Ends();
}

// ---------------------------------------------------------------- the commands

void TTable_Game::Set_Actions_invisible() {
    // Only the Visible flags fall; actions and amounts stay. Button7 is spared while it means
    // Back, or a player sitting out would lose the button that brings them back. Callers rely on
    // the publishing at the end.
    for (TAction_Button* b :
         {&Actions.Button9, &Actions.Button2, &Actions.Button3, &Actions.Button4, &Actions.AllIn})
        b->Visible = false;
    Actions.Slider_Visible = Actions.Min_Visible = Actions.Edit_Visible = false;
    if (Actions.Button7.Action != TAction::Back) Actions.Button7.Visible = false;
    Effects.Prompt.Actions_Changed();
}

void TTable_Game::Send_Muck() {
    // Sent on the game connection, so that is the one that must be up.
    if (Table_Index.isEmpty() || !Effects.Link.Game_Connected()) return;
    Effects.Link.Send(
        QStringLiteral("CLIENT ") + Table_Index +
        (Effects.Client.Option_On(6) ? QStringLiteral(" muck 1") : QStringLiteral(" muck 0")));
}

void TTable_Game::Button7Click() {
    const QString client = QStringLiteral("CLIENT ") + Table_Index + u' ';
    switch (Actions.Button7.Action) {
        case TAction::Back:
            Effects.Link.Send(client + QStringLiteral("out 0"));
            // Both boxes must go: Sit_Out would refuse the next ante, and Auto_Fold goes with
            // Taken_Out, which would fold the next prompt. Resetting the action lets
            // Set_Actions_invisible hide the button again.
            Set_Option_Box(&TOption_Boxes::Sit_Out, false);
            Option_Boxes.Wait_BB_Visible = Has_Blind;
            Taken_Out = false;
            Set_Option_Box(&TOption_Boxes::Auto_Fold, false);
            Actions.Button7.Visible = false;
            Actions.Button7.Action = TAction::None;
            Effects.Prompt.Actions_Changed();
            return;
        case TAction::Ante:
        case TAction::Post:
            if (Actions.Button7.Action == TAction::Post) Option_Boxes.Wait_BB_Visible = false;
            Actions.Button7.Visible = Actions.Button3.Visible = false;
            Stop_My_Clock();
            Effects.Prompt.Actions_Changed();
            Effects.Link.Send(client + QStringLiteral("ante 1"));
            if (First_Ante_Hint) {
                First_Ante_Hint = false;
                if (Ring_Table())
                    Effects.View.Show_Message_Bar(
                        QStringLiteral("I"),
                        Effects.Client.Text(
                            Has_Blind ? QStringLiteral("SYouMaySelectTheAutoBlindCheckbox")
                                      : QStringLiteral("SYouMaySelectTheAutoAnteCheckboxT")),
                        10);
            }
            return;
        case TAction::Fold:
            // The question opens only when a check is on offer and Button9 holds no call or
            // bring-in. Nothing is sent yet: Free_Fold_Answer sends the fold or the check once the
            // player has replied.
            if (Actions.Button3.Visible && Actions.Button3.Action == TAction::Check &&
                !Actions.Button9.Visible && Actions.Button9.Action != TAction::Bring_In) {
                Effects.Prompt.Ask_Free_Fold();  // checking is free: ask first
                return;
            }
            Set_Actions_invisible();
            Effects.Link.Send(client + QStringLiteral("fold"));
            return;
        default:
            return;
    }
}

void TTable_Game::Free_Fold_Answer(bool yes) {
    Set_Actions_invisible();
    Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index +
                      (yes ? QStringLiteral(" fold") : QStringLiteral(" check")));
}

void TTable_Game::Button3Click() {
    // Check and sit out share this button. A sit-out answers an ante prompt, so it also stops the
    // clock that can_ante started.
    if (Actions.Button3.Action != TAction::Check && Actions.Button3.Action != TAction::Sit_Out)
        return;
    Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index +
                      (Actions.Button3.Action == TAction::Sit_Out ? QStringLiteral(" ante 0")
                                                                  : QStringLiteral(" check")));
    if (Actions.Button3.Action == TAction::Sit_Out) Stop_My_Clock();
    Set_Actions_invisible();
}

void TTable_Game::Stop_My_Clock() {
    if (My_Seat < 0 || My_Seat >= kChairs) return;
    TPlayer& p = Player(My_Seat);
    p.On_Turn = false;
    p.Gauge_Value = 0;
    p.Gauge_Visible = false;
    Effects.View.Redraw();
}

void TTable_Game::Button9Click() {
    const TAction_Button& b = Actions.Button9;
    // A call is sent without an amount, a bring-in as a bet in cents. Anything else leaves the
    // buttons up.
    if (b.Action == TAction::Call) {
        Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index + QStringLiteral(" call"));
    } else if (b.Action == TAction::Bring_In && b.Amount) {
        Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index + QStringLiteral(" bet ") +
                          QString::number(*b.Amount));
    } else {
        return;
    }
    Set_Actions_invisible();
}

namespace {

// The line of a bet or raise button, empty when it has no action of that kind.
QString Bet_Line(const QString& slot, const TAction_Button& b) {
    if (b.Action != TAction::Bet && b.Action != TAction::Raise) return QString();
    // Ends in a space: the caller adds the amount in cents, as in "CLIENT 12 raise 400".
    return QStringLiteral("CLIENT ") + slot +
           (b.Action == TAction::Bet ? QStringLiteral(" bet ") : QStringLiteral(" raise "));
}

}  // namespace

void TTable_Game::Button2Click() {
    const QString line = Bet_Line(Table_Index, Actions.Button2);
    if (line.isEmpty()) return;
    // An error leaves the buttons up for another try. The range is not tested here: the slider and
    // the edit keep to Bet_Min and Bet_Max when they set this amount.
    if (!Actions.Button2.Amount || *Actions.Button2.Amount <= 0) {
        Effects.Prompt.Show_Error(Effects.Client.Text(QStringLiteral("SPleaseEnterAValidAmount")));
        return;
    }
    Effects.Link.Send(line + QString::number(*Actions.Button2.Amount));
    Set_Actions_invisible();
}

void TTable_Game::Button4Click() {
    const QString line = Bet_Line(Table_Index, Actions.Button4);
    if (line.isEmpty()) return;
    if (!Actions.Button4.Amount || *Actions.Button4.Amount <= 0) {
        Effects.Prompt.Show_Error(Effects.Client.Text(QStringLiteral("SPleaseEnterAValidAmount")));
        return;
    }
    Effects.Link.Send(line + QString::number(*Actions.Button4.Amount));
    Set_Actions_invisible();
}

namespace {

// cents as the slider and the edit show them: two decimals, at least five characters.
QString Slider_Text(qint64 cents, bool tournament) {
    // 1234 gives "12.34" and 5 gives " 0.05", padded to five. A tournament cuts the point and what
    // follows after the padding, so 500 becomes " 5"; Edit_betChange trims such blanks.
    const qint64 whole = cents / 100, part = cents % 100;
    QString text =
        QString::number(whole) + u'.' + QStringLiteral("%1").arg(part, 2, 10, QChar(u'0'));
    text = text.rightJustified(5, u' ');
    if (tournament) text = text.section(u'.', 0, 0);
    return text;
}

}  // namespace

void TTable_Game::Set_Slider_Range() {
    if (Bet_Step <= 0) Bet_Step = 1;
    // Positions are whole steps; the last one is the maximum itself, so a maximum that is not a
    // whole number of steps is still reached, and sent as it is.
    Actions.Slider_Min = int(std::clamp<qint64>(Bet_Min / Bet_Step, 0, INT_MAX));
    // With Bet_Min 200, Bet_Max 1050 and a step of 100 the slider runs from 2 to 11: 10 stands for
    // 1000 and the extra position 11 for 1050.
    const qint64 top = Bet_Max / Bet_Step + (Bet_Max % Bet_Step > 0 ? 1 : 0);
    Actions.Slider_Max = int(std::clamp<qint64>(top, 0, INT_MAX));
}

qint64 TTable_Game::Slider_Cents(int position) const {
    // The first position may lie below the minimum: 250 with a step of 100 starts at 2, and the
    // clamp lifts 200 to 250. The product is widened to 64 bits before it can overflow.
    if (position >= Actions.Slider_Max) return Bet_Max;
    return std::clamp<qint64>(qint64(position) * Bet_Step, Bet_Min, Bet_Max);
}

void TTable_Game::TrackBar1Change(int position) {
    // Position 0 only publishes and leaves Button2 as it was; a higher one still below Slider_Min
    // counts as Slider_Min. Caption, amount and edit text are then set together, so what is shown
    // is what Button2Click sends.
    Set_Slider_Range();
    Actions.Slider_Pos = std::clamp(position, 0, std::max(Actions.Slider_Max, 0));
    if (Actions.Slider_Pos <= 0) {
        Effects.Prompt.Actions_Changed();
        return;
    }
    const qint64 cents = Slider_Cents(std::max(Actions.Slider_Min, Actions.Slider_Pos));
    const QString amount = Slider_Text(cents, Table_Mode == u"Tournament");
    const bool raise = Actions.Button2.Action == TAction::Raise;
    Actions.Button2.Caption = Effects.Client.Text(raise ? QStringLiteral("table_player_raise")
                                                        : QStringLiteral("table_bet_caption")) +
                              u' ' + Currency_Prefix + amount + Currency_Suffix;
    Actions.Button2.Action = raise ? TAction::Raise : TAction::Bet;
    Actions.Button2.Amount = cents;
    Actions.Edit_Text = amount;
    Effects.Prompt.Actions_Changed();
}

void TTable_Game::Edit_betChange(const QString& text) {
    Actions.Edit_Text = text;  // the edit shows what the player typed
    const bool tournament = Table_Mode == u"Tournament";
    const Amount_Result typed = Parse_Amount_Cents(text.trimmed());
    if (!typed.cents) return;  // not an amount yet: nothing changes
    const qint64 typedCents = *typed.cents;
    if (typedCents < Bet_Min || typedCents > Bet_Max) return;
    Set_Slider_Range();
    // Rounded down to a step, but never below the minimum, and the maximum stays whole.
    const qint64 step = Bet_Step;
    // With a minimum of 250 and a step of 100, 370 becomes 300 and 270 becomes 250, since 200
    // would be too low. The edit is not rewritten, so the player can go on typing.
    const qint64 cents =
        typedCents == Bet_Max ? Bet_Max : std::max(typedCents / step * step, Bet_Min);
    const bool raise = Actions.Button2.Action == TAction::Raise;
    Actions.Button2.Caption = Effects.Client.Text(raise ? QStringLiteral("table_player_raise")
                                                        : QStringLiteral("table_bet_caption")) +
                              u' ' + Currency_Prefix + Slider_Text(cents, tournament) +
                              Currency_Suffix;
    Actions.Button2.Action = raise ? TAction::Raise : TAction::Bet;
    Actions.Button2.Amount = cents;
    Actions.Slider_Pos = cents == Bet_Max ? Actions.Slider_Max
                                          : int(std::clamp<qint64>(cents / step, 0, INT_MAX));
    Effects.Prompt.Actions_Changed();
}

void TTable_Game::spSkinBtnAllInClick() {
    // Only chooses the maximum; Button2 still has to be clicked to send it.
    TrackBar1Change(Actions.Slider_Max);
}

void TTable_Game::Set_Option_Box(bool TOption_Boxes::*box, bool checked) {
    // Wait_BB is told to the server and Auto_Fold sets Taken_Out with it, which makes Can_others
    // fold. Change these two through this method, or server and flag fall behind the box.
    Option_Boxes.*box = checked;
    if (box == &TOption_Boxes::Wait_BB)
        Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index +
                          (checked ? QStringLiteral(" wait_BB 1") : QStringLiteral(" wait_BB 0")));
    else if (box == &TOption_Boxes::Auto_Fold)
        Taken_Out = checked;
    Effects.Prompt.Actions_Changed();
}

void TTable_Game::Button10Click() {
    // Undoes Taken_Out_Controls: clearing Auto_Fold also clears Taken_Out, and with Button10 gone
    // Update_PrePlayButtons may show the panel again.
    Option_Boxes.Auto_Fold_Visible = true;
    Set_Option_Box(&TOption_Boxes::Auto_Fold, false);
    Actions.Button10_Visible = false;
    Effects.Prompt.Actions_Changed();
}

void TTable_Game::Sitting_Out_Controls(bool out, const QStringList&) {
    Option_Boxes.Sit_Out_Enabled = Option_Boxes.Auto_Ante_Enabled = !out;
    if (out) {
        Hide_PrePlayButtons();
        Actions.Button7 = {true, Effects.Client.Text(QStringLiteral("table_button_im_back")),
                           TAction::Back, std::nullopt};
        Actions.Button7_Tag = 0;
        Actions.Button3.Visible = false;
    } else {
        Actions.Button7.Visible = false;
        Actions.Button7.Action = TAction::None;
        Set_Option_Box(&TOption_Boxes::Sit_Out, false);
    }
    Effects.Prompt.Actions_Changed();
}

void TTable_Game::Taken_Out_Controls() {
    Hide_PrePlayButtons();
    Actions.Button10_Visible = true;
    Effects.Prompt.Actions_Changed();
}

// ---------------------------------------------------------------- the pre-play boxes

void TTable_Game::Set_PrePlay_Box(int tag, bool checked) {
    if (tag < kCheckFold || tag > kRaiseAny) return;
    PrePlay.Box[size_t(tag)].Checked = checked;
    // Setting a box in code runs the same handler as a click. This does not recurse without end:
    // only a tick unticks the others, and an untick stops there.
    PrePlayCheckBoxClick(tag);
}

void TTable_Game::PrePlayCheckBoxClick(int tag) {
    if (tag < kCheckFold || tag > kRaiseAny) return;
    if (PrePlay.Box[size_t(tag)].Checked) {
        // If kFoldBox was the choice and kCallAny is ticked, unticking kFoldBox sets the choice to
        // 0 and the next line makes it kCallAny. Ticking one box therefore leaves just that one.
        Uncheck_PrePlayBoxes(tag);
        PrePlay_Choice = tag;
        // These two answers depend on the price, so the number of bets at the time of the tick is
        // kept; Set_PrePlayState withdraws them when it has risen.
        if (tag == kCheckCall || tag == kBetRaise) PrePlay_Bets = Bets_In_Round;
    } else if (PrePlay_Choice == tag) {
        // Another box's unchecking leaves the choice alone.
        PrePlay_Choice = 0;
    }
    Effects.Prompt.Actions_Changed();
}

void TTable_Game::Uncheck_PrePlayBoxes(int tag) {
    if (tag == -1) PrePlay_Choice = 0;
    for (int i = kCheckFold; i <= kRaiseAny; ++i)
        if (i != tag) Set_PrePlay_Box(i, false);
}

void TTable_Game::Set_PrePlayBoxEnabled(int tag, bool enabled) {
    TPrePlay_Box& box = PrePlay.Box[size_t(tag)];
    // An unchanged state returns early, so repeated updates keep the player's tick. Disabling
    // unticks the box before hiding it, or a hidden box could still answer. The tag is used as an
    // index unchecked.
    if (box.Enabled == enabled) return;
    box.Enabled = enabled;
    if (enabled) {
        box.Visible = true;
    } else {
        Set_PrePlay_Box(tag, false);
        box.Visible = false;
    }
}

void TTable_Game::Cancel_PrePlayBox(int tag, bool enabled) {
    // Unlike Set_PrePlayBoxEnabled this also unticks a box that stays enabled, where the early
    // return there would leave the tick.
    if (PrePlay.Box[size_t(tag)].Checked) {
        Set_PrePlay_Box(tag, false);
        PrePlay_Choice = 0;
    }
    Set_PrePlayBoxEnabled(tag, enabled);
}

void TTable_Game::Set_PrePlayState(bool facingBet, int limitKind) {
    if (limitKind == 0) {
        Set_PrePlayBoxEnabled(kCallAny, true);
        if (Limit_Bets < 4) {
            Set_PrePlayBoxEnabled(kBetRaise, true);
            Set_PrePlayBoxEnabled(kRaiseAny, true);
        } else {
            Cancel_PrePlayBox(kBetRaise, false);
            Cancel_PrePlayBox(kRaiseAny, false);
        }
        Set_PrePlayBoxEnabled(kCallAny, true);
        Set_PrePlayBoxEnabled(kRaiseAny, true);
    } else {
        Set_PrePlayBoxEnabled(kBetRaise, false);
        Set_PrePlayBoxEnabled(kCallAny, false);
        Set_PrePlayBoxEnabled(kRaiseAny, false);
    }
    // For a box ticked at one bet PrePlay_Bets is 1; once Bets_In_Round is 2 the tick is dropped,
    // though the box stays on offer. Otherwise the player could pay more than they agreed to.
    // kBetRaise needs this only for limitKind 0, as it is already off elsewhere.
    if ((PrePlay.Box[kCheckCall].Checked || PrePlay.Box[kBetRaise].Checked) &&
        Bets_In_Round > PrePlay_Bets) {
        Cancel_PrePlayBox(kCheckCall, true);
        if (limitKind == 0) Cancel_PrePlayBox(kBetRaise, true);
    }
    PrePlay.Box[kCheckFold].Caption_Key =
        facingBet ? QStringLiteral("table_fold_pp") : QStringLiteral("table_check_fold_pp");
    PrePlay.Box[kCheckCall].Caption_Key =
        facingBet ? QStringLiteral("table_call_pp") : QStringLiteral("table_check_call_pp");
    PrePlay.Box[kBetRaise].Caption_Key =
        facingBet ? QStringLiteral("table_raise_pp") : QStringLiteral("table_bet_pp");
    // Facing a bet, the first box already reads fold, so a separate fold box would repeat it.
    Set_PrePlayBoxEnabled(kFoldBox, !facingBet);
    Effects.Prompt.Actions_Changed();
}

bool TTable_Game::Can_PrePlay() const {
    if (My_Seat < 0 || My_Seat >= kChairs) return false;
    const TPlayer& p = Player(My_Seat);
    return p.Card_Count > 0 && p.Balance > 0;
}

bool TTable_Game::Is_MyTurn() const {
    return My_Seat >= 0 && My_Seat < kChairs && Player(My_Seat).On_Turn;
}

void TTable_Game::Update_PrePlayButtons() {
    if (!Can_PrePlay() || Is_MyTurn()) {
        Hide_PrePlayButtons();
        return;
    }
    // Showing comes before the state, because bringing the panel up clears the ticks and the state
    // then works on empty boxes.
    if (!Actions.Button10_Visible) Show_PrePlayButtons();
    Set_PrePlayState(Bets_Made(), Limit_Type);
}

void TTable_Game::Show_PrePlayButtons() {
    // Ticks are cleared only when the panel goes from hidden to shown; calls while it is up leave
    // them alone.
    if (!PrePlay.Panel_Visible) {
        Uncheck_PrePlayBoxes(-1);
        PrePlay_Choice = 0;
        PrePlay.Panel_Visible = true;
        Effects.Prompt.Actions_Changed();
    }
}

void TTable_Game::Hide_PrePlayButtons() {
    if (PrePlay.Panel_Visible) {
        // PrePlay_Choice is left as it is: Can_others hides the panel first and reads the choice
        // afterwards, so clearing it here would lose the player's answer.
        PrePlay.Panel_Visible = false;
        Effects.Prompt.Actions_Changed();
    }
}
