// The hand's end: pot shares, winners, shown hands and the end of the game, with the winning
// cards raised out of the dimmed rest.
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

#include "client/table/table_game.h"

namespace {

// Turns the server's end-of-hand lines, already split into words, into table state, chat rows and
// card display. Pot shares come first, because they fill the winner lists that the shown-hand
// handler consults to word its chat row. Each accepted hand is then stored as one text entry, seat
// number first and card words after it. The end-of-game step walks those entries, dims the cards,
// raises the ones that made the winning hand, has the last-hand picture captured, and empties the
// high winners and hands for the next deal.
std::optional<qint64> Int_Of(const QString& text) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    // Empty, non-numeric and out-of-range text all give nullopt, so callers can tell a bad word
    // from a genuine 0.
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

qint64 Add_Cents(qint64 a, qint64 b) {
    qint64 r = 0;
    // An addition overflows only when both operands have the same sign, so the sign of b alone
    // tells which limit to stop at.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

// "P:1s" as the player reads it: "P:As".
QString Ace_Shown(const QString& word) {
    // A three-character word such as "P:1" passes through unchanged, as it has no fourth character
    // to read.
    if (word.size() >= 4 && word[2] == u'1') return word.left(1) + QStringLiteral(":A") + word[3];
    return word;
}

// "C:Kh P:As" -> "Kh As": rank upper-cased, suit lower-cased.
QString Cards_Text(const QString& hand) {
    // Each colon marks a card, so the seat number leading an entry drops out: "3 C:Kh P:As" still
    // gives "Kh As".
    QString out;
    for (qsizetype i = 0; i < hand.size(); ++i) {
        if (hand[i] != u':') continue;
        const QChar rank = i + 1 < hand.size() ? hand[i + 1] : QChar();
        const QChar suit = i + 2 < hand.size() ? hand[i + 2] : QChar();
        if (rank.isNull()) continue;
        out += (rank >= u'a' && rank <= u'z') ? rank.toUpper() : rank;
        if (!suit.isNull()) out += (suit >= u'A' && suit <= u'Z') ? suit.toLower() : suit;
        out += u' ';
    }
    if (!out.isEmpty()) out.chop(1);
    return out;
}

}  // namespace

// Besides printing the row, remembers it as the last chat line, which Traiter_hand checks to avoid
// announcing the same win twice.
void TTable_Game::Result_Row(const QString& player, const QString& text) {
    Last_Chat_Player = player;
    Last_Chat_Comment = text;
    Effects.View.AddTextToMemoGame_chat_Message(player, QString(), text);
}

// Credits one pot share. Word 5 is the seat, 6 the amount and 7 the pot; "50" in word 4 marks a
// low half, and other values count as a high win.
void TTable_Game::Grb_distribute(const QStringList& w) {
    const auto seat = Seat_Word(w, 5, false, "distribute");
    if (!seat) return;
    const auto amount = Int_Of(w.value(6));
    if (!amount || *amount < 0) {
        Effects.Client.Log(QStringLiteral("distribute: amount refused, line dropped: ") +
                           w.value(6).left(16));
        return;
    }
    const QString potId = w.value(7);
    TPlayer& p = Player(*seat);
    if (w.value(4) != u"50") {
        // Appended before the size test, so the chip array is set up only for the first share of a
        // hand. A seat taking two pots is listed twice, which the contains lookups tolerate.
        Winners.append(QString::number(*seat));
        if (Winners.size() == 1) ini_chip_array();
        p.Player_Win(*seat, *amount, potId);
        return;
    }
    // The low half of a hi/lo pot: the balance grows and reads so at once; the chips stay as
    // they are.
    const QString potText = potId == u"0" ? QStringLiteral(" from main pot")
                                          : QStringLiteral(" from side pot # ") + potId;
    // Option 3 silences only the chat row; the balance below changes either way.
    if (!Effects.Client.Option_On(3))
        Effects.View.Dealer_Chat_Message(p.Name, QString(),
                                         QStringLiteral(" wins ") + Shown_Amount(*amount) +
                                             QStringLiteral(" on a Low Hand") + potText);
    Low_Winners.append(QString::number(*seat));
    p.Balance = Add_Cents(p.Balance, *amount);
    p.Balance_Text = Shown_Amount(p.Balance);
    Effects.View.Redraw();
}

// Draws the won chips at the seat without touching the balance. An amount of 0 is accepted;
// negative or unreadable ones drop the line.
void TTable_Game::Grb_winner(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "winner");
    if (!seat) return;
    const auto amount = Int_Of(w.value(5));
    if (!amount || *amount < 0) {
        Effects.Client.Log(QStringLiteral("winner: amount refused, line dropped: ") +
                           w.value(5).left(16));
        return;
    }
    Player(*seat).Draw_Chips(*seat, false, *amount);
    Effects.View.Redraw();
    Winner_Drawn = true;
    Effects.Prompt.Hide_PrePlayButtons();
}

