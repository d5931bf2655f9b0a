/*
 * Applies the events of a card table to its seats and keeps what a painter needs: names, money,
 * card pictures and positions, chip stacks. A betting event ends the seat's turn, moves the amount
 * from the balance into the pot and the seat's bet, then has the whole bet redrawn as chips. A
 * dealt card is checked, given a place in the seat, matched to a picture file and positioned from
 * the table's layout points. Cards and seats reach shared state such as the pot, options and
 * points through back pointers that the TSeat_Table constructor sets.
 */
#include "client/table/seat_state.h"

#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "client/table/player_notes.h"
#include "common/fields.h"

// The order matters: Draw_Chips walks this from the back and takes the largest chips first. The 1
// at the front lets every positive amount come out without a remainder.
const std::array<qint64, 14> Chip_Denominations = {
    1, 5, 10, 25, 50, 100, 500, 2500, 10000, 50000, 100000, 500000, 2500000, 10000000};

// Three ranges of cents give three name forms: 25 becomes "chip25c.gif", 2500 becomes "chip25.gif"
// and 500000 becomes "chip5k.gif". The divisions drop remainders, so a new denomination must be a
// whole multiple of 100 or 100000 in its range.
QString Chip_Picture_Name(qint64 value) {
    if (value < 100) return QStringLiteral("chip%1c.gif").arg(value);
    if (value < 100000) return QStringLiteral("chip%1.gif").arg(value / 100);
    return QStringLiteral("chip%1k.gif").arg(value / 100000);
}

bool Is_Card_Code(const QString& code) {
    // Static, so the pattern is built once and not for every card checked.
    static const QRegularExpression kCode(QStringLiteral("^(?:[2-9TJQKA1][cdhsCDHS]|xx|00)$"));
    return kCode.match(code).hasMatch();
}

QString Card_File(const QString& name, const QString& extension) {
    QString file = name;
    // The length test limits this to card codes: "1h" becomes "Ah", while a longer name such as
    // "cardback" passes through unchanged.
    if (file.size() == 2 && file[0] == u'1') file[0] = u'A';
    return QStringLiteral("Images\\") + file + extension;
}

void Four_Colour(QImage& picture, QChar suit) {
    suit = suit.toLower();
    if (suit != u'c' && suit != u'd') return;
    // In this format each pixel is one 32-bit QRgb, which the cast of the scan line below relies
    // on. For a club or diamond the caller's picture therefore ends up as ARGB32; for the other
    // suits it keeps its format.
    QImage copy = picture.convertToFormat(QImage::Format_ARGB32);
    // qRgb sets alpha to 255, so only fully opaque pixels of exactly these colours match. Blended
    // pixels at the edge of a symbol keep their colour.
    const QRgb club1 = qRgb(23, 23, 23), club2 = qRgb(31, 26, 23), diamond = qRgb(179, 38, 33);
    const QRgb green = qRgb(10, 140, 10), blue = qRgb(10, 10, 255);
    for (int y = 0; y < copy.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            if (suit == u'c' && (line[x] == club1 || line[x] == club2))
                line[x] = green;
            else if (suit == u'd' && line[x] == diamond)
                line[x] = blue;
        }
    }
    picture = copy;
}

