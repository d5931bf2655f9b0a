// The tournament's money and breaks: prizes and tickets, payouts, the pool, breaks and the
// blind level's clock.
#include <algorithm>

#include "client/tournament/tourn_line_helpers.h"
#include "client/tournament/tournament_state.h"

using namespace tourn_detail;
using W = TTourn_Words;

// Counts as open when no opening time is set or the server clock is not known yet; at the exact
// opening second it is open too.
bool TTournament_State::Registration_Not_Open() const {
    return Reg_Open_Time != 0 && Server_Now && Reg_Open_Time > *Server_Now;
}

QString TTournament_State::Share_Amount(const QString& share) const {
    // Shares are ten-thousandths of the pool; the pool is in cents.
    const auto v = Tourn_Number(share);
    // A share that is not a number is shown as it came, without currency signs.
    if (!v) return share;
    // Divides by 10000 for the share and by 100 for the cents: a share of 2500 in a pool of 20000
    // cents is 50.00.
    return Currency_Prefix +
           QString::number(double((long double)(*v) * Prize_Pool / 1000000.0L), 'f', 2) +
           Currency_Suffix;
}

QString TTournament_State::Share_Tw_Text() const {
    return QStringLiteral("ZentakPoker Tourney, ") + Label(TLabel::Label_Game).Text +
           QStringLiteral(", Buy in:") + Label(TLabel::Label_Buyin).Text +
           QStringLiteral(", Price pool: ") + Label(TLabel::LbPotValue).Text + QStringLiteral(" at ");
}

QString TTournament_State::Share_Tw_Handle() const {
    // Spaces go so that the hashtag stays one word: "Sunday Big Game" becomes "#SundayBigGame".
    QString name = Label(TLabel::lTournNameValue).Text;
    name.remove(u' ');
    return u'#' + name;
}

void TTournament_State::Info_Prize_Total(const W& w) {
    // A burst sent again lists its prizes again.
    Prize_List.clear();
    // The number of prize lines to follow, counted down by GR_Tourn_info_Prizes. A missing or
    // unreadable count is 0, so registration is then decided here at once.
    Prizes_Pending = int(Tourn_Number(w.At(6)).value_or(0));
    if (Prizes_Pending <= 0) Register_Visible = true;
    // Comes after the line above, so an opening time still ahead wins even when there are no
    // prizes to wait for.
    if (Registration_Not_Open()) Register_Visible = false;
    Is_Out = FinIfOut();
    Refresh_Join_Button(true);
    Texts_Dirty = true;
}

void TTournament_State::GR_Tourn_info_Prizes(const W& w) {
    --Prizes_Pending;
    Prize_List.push_back({w.At(5), w.Value(6), Cents_Of(w.Value(7)), w.Value(8),
                          w.Join_From(9, QStringLiteral(" "))});
    // The last expected line settles the button, and so does a line beyond the announced count,
    // since the counter is then below 0.
    if (Prizes_Pending <= 0) {
        Register_Visible = !Registration_Not_Open();
        Is_Out = FinIfOut();
        Refresh_Join_Button(true);
        Texts_Dirty = true;
    }
}

void TTournament_State::Payout_Start(const W&) {
    Payout_List.clear();
}

void TTournament_State::Prize_Payout_Start(const W&) {
    Prize_Payout_List.clear();
}

void TTournament_State::Gr_Tourn_Pay_out(const W& w) {
    const QString start = w.Lookup(QStringLiteral("start")).value_or(QString());
    const QString end = w.Lookup(QStringLiteral("end")).value_or(QString());
    Payout_List.push_back({start == end ? start : start + QStringLiteral(" to ") + end,
                           w.Lookup(QStringLiteral("cut")).value_or(QString())});
}

void TTournament_State::Gr_Tourn_PrizePay_out(const W& w) {
    const auto start = Tourn_Number(w.Lookup(QStringLiteral("start")).value_or(QString()));
    const auto end = Tourn_Number(w.Lookup(QStringLiteral("end")).value_or(QString()));
    if (!start || !end) {
        Drop(w, QStringLiteral("places are not numbers"));
        return;
    }
    const QString line = w.Line();
    const qsizetype at = line.indexOf(QStringLiteral("name="));
    // Read from the raw line, not the split words, so a name with spaces stays whole; 5 is the
    // length of "name=", and at most 50 characters are kept.
    const QString name = at < 0 ? QString() : line.mid(at + 5, 50);
    // At most as many places as a large tournament pays.
    for (qint64 p = *start; p <= *end && Prize_Payout_List.size() < 10000; ++p)
        Prize_Payout_List.push_back({int(p), name});
}