void TTable_Game::Grb_hand(const QStringList& w) {
    Hand_Queue.append(w);
    Launch_Process_hand();
}

void TTable_Game::Launch_Process_hand() {
    while (!Hand_Queue.isEmpty()) {
        // The line leaves the queue before it is handled, so the loop always advances and hands
        // are treated in arrival order.
        const QStringList words = Hand_Queue.takeFirst();
        Traiter_hand(words);
    }
}

// Reads the seat from word 4, the hand kind from 5, the cards making the hand from 6 to 10 and the
// hole cards from 12 on. Shows the hole cards and records the hand for Grb_end_game.
void TTable_Game::Traiter_hand(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "hand");
    if (!seat) return;
    const QString kindText = w.value(5).contains(u'=') ? Value_Of(w.value(5)) : w.value(5);
    const auto kind = Int_Of(kindText);
    if (!kind) {
        Effects.Client.Log(QStringLiteral("hand: kind refused, line dropped: ") +
                           kindText.left(16));
        return;
    }
    // Kind 0 leaves no trace: no chat row, no cards shown and no entry for the end of the game.
    if (*kind == 0) return;
    TPlayer& p = Player(*seat);

    QString hand = QString::number(*seat);
    if (w.size() > 10)
        for (int k = 6; k <= 10; ++k) {
            if (w[k].size() <= 2) continue;
            const QString word = Ace_Shown(w[k]);
            // Only "X:code" words with a card the client knows reach the table.
            if (word.size() != 4 || word[1] != u':' || !Is_Card_Code(word.mid(2))) {
                Effects.Client.Log(QStringLiteral("hand: card word skipped: ") + w[k].left(16));
                continue;
            }
            hand += u' ' + word;
        }

    if (!Effects.Client.Option_On(3)) {
        const QString seatText = QString::number(*seat);
        QString text;
        // Kinds count from 1, so kind 1 reads Hand_Names[0]. A seat that won both high and low
        // gets only the high wording.
        if (Winners.contains(seatText)) {
            // Kinds outside the table name no hand of their own.
            const QString name = *kind >= 1 && *kind <= Hand_Names.size()
                                     ? Hand_Names[qsizetype(*kind - 1)]
                                     : QStringLiteral("a Hand");
            text = QStringLiteral(" wins with ") + name + QStringLiteral(" [") + Cards_Text(hand) +
                   u']';
        } else if (Low_Winners.contains(seatText)) {
            text = QStringLiteral(" wins with a Low [") + Cards_Text(hand) + u']';
        }
        // The low wording also contains "wins with", so either kind of row blocks a repeat while
        // it is still the last chat line.
        const bool already =
            Last_Chat_Player == p.Name && Last_Chat_Comment.contains(QStringLiteral("wins with"));
        if (!text.isEmpty() && !already) Result_Row(p.Name, text);
    }

    // Word 12 is card 1, word 13 card 2. A skipped word keeps its place: if word 12 is empty, word
    // 13 still goes to card 2.
    for (qsizetype k = 12; k < w.size(); ++k) {
        QString code = w[k];
        if (code.isEmpty() || code == u"(null)") continue;
        if (code.startsWith(u'1')) code = QStringLiteral("A") + code.mid(1);
        // "xx" and "00" are turned away even if Is_Card_Code accepts them, so they never replace a
        // card's face.
        if (!Is_Card_Code(code) || code == u"xx" || code == u"00") {
            Effects.Client.Log(QStringLiteral("hand: hole card refused: ") + code.left(16));
            continue;
        }
        TCard* card = p.Card_Numbered(int(std::min<qsizetype>(k - 11, 99)), "hand");
        if (!card) break;  // later words are beyond the seat's cards as well
        card->Show_Code(code);
        card->Pos.setY(Points.Card_Pos[size_t(*seat)].y());
        if (p.All_In) {
            card->Set_Size(Card_Width, Card_Height, false, 2, 1);
            card->Show();
            card->Set_Dimmed(true);
        } else {
            // A shown hand stays on the table face up; hiding it would lose what the server
            // showed.
            card->Reset_Size();
            card->Show();
        }
    }
    // Stored for losing seats too; Grb_end_game sorts out who won.
    Winning_Hands.append(hand);
}

