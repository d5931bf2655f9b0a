/*
 * Fills a TTable_State from the words of two snapshot lines, splitting each word at its first
 * equals sign and passing over unknown keys. A room number that does not parse leaves the old
 * value standing, whereas the rules line falls back to defaults.
 */
#include "client/table/table_state.h"

namespace {

QString Key_Of(const QString& word) {
    const qsizetype eq = word.indexOf(u'=');
    return eq < 0 ? QString() : word.left(eq);
}

// Only the first equals sign splits: "a=b=c" has the value "b=c". A word without one gives an
// empty value.
QString Value_Of(const QString& word) {
    const qsizetype eq = word.indexOf(u'=');
    return eq < 0 ? QString() : word.mid(eq + 1);
}

std::optional<int> Int_Of(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

void Apply_State_Room(TTable_State& state, const QStringList& words) {
    if (words.size() <= 5 || Key_Of(words[5]) != u"ruleset") return;
    // The ruleset's name: word 5's value without its first character, then each next word up
    // to the room word, without the last character.
    QString name = Value_Of(words[5]).mid(1);
    // With the words "ruleset=(7", "Card", "Stud)" and "room=A" the name grows from "7" to "7 Card
    // Stud)", and the chop leaves "7 Card Stud".
    qsizetype i = 6;
    for (; i < words.size() && Key_Of(words[i]) != u"room"; ++i) name += u' ' + words[i];
    name.chop(1);
    state.Game_Name = name;
    // The last word of the line is not a key=value word of the room.
    for (qsizetype k = 1; k + 1 < words.size(); ++k) {
        const QString key = Key_Of(words[k]);
        const QString value = Value_Of(words[k]);
        if (key == u"room") {
            state.Table_Name = value;
        } else if (key == u"players") {
            if (const auto n = Int_Of(value)) state.Seated_Count = *n;
        } else if (key == u"currency") {
            state.Currency = value;
        } else if (key == u"dealer") {
            const auto n = Int_Of(value);
            // A number outside the seats changes nothing; -1 hides the button but keeps the last
            // Dealer_Seat.
            if (n && *n >= 0 && *n < kSeats) {
                state.Dealer_Seat = *n;
                state.Dealer_Shown = true;
            } else if (value == u"-1") {
                state.Dealer_Shown = false;
            }
        } else if (key == u"pot") {
            bool ok = false;
            const qint64 cents = value.trimmed().toLongLong(&ok);
            if (ok) state.seats[kPotEntry].bet = cents;
        }
    }
}

void Apply_State_Rules(TTable_State& state, const QStringList& words, bool seated) {
    int watching = 1;
    state.Max_Players = 0;
    state.Has_Blind = false;
    for (qsizetype k = 5; k < words.size(); ++k) {
        const QString key = Key_Of(words[k]);
        const QString value = Value_Of(words[k]);
        if (key == u"max_player")
            state.Max_Players = Int_Of(value).value_or(0);
        else if (key == u"has_blind")
            state.Has_Blind = value == u"1";
        else if (key == u"watching")
            watching = Int_Of(value).value_or(1);
    }
    // The line's count is lowered by one, and a user without a seat is added: watching=4 gives 3
    // when seated, 4 otherwise.
    state.Watching = watching - 1 + (seated ? 0 : 1);
}

bool Is_Stud_Game(const QString& gameName) {
    return gameName == u"7 Card Stud" || gameName == u"7 Card Stud Hi/Lo";
}