void TTournament_State::Payout_End(const W&) {
    static constexpr TLabel pots[] = {TLabel::LbPot1, TLabel::LbPot2, TLabel::LbPot3};
    for (size_t i = 0; i < 3 && i < Payout_List.size(); ++i) {
        const TTourn_Payout& p = Payout_List[i];
        // With no pool a share has no amount, so the pot label's text is used; Info_Pot runs this
        // again when the pool arrives.
        const QString value = Prize_Pool > 0 ? Share_Amount(p.Share) : Label(TLabel::LbPotValue).Text;
        Set(pots[i], QString::number(i + 1) + QStringLiteral(" : ") + value);
        Show(pots[i], true);
    }
    More_Prizes_Visible = true;
    Texts_Dirty = true;
}

void TTournament_State::Info_Pot(const W& w) {
    // The pool and its label are both set before Payout_End, which reads them.
    Prize_Pool = Cents_Of(w.Value(5));
    Set(TLabel::LbPotValue, Amount_Text(Prize_Pool));
    // Prize lines shown before the pool was known show their amounts now.
    if (More_Prizes_Visible) Payout_End(w);
}

void TTournament_State::House(const W&) {}

TPrize_Popup_Texts TTournament_State::Prize_Popup_Parts() const {
    const QString end = QStringLiteral("\r\n");
    const bool bonus = !Prize_Payout_List.empty();
    TPrize_Popup_Texts t;
    // Without a pool, the bonus prizes are all there is to win.
    if (!bonus || Prize_Pool > 0) {
        t.Pot = QStringLiteral("Total Pot: ") + Amount_Text(Prize_Pool);
        for (const TTourn_Payout& p : Payout_List)
            t.Pot_Cont += p.Place + QStringLiteral(" : ") + Share_Amount(p.Share) + end;
    }
    if (bonus) {
        t.Bonus = Prize_Pool > 0 ? QStringLiteral("Bonus: ") : QStringLiteral("Bonus prize: ");
        // By place, each under its own place number.
        std::vector<TTourn_Prize_Payout> places = Prize_Payout_List;
        // Sorts a copy, so the stored list keeps its arrival order; stable, so several prizes for
        // one place also stay in that order.
        std::stable_sort(places.begin(), places.end(),
                         [](const auto& a, const auto& b) { return a.Place < b.Place; });
        for (const TTourn_Prize_Payout& p : places)
            t.Bonus_Cont += QString::number(p.Place) + QStringLiteral(" : ") + p.Name + end;
    }
    for (const QString& s : No_Player_Pot_List) t.No_Player_Pot += s + end;
    return t;
}

QString TTournament_State::Prize_Popup_Text() const {
    const QString end = QStringLiteral("\r\n");
    const TPrize_Popup_Texts t = Prize_Popup_Parts();
    return (t.Pot.isEmpty() ? QString() : t.Pot + end) + t.Pot_Cont +
           (t.Bonus.isEmpty() ? QString() : t.Bonus + end) + t.Bonus_Cont + t.No_Player_Pot;
}

void TTournament_State::GR_Tourn_info_break(const W& w) {
    for (int i = 5; i < w.Count(); ++i) {
        const QString key = w.Key(i);
        const auto v = Tourn_Number(w.Value(i));
        if (!v) continue;
        if (key == u"left") {
            Next_Break_Secs = 0;
            On_Break = true;
            // The remaining seconds become an end time on the server clock, which Count_Down_Tick
            // compares with its own time.
            Break_End = Server_Now.value_or(0) + *v;
        } else if (key == u"next") {
            Next_Break_Secs = int(*v);
            On_Break = false;
        } else if (key == u"interval") {
            Break_Interval = int(*v);
            if (Next_Break_Secs == 0) Next_Break_Secs = Break_Interval;
            // Builds on what earlier keys of the line set: next=600 with interval=3600 gives 4200
            // seconds to the break after. If Next_Break_Secs was 0, the interval has just replaced
            // it and the sum is 7200.
            Break_After_Secs = Next_Break_Secs + Break_Interval;
        }
    }
}

// A -1 ends the reading and leaves the blind clock as it is, except that a time read earlier on
// the line is kept.
void TTournament_State::GR_Tourn_Expiry_round(const W& w) {
    for (int i = 5; i < w.Count(); ++i) {
        const QString key = w.Key(i), value = w.Value(i);
        if (key == u"matched" && value == u"-1") return;
        if (key == u"time") {
            if (value == u"-1") return;
            if (const auto v = Tourn_Number(value)) Next_Blind_Secs = int(*v);
        }
    }
}

void TTournament_State::Break_Start(const W& w) {
    On_Break = true;
    Break_End = Server_Now.value_or(0) + Tourn_Number(w.At(5)).value_or(0);
}

void TTournament_State::Break_Next(const W&) {
    // Must be cleared along with the bars: while On_Break is set, Count_Down_Tick would put them
    // up again on its next tick.
    On_Break = false;
    // The break's bars go with the break.
    for (int slot : fx_->Our_Tables()) {
        fx_->Hide_Tournament_Panel(slot);
        fx_->Hide_Table_Bar(slot);
    }
}