namespace {

// Server amounts are added without overflowing: a sum beyond the range stays at its end.
qint64 Sum(qint64 a, qint64 b) {
    qint64 r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    // Two numbers overflow only when both have the same sign, so the sign of b alone tells which
    // end was passed.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// A balance word of the server in cents; out of range stays at the range's end.
qint64 Cents_Of(const QString& text) {
    const long double v = Str_To_Float(text);
    // Only NaN differs from itself. It counts as zero here because it would slip through both
    // range tests below and has no meaningful rounding.
    if (!(v == v)) return 0;
    // The bound lies a little below the largest qint64, about 9.223e18, so the conversion to
    // double and the rounding further down cannot leave the range.
    if (v >= 9.2e18L) return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18L) return std::numeric_limits<qint64>::min();
    return std::llround(double(v));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cards

void TCard::Show_Code(const QString& code) {
    // A repeated code changes nothing, not even visibility or dimming. A caller that needs the
    // card on the table must show it itself, as Deal_Card does.
    if (code == Code) return;
    // The code becomes part of a file name, so anything outside the known forms stops here and the
    // card keeps its former code and picture. The log gets at most 16 characters of it.
    if (!code.isEmpty() && code != u"cardback" && !Is_Card_Code(code)) {
        Player->Table->Effects.Client.Log(QStringLiteral("card code refused: ") + code.left(16));
        return;
    }
    // Must be set before Load_Picture, which takes the suit from Code and not from the file name.
    Code = code;
    if (code.isEmpty()) {
        Hide();
        return;
    }
    Reset_Size();
    Set_Dimmed(false);
    Load_Picture(code.startsWith(u"cardback") ? Card_File(code, QStringLiteral(".png"))
                                              : Card_File(code, QStringLiteral(".emf")));
}

bool TCard::Reveal(bool faceUp) {
    TSeat_Table& table = *Player->Table;
    // "xx" and "00" pass the code check but name no real face, so they are excluded separately.
    if (!Is_Card_Code(Face) || Face == u"xx" || Face == u"00") return false;
    Code = Face;
    // The user's own cards show their face whatever faceUp says; another seat's cards show the
    // back unless faceUp is set.
    const QString name = (!faceUp && !Player->Is_Me) ? QStringLiteral("cardback") : Face;
    const QString file = name.startsWith(u"cardback") ? Card_File(name, QStringLiteral(".gif"))
                                                      : Card_File(name, QStringLiteral(".emf"));
    // Tested here so that a missing file is answered with false and the picture on show stays,
    // instead of Load_Picture putting the back in its place.
    if (!table.Effects.Client.Picture_Exists(file)) return false;
    Reset_Size();
    Set_Dimmed(false);
    Load_Picture(file);
    // Divisor 2 leaves the upper half of the card visible: 64 / 2 gives a panel 32 high.
    Set_Size(Card_Width, Card_Height, false, 2, 1);
    Show();
    return true;
}

bool TCard::Load_Picture(const QString& file) {
    TSeat_Table& table = *Player->Table;
    const QString code = Code.trimmed();
    // The suit is the last character of the code, "h" for "Ah". A null QChar means that there is
    // no suit to recolour.
    Suit = code.startsWith(u"cardback") || code.isEmpty() ? QChar() : code.back();
    if (table.Effects.Client.Picture_Exists(file)) {
        Picture = file;
        return true;
    }
    // The back stands in for a face the installation lacks.
    table.Report_Missing_Picture(file);
    // The suit is cleared with the face, since the back has none. The false result tells the
    // caller that the requested file is not the one shown.
    Picture = Card_File(QStringLiteral("cardback"), QStringLiteral(".png"));
    Suit = QChar();
    return false;
}

void TCard::Set_Dimmed(bool on) {
    Dimmed = on;
}

void TCard::Set_Visible(bool on) {
    Visible = on;
    // Showing a card this way also ends the greyed look a fold may have left. Show() only sets the
    // flag and keeps the dimming.
    if (on && Dimmed) Set_Dimmed(false);
}

// Size is the full picture, the panel the part of it that shows. With height 64, a border, divisor
// 2 and factor 1 the panel is 2 * 2 + 32 = 36 high. A divisor of 0 counts as 1.
void TCard::Set_Size(int width, int height, bool border, int divisor, double factor) {
    Size = QSize(width, height);
    Offset = border ? 2 : 0;
    Panel_Width = width + 2 * Offset;
    Panel_Height = 2 * Offset + int(std::lround(factor * height / (divisor ? divisor : 1)));
}

void TCard::Image_Click() {
    const TSeat_Table& table = *Player->Table;
    if (!table.Discard_Mode || !table.Discard_Open || Player->Number != table.My_Seat) return;
    // A marked card stands 10 pixels higher and a second click lowers it again. Apply_Points uses
    // the same 10 for selected cards, so the two must change together.
    Pos.ry() += Selected ? 10 : -10;
    Selected = !Selected;
    Player->Table->Effects.View.Redraw();
}

// ---------------------------------------------------------------------------------------------
// Seats

bool TPlayer::Dealer_Lines() const {
    // Either option silences these lines. Player_Win tests option 3 alone, so wins are still
    // announced when only option 8 is on.
    return !Table->Effects.Client.Option_On(3) && !Table->Effects.Client.Option_On(8);
}

void TPlayer::Show_Note() {
    const QStringList note = Note_Lines(Notes_List, Name, Qt::CaseSensitive);
    if (Name.isEmpty() || note.isEmpty()) return;
    Note_Visible = true;
    Note_Hint = note.join(u'\n');  // the whole note, "|" inside a line included
}

void TPlayer::Set_Seated(int seat, const QString& name, bool out, const QString& balanceText) {
    Name = name;
    Name_Visible = true;
    Seat_State = seat;
    All_In = false;
    Folded = false;
    Back_Visible = true;
    Back_Shaded = true;
    Join_Enabled = false;
    Join_Visible = false;
    Balance = Cents_Of(balanceText);
    // For a player who is out the caption takes the place of the amount, but Balance still holds
    // the parsed money.
    Balance_Text = out ? Table->Effects.Client.Text(QStringLiteral("table_out_caption"))
                       : Table->Shown_Amount(Balance);
    Balance_Visible = true;
    Show_Note();
    // The count has to come first: Update_Waiting_List compares Seated_Count with Max_Players.
    Table->Count_Seated();
    Table->Update_Waiting_List();
    Table->Effects.View.Redraw();
}

void TPlayer::Set_Name(const QString& name) {
    Name = name;
    Name_Visible = true;
    Table->Count_Seated();
    Table->Update_Waiting_List();
    Table->Effects.View.Redraw();
}

void TPlayer::Clear_Seat(int seat, bool showJoin) {
    (void)seat;
    // An empty name marks a free seat. Clearing one again does nothing, so showJoin has no effect
    // there either.
    if (Name.isEmpty()) return;
    Name.clear();
    Balance = 0;
    Name_Visible = false;
    Avatar_Visible = false;
    Rank_Visible = false;
    Balance_Visible = false;
    Note_Visible = false;
    Back_Visible = false;
    Seat_State = -1;
    Is_Me = false;
    Profile_Key.clear();  // a late profile answer must not find the seat
    // The frame is shared by the whole table and is hidden only if it stands at this seat.
    if (Table->Turn_Seat == Number) Table->Turn_Frame_Visible = false;
    On_Turn = false;
    Gauge_Value = 0;
    Gauge_Visible = false;
    if (showJoin && Table->Table_Mode != u"Tournament") {
        Join_Visible = true;
        Join_Enabled = true;
    }
    for (TCard& card : Cards) {
        card.Reset_Size();
        card.Hide();
    }
    Table->Count_Seated();
    // A chair has just become free, so there is no full table to wait for.
    Table->Effects.Buyin.Set_Waiting_List_Visible(false);
    Table->Effects.View.Redraw();
}

// Called first by each betting action. Player_Fold passes false and so leaves the turn frame as it
// is; the others hide it.
void TPlayer::Start_Action(bool hideTurnFrame) {
    On_Turn = false;
    Gauge_Value = 0;
    Gauge_Visible = false;
    if (hideTurnFrame) Table->Turn_Frame_Visible = false;
}

void TPlayer::Take_Money(int seat, qint64 paid) {
    (void)seat;
    // The smallest qint64 has no positive counterpart, so negating it would overflow. The largest
    // value is added instead.
    Balance = paid == std::numeric_limits<qint64>::min()
                  ? Sum(Balance, std::numeric_limits<qint64>::max())
                  : Sum(Balance, -paid);
    // Judged before the balance is raised to zero. Paying 1500 from 1000 gives -500, so the seat
    // is all in and its balance becomes 0; paying exactly 1000 has the same result.
    All_In = !(Balance > 0);
    Folded = false;
    if (Balance < 0) Balance = 0;
}

void TPlayer::Player_Bet(int seat, qint64 amount) {
    Start_Action(true);
    Table->Effects.Client.Play_Sound(QStringLiteral("\\sounds\\Bet.Wav"));
    Table->Pot = Sum(Table->Pot, amount);
    const QString shown = Table->Shown_Amount(amount);
    if (Dealer_Lines())
        Table->Effects.View.Dealer_Chat_Message(
            Name, Table->Effects.Client.Text(QStringLiteral("table_player_bets")), shown);
    // The action takes the place of the balance on the plate until a later event writes
    // Balance_Text again.
    Balance_Text = Table->Effects.Client.Text(QStringLiteral("table_bet_caption")) + u' ' + shown;
    Take_Money(seat, amount);
    Bet = Sum(Bet, amount);
    Round_In = Sum(Round_In, amount);
    Draw_Chips(seat, false, Bet);
}

// The amount is what the seat adds now, not its total. With 500 already in front, a call of 1000
// takes 1000 from the balance and draws chips for 1500.
void TPlayer::Player_Call(int seat, qint64 amount) {
    Start_Action(true);
    Table->Effects.Client.Play_Sound(QStringLiteral("\\sounds\\Call.Wav"));
    Table->Pot = Sum(Table->Pot, amount);
    const QString shown = Table->Shown_Amount(amount);
    if (Dealer_Lines())
        Table->Effects.View.Dealer_Chat_Message(
            Name, Table->Effects.Client.Text(QStringLiteral("table_player_calls")), shown);
    Balance_Text = Table->Effects.Client.Text(QStringLiteral("table_call_caption")) + u' ' + shown;
    Take_Money(seat, amount);
    Bet = Sum(Bet, amount);
    Round_In = Sum(Round_In, amount);
    Draw_Chips(seat, false, Bet);
}

void TPlayer::Player_Ante(int seat, const QStringList& words, qint64 amount) {
    // A zero amount means no posting: only the caption changes, while turn, pot and balance stay.
    if (amount == 0) {
        Balance_Text = Table->Effects.Client.Text(QStringLiteral("table_out_caption"));
        Table->Effects.View.Redraw();
        return;
    }
    Start_Action(true);
    Table->Effects.Client.Play_Sound(QStringLiteral("\\sounds\\Money.Wav"));
    bool ok = false;
    // The kind is what follows the first "=" in the seventh word. value() gives an empty string
    // for a shorter list, so the conversion fails and the amount is shown without a label.
    const int kind = words.value(6).section(u'=', 1).toInt(&ok);
    QString label;
    if (ok && kind == 0)
        label = u' ' + Table->Effects.Client.Text(QStringLiteral("table_player_ante"));
    else if (ok && kind == 1)
        label = u' ' + Table->Effects.Client.Text(QStringLiteral("table_player_post_sb"));
    else if (ok && kind == 2)
        label = u' ' + Table->Effects.Client.Text(QStringLiteral("table_player_post_bb"));
    const QString text = label + u' ' + Table->Shown_Amount(amount);
    if (Dealer_Lines()) Table->Effects.View.Dealer_Chat_Message(Name, QString(), text);
    Balance_Text = text;
    Table->Pot = Sum(Table->Pot, amount);
    Take_Money(seat, amount);
    Bet = Sum(Bet, amount);
    Round_In = Sum(Round_In, amount);
    Draw_Chips(seat, false, Bet);
}

void TPlayer::Player_Raise(int seat, qint64 callPart, qint64 raisePart, qint64 newBet) {
    Start_Action(true);
    Table->Effects.Client.Play_Sound(QStringLiteral("\\sounds\\Money.Wav"));
    // Both parts reach the pot, but the text names the raise alone. With callPart 200 and
    // raisePart 400 the pot grows by 600 and the amount shown is that of 400 cents.
    Table->Pot = Sum(Table->Pot, Sum(callPart, raisePart));
    const QString shown = Table->Shown_Amount(raisePart);
    if (Dealer_Lines())
        Table->Effects.View.Dealer_Chat_Message(
            Name, Table->Effects.Client.Text(QStringLiteral("table_player_raises")), shown);
    Balance_Text = Table->Effects.Client.Text(QStringLiteral("table_player_raise")) + u' ' + shown;
    const qint64 moved = Sum(callPart, raisePart);
    Take_Money(seat, moved);
    // The chips in front are what the seat moved since the pot was last gathered: the new
    // round total less the blinds already drawn in the pot, so a blind is never shown twice.
    Bet = Sum(Bet, moved);
    // The server's round total wins over the local sum when it is given. After a gathered blind of
    // 100, a call part of 100 and a raise of 200 with newBet 400 leave Bet at 300 and Round_In at
    // 400.
    Round_In = newBet > 0 ? newBet : Sum(Round_In, moved);
    Draw_Chips(seat, false, Bet);
}

void TPlayer::Player_Check() {
    Start_Action(true);
    Balance_Text = Table->Effects.Client.Text(QStringLiteral("table_player_check"));
    if (Dealer_Lines())
        Table->Effects.View.Dealer_Chat_Message(
            Name, Table->Effects.Client.Text(QStringLiteral("table_player_checks")), QString());
    Table->Effects.Client.Play_Sound(QStringLiteral("\\sounds\\Check.Wav"));
    Table->Effects.View.Redraw();
}

void TPlayer::Player_Fold(int seat) {
    Start_Action(false);
    const bool mine = seat == Table->My_Seat;
    if (mine) Table->Effects.Prompt.Set_Actions_invisible();
    Table->Effects.Client.Play_Sound(QStringLiteral("\\sounds\\Fold.Wav"));
    // Restarts the numbering, so the next card dealt to this seat becomes card 1 even if greyed
    // cards still show.
    Card_Count = 0;
    const bool keepGreyed = mine && Table->Effects.Client.Option_On(10);
    for (TCard& card : Cards) {
        if (keepGreyed)
            card.Set_Dimmed(true);
        else
            card.Hide();
    }
    Balance_Text = Table->Effects.Client.Text(QStringLiteral("table_player_fold"));
    if (Dealer_Lines())
        Table->Effects.View.Dealer_Chat_Message(
            Name, Table->Effects.Client.Text(QStringLiteral("table_player_folds")), QString());
    Folded = true;
    Table->Effects.View.Redraw();
}

void TPlayer::Player_Win(int seat, qint64 amount, const QString& potId) {
    Start_Action(true);
    Table->Effects.Prompt.Hide_PrePlayButtons();
    Table->Effects.View.Hide_Gauge1();
    // Pot "0" is the main pot; any other id is appended to the side pot text.
    const QString potText =
        potId == u"0"
            ? u' ' + Table->Effects.Client.Text(QStringLiteral("table_from_main_pot"))
            : u' ' + Table->Effects.Client.Text(QStringLiteral("table_from_side_pot")) + potId;
    if (!Table->Effects.Client.Option_On(3))
        Table->Effects.View.Dealer_Chat_Message(
            Name, Table->Effects.Client.Text(QStringLiteral("table_player_wins")),
            Table->Shown_Amount(amount) + potText);
    Table->Pot = 0;
    Balance = Sum(Balance, amount);
    Balance_Text = Table->Shown_Amount(Balance);
    if (seat == Table->My_Seat)
        Table->Effects.Client.Play_Sound(Table->Table_Mode == u"Tournament"
                                             ? QStringLiteral("\\sounds\\Congrats.Wav")
                                             : QStringLiteral("\\sounds\\Winner.Wav"));
    Table->Effects.View.Redraw();
}

void TPlayer::Deposit(int seat, qint64 amount) {
    (void)seat;
    Balance = Sum(Balance, amount);
    Balance_Text = Table->Shown_Amount(Balance);
    Balance_Visible = true;
    Join_Visible = false;
    Join_Enabled = false;
    Back_Visible = true;
    Back_Shaded = true;
    Show_Note();
    Table->Effects.View.Redraw();
}

// Turns a card number counted from 1 into an entry counted from 0. Callers must test for null,
// which 0 or 8 would give.
TCard* TPlayer::Card_Numbered(int number, const char* what) {
    if (number >= 1 && number <= kCardsPerSeat) return &Cards[size_t(number - 1)];
    Table->Effects.Client.Log(
        QStringLiteral("%1: card %2 of seat %3 dropped, a seat holds %4 cards")
            .arg(QLatin1String(what))
            .arg(number)
            .arg(Number)
            .arg(kCardsPerSeat));
    return nullptr;
}

void TPlayer::Deal_Card(int seat, const QString& code) {
    if (code == u"00") return;
    if (!Is_Card_Code(code)) {
        Table->Effects.Client.Log(QStringLiteral("deal: card code refused: ") + code.left(16));
        return;
    }
    const TTable_Points& points = Table->Points;
    const bool board = seat == kBoardSeat;
    int number = 1;
    TCard* card = nullptr;
    // With no community cards in the game, the board falls to the last branch: it reuses its first
    // card each time and leaves Card_Count alone.
    if (Table->Community_Cards != 0 || !board) {
        // A replacement card of a draw takes the place of the next card the dealer threw away,
        // whatever was clicked; one with no such place is dropped, never added.
        if (Table->Discard_Replace) {
            while (!Discards.isEmpty() && !card) {
                const int k = Discards.takeFirst();
                // Numbers that no longer match a held card are used up and skipped. With
                // Card_Count 5 and Discards 9, 2 the new card lands on card 2, the list is empty
                // and the count stays 5.
                if (k >= 1 && k <= Card_Count) {
                    number = k;
                    card = &Cards[size_t(k - 1)];
                }
            }
            if (!card) {
                Table->Effects.Client.Log(
                    QStringLiteral("deal: replacement for seat %1 without a discarded "
                                   "card, dropped")
                        .arg(Number));
                return;
            }
        }
        if (!card) {
            card = Card_Numbered(Card_Count + 1, "deal");
            if (!card) return;
            // Counted only after the place was accepted, so an eighth card is dropped and the
            // count stays 7.
            number = ++Card_Count;
        }
    } else {
        card = &Cards[0];
    }
    // Show_Code would look for a face picture called "xx"; the name "cardback" leads it to the
    // back.
    const QString shown = code == u"xx" ? QStringLiteral("cardback") : code;
    card->Set_Visible(false);
    Table->Effects.Client.Play_Sound(QStringLiteral("\\sounds\\Deal.Wav"));
    card->Show_Code(shown);
    card->Selected = false;
    const bool faceUp = shown != u"cardback";
    if (board) {
        // Board cards stand 45 - 20 = 25 pixels apart, so the third one starts 50 to the right of
        // the first. Apply_Points repeats this spacing.
        card->Pos = QPoint((Card_Width - 20) * (number - 1) + points.Card_Pos[kBoardSeat].x(),
                           points.Card_Pos[kBoardSeat].y());
        if (faceUp)
            card->Set_Size(kBoardCardSize.width(), kBoardCardSize.height(), false, 1, 1);
        else
            card->Set_Size(Card_Width, Card_Height, false, 2, 1);
    } else {
        // Seats 0 to 4 fan out to the right and 5 to 9 to the left, 15 pixels a card: card 3 is 30
        // away from the first.
        const int left = seat < 5 ? points.Card_Pos[seat].x() + 15 * (number - 1)
                                  : points.Card_Pos[seat].x() - 15 * (number - 1);
        const int top = faceUp || Table->Community_Cards == 0 ? points.Card_Pos[seat].y()
                                                              : points.Card_Origin[seat].y();
        card->Pos = QPoint(left, top);
        card->Set_Size(Card_Width, Card_Height, false, 2, 1);
    }
    // Needed even for an unchanged code, where Show_Code returns early: this shows the card again
    // and ends its dimming.
    card->Set_Visible(true);
    Table->Effects.View.Redraw();
}

void TPlayer::Draw_Chips(int seat, bool redraw, qint64 amount) {
    if (Table->Effects.Client.Tables_Count() == 0) return;
    // A redraw ignores the amount passed in and repeats the stored one. Chips_Amount keeps the
    // full sum because the loop below counts its own copy down to zero.
    if (redraw) {
        if (Chips.isEmpty()) return;
        amount = Chips_Amount;
    } else {
        Chips_Amount = amount;
    }
    Chips.clear();
    const QPoint spot = Table->Points.Bet_Pos[size_t(seat)];
    Bet_Label_Pos = spot + QPoint(0, 17);
    if (amount <= 0) {
        Bet_Visible = false;
        Table->Effects.View.Redraw();
        return;
    }
    Bet_Text = Table->Shown_Amount(amount);
    Bet_Visible = true;
    int column = 0;
    for (auto it = Chip_Denominations.rbegin(); it != Chip_Denominations.rend(); ++it) {
        const qint64 value = *it;
        // Largest chips first, one column for each denomination used. 18000 gives one chip of
        // 10000, three of 2500 and one of 500, so three columns.
        const qint64 n = amount / value;
        if (n <= 0) continue;
        const int left = seat >= 5 ? spot.x() + kChipSize * column : spot.x() - kChipSize * column;
        const QString picture = Chip_Picture_Name(value);
        // A column stops at kChipsPerColumn chips however many are due; the label carries the
        // exact amount.
        for (int j = 1; j <= std::min<qint64>(n, kChipsPerColumn); ++j) {
            TChip chip;
            chip.Value = value;
            chip.Picture = picture;
            chip.Rect = QRect(left, spot.y() - 4 * j, kChipSize, kChipSize);
            if (seat == kBoardSeat && !Table->Pot_Hint.trimmed().isEmpty())
                chip.Hint = Table->Pot_Hint;
            Chips.append(chip);
        }
        // Takes off all n chips, drawn or not. Otherwise the part cut from a tall column would
        // come back as a flood of smaller chips.
        amount -= n * value;
        ++column;
    }
    Table->Effects.View.Redraw();
}

// ---------------------------------------------------------------------------------------------
// The table

TSeat_Table::TSeat_Table(const TTable_Effects& effects) : Effects(effects) {
    // The pointers lead into this object's own arrays, so they hold only while the table stays at
    // its address; the deleted copy operations protect that.
    for (int i = 0; i < kSeatCount; ++i) {
        Players[size_t(i)].Table = this;
        Players[size_t(i)].Number = i;
        for (TCard& card : Players[size_t(i)].Cards) card.Player = &Players[size_t(i)];
    }
    Players[kBoardSeat].Join_Visible = false;
    Players[kBoardSeat].Join_Enabled = false;
}

QString TSeat_Table::Shown_Amount(qint64 cents) const {
    const qint64 whole = cents / 100, part = std::abs(cents % 100);
    // Built in one buffer: several amounts are shown for most lines of a hand.
    QString text;
    text.reserve(Currency_Prefix.size() + Currency_Suffix.size() + 24);
    text += Currency_Prefix;
    // Division drops the sign when the whole part is 0: -50 gives 0 and 50, so the minus is
    // written here. For -150 the whole part is -1 and brings its own.
    if (cents < 0 && whole == 0) text += u'-';
    text += QString::number(whole);
    // Whole chips at a tournament table.
    if (Table_Mode != u"Tournament") {
        text += u'.';
        text += QChar(u'0' + int(part / 10));
        text += QChar(u'0' + int(part % 10));
    }
    text += Currency_Suffix;
    return text;
}

void TSeat_Table::ini_chip_array() {
    // Only the display is emptied; Bet, Round_In and the pot keep their values.
    for (TPlayer& p : Players) {
        p.Bet_Visible = false;
        p.Chips.clear();
    }
    Effects.View.Redraw();
}

void TSeat_Table::Apply_Points(const TTable_Points& points) {
    // Stored before the loop because Draw_Chips reads the spot from Points, not from the argument.
    Points = points;
    for (int seat = 0; seat < kSeatCount; ++seat) {
        TPlayer& p = Player(seat);
        for (int k = 1; k <= kCardsPerSeat; ++k) {
            TCard& card = p.Cards[size_t(k - 1)];
            const QPoint start = points.Card_Pos[size_t(seat)];
            if (seat == kBoardSeat)
                card.Pos = QPoint(start.x() + (k - 1) * (Card_Width - 20), start.y());
            else
                card.Pos = QPoint(seat < 5 ? start.x() + 15 * (k - 1) : start.x() - 15 * (k - 1),
                                  start.y() - (card.Selected ? 10 : 0));
        }
        p.Bet_Label_Pos = points.Bet_Pos[size_t(seat)] + QPoint(0, 17);
        // A redraw from the stored amount moves the stack to the new spot without touching any
        // money.
        if (p.Bet_Visible) p.Draw_Chips(seat, true, 0);
    }
    Effects.View.Redraw();
}

void TSeat_Table::Count_Seated() {
    int n = 0;
    // Stops at the chairs, so a name on the board seat would not count.
    for (int seat = 0; seat < kChairs; ++seat)
        if (!Player(seat).Name.isEmpty()) ++n;
    Seated_Count = n;
}

void TSeat_Table::Update_Waiting_List() {
    // This function only ever shows the waiting list control; Clear_Seat hides it. A guest, a
    // seated user or one already on the list is not offered it.
    if (UserName == u"GUEST") return;
    if (!On_Waiting_List && My_Seat == kNoSeat && Table_Mode != u"Tournament" &&
        Seated_Count >= Max_Players)
        Effects.Buyin.Set_Waiting_List_Visible(true);
}

void TSeat_Table::Report_Missing_Picture(const QString& file) {
    // The flag belongs to the table, so the first missing file is logged and later ones stay
    // silent, even for other cards.
    if (Missing_Reported) return;
    Missing_Reported = true;
    Effects.Client.Log(
        QStringLiteral("Card filename missing ") + file +
        QStringLiteral(" (further missing card pictures of this table are not reported)"));
}
