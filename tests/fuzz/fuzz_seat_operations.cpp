// Seat operations driven by arbitrary words, as the table's server lines will call them: one
// operation per line, "op seat a b c ...". Nothing may crash, overflow or build a card path
// from a word that is not a card code.
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "client/table/seat_state.h"
#include "tests/unit/client_table/quiet_table_host.h"

namespace {

// Stands in for the table window behind the seats: even option slots read as on and odd ones as
// off, so both settings occur within one run.
struct Quiet_Host : TQuiet_Table_Host {
    bool Option_On(int slot) override { return slot % 2 == 0; }
    // Aborts on a path that is not built from a card code or the back. The seven characters of
    // "Images\" are dropped and the rest is cut at its first dot, so "Images\Ah.png" is judged as
    // "Ah".
    bool Picture_Exists(const QString& file) override {
        // Only names made of a card code (or the back) ever reach the pictures.
        const QString name = file.mid(7).section(u'.', 0, 0);
        if (!file.startsWith(QStringLiteral("Images\\")) ||
            (name != u"cardback" && !Is_Card_Code(name)))
            std::abort();
        // A path with a 7 in it is reported missing, so the seats also meet cards that have no
        // picture.
        return !file.contains(u'7');
    }
};

// A word that is not a number, or one too large for 64 bits, counts as 0; negative amounts pass
// through unchanged.
qint64 Amount(const QString& word) {
    bool ok = false;
    const qint64 v = word.toLongLong(&ok);
    return ok ? v : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so it is built on the first input and kept.
    // The platform variable has to be set before the constructor, which reads it.
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    // Host and table are new for each input, so a failure can be replayed from that input's lines
    // alone.
    Quiet_Host host;
    TSeat_Table table(host.Effects());
    table.Community_Cards = size % 3 == 0 ? 0 : 5;
    table.Max_Players = 9;
    table.My_Seat = 3;
    table.UserName = QStringLiteral("me");
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split(u'\n')) {
        const QStringList w = line.split(u' ');
        if (w.size() < 2) continue;
        // The cast to unsigned keeps the remainder from going negative: -1 becomes 4294967295 and
        // still lands below kSeatCount. A word that is not a number gives seat 0.
        const int seat = int(uint(w[1].toInt()) % kSeatCount);
        TPlayer& p = table.Player(seat);
        const QString op = w[0];
        if (op == u"seated")
            p.Set_Seated(seat, w.value(2), w.value(3) == u"1", w.value(4));
        else if (op == u"name")
            p.Set_Name(w.value(2));
        else if (op == u"clear")
            p.Clear_Seat(seat, w.value(2) == u"1");
        else if (op == u"bet")
            p.Player_Bet(seat, Amount(w.value(2)));
        else if (op == u"call")
            p.Player_Call(seat, Amount(w.value(2)));
        else if (op == u"ante")
            p.Player_Ante(seat, w, Amount(w.value(2)));
        else if (op == u"raise")
            p.Player_Raise(seat, Amount(w.value(2)), Amount(w.value(3)), Amount(w.value(4)));
        else if (op == u"check")
            p.Player_Check();
        else if (op == u"fold")
            p.Player_Fold(seat);
        else if (op == u"win")
            p.Player_Win(seat, Amount(w.value(2)), w.value(3));
        else if (op == u"deposit")
            p.Deposit(seat, Amount(w.value(2)));
        else if (op == u"deal")
            p.Deal_Card(seat, w.value(2));
        else if (op == u"chips")
            p.Draw_Chips(seat, w.value(3) == u"1", Amount(w.value(2)));
        else if (op == u"show") {
            if (TCard* c = p.Card_Numbered(w.value(2).toInt(), "show")) c->Show_Code(w.value(3));
        } else if (op == u"face") {
            if (TCard* c = p.Card_Numbered(w.value(2).toInt(), "face")) {
                // The face is assigned directly, so the word is checked here; anything but a card
                // code leaves the face empty.
                c->Face = Is_Card_Code(w.value(3)) ? w.value(3) : QString();
                c->Reveal(w.value(4) == u"1");
            }
        } else if (op == u"select") {
            if (TCard* c = p.Card_Numbered(w.value(2).toInt(), "select")) c->Selected = true;
            table.Discard_Replace = true;
        }
        // Checked after every operation, so an abort stops at the line that broke the bound.
        if (p.Chips.size() > 14 * kChipsPerColumn || p.Card_Count > kCardsPerSeat) std::abort();
        (void)table.Shown_Amount(p.Balance);
    }
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(qRgb(23, 23, 23));
    Four_Colour(picture, size % 2 ? u'c' : u'd');
    return 0;
}