void TTable_Game::Grb_end_game() {
    if (!Option_Boxes.Sit_Out) Effects.Prompt.Set_Actions_invisible();
    Between_Hands = true;
    // A buy-in held back during the hand goes out now, once, because the flag is cleared straight
    // after.
    if (Buyin_Deferred) {
        Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index + QStringLiteral(" buyin ") +
                          Buyin_Amount + u' ' + QString::number(My_Seat));
        Buyin_Deferred = false;
    }
    TPlayer& board = Player(kBoardSeat);
    bool pictured = false;
    for (const QString& entry : std::as_const(Winning_Hands)) {
        const QStringList parts = entry.split(u' ');
        const auto n = Int_Of(parts.value(0));
        if (!n || *n < 0 || *n >= kChairs) continue;
        const int seat = int(*n);
        TPlayer& p = Player(seat);
        const int count = std::clamp(p.Card_Count, 0, kCardsPerSeat);
        // A low winner's cards are only sized and shown; the dimming and raising below are for
        // high winners.
        if (Low_Winners.contains(parts[0]))
            for (int k = 0; k < count; ++k) {
                p.Cards[size_t(k)].Set_Size(Card_Width, Card_Height, false, 1, 1);
                p.Cards[size_t(k)].Show();
            }
        if (!Winners.contains(parts[0])) continue;
        const int boardCount = std::clamp(board.Card_Count, 0, kCardsPerSeat);
        // Everything is dimmed before the matching loop lifts the winning cards out; the other way
        // round, they would be dimmed again.
        for (int k = 0; k < boardCount; ++k) board.Cards[size_t(k)].Set_Dimmed(true);
        for (int k = 0; k < count; ++k) {
            TCard& c = p.Cards[size_t(k)];
            c.Set_Dimmed(true);
            c.Set_Size(Card_Width, Card_Height, false, 2, 1);
            c.Show();
        }
        int raised = 0;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString& word = parts[i];
            // A word starting with C is looked up on the board, other words among the winner's own
            // cards.
            const int searched = word.startsWith(u'C') ? kBoardSeat : seat;
            const QString code = word.section(u':', 1);
            TPlayer& owner = Player(searched);
            const int owned = std::clamp(owner.Card_Count, 0, kCardsPerSeat);
            for (int k = 0; k < owned; ++k) {
                TCard& c = owner.Cards[size_t(k)];
                // The match is on exact text, which is why Traiter_hand rewrites a leading 1 as A
                // in both the hand words and the hole cards.
                if (c.Code != code) continue;
                c.Set_Dimmed(false);
                c.Show();
                if (searched == kBoardSeat)
                    c.Set_Size(kBoardCardSize.width(), kBoardCardSize.height(), true, 1, 1);
                else
                    c.Set_Size(Card_Width, Card_Height, true, 5, 3);
                // Measured from the seat's fixed position, so raising a card twice does not lift
                // it further. A panel 96 high rises by (96 + 4) / 5 = 20.
                c.Pos.setY(Points.Card_Pos[size_t(searched)].y() -
                           int(std::lround((c.Panel_Height + 4) / 5.0)));
                Effects.Client.Message_Log(
                    QStringLiteral("--------------->subiendo carta player ") +
                    QString::number(searched) + QStringLiteral(",  ") + code);
                ++raised;
                break;
            }
        }
        if (raised > 0) {
            Effects.View.Redraw();
            Effects.View.Capture_Last_Hand();
            pictured = true;
            Effects.Client.Message_Log(
                QStringLiteral("--------------->Guardando foto de end of the hand "));
        }
    }
    // A hand won without a showdown is pictured too: the last-hand picture is never an older
    // one (the buy-in panel of a hand before).
    if (!pictured) Effects.View.Capture_Last_Hand();
    All_In_Seen = false;
    Winning_Hands.clear();
    // Grb_distribute relies on this list being empty to recognise the next hand's first winner.
    Winners.clear();
}

void TTable_Game::Grb_end_game_line(const QStringList&) {
    // A ring table needs both signs: no tournament index and a mode other than "Tournament".
    const bool ring = Tourn_Index < 0 && Table_Mode != u"Tournament";
    if (ring && (Option_Boxes.Auto_Fold || Option_Boxes.Sit_Out))
        Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index + QStringLiteral(" out 1"));
    if (!ring && Taken_Out) {
        // Taken out of a tournament: only the way back stays.
        Option_Boxes.Auto_Fold_Visible = false;
        Taken_Out_Controls();
    }
    // Runs after the "out 1" message, so a deferred buy-in reaches the server behind it.
    Grb_end_game();
    Effects.View.Redraw();
    Effects.View.Hand_Ended();
    Side_Pots.clear();
    Pot_Hint.clear();
    // A bust player is offered the rebuy, at ring tables only (a tournament has its own).
    if (ring && My_Seat >= 0 && My_Seat < kChairs && Player(My_Seat).Balance == 0)
        Effects.Buyin.Bust_Rebuy();
}
