// Seat operations driven by arbitrary words, as the table's server lines will call them: one
// operation per line, "op seat a b c ...". Nothing may crash, overflow or build a card path
// from a word that is not a card code.
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "client/table/seat_state.h"

namespace {

struct Quiet_Host : TTable_Client, TTable_Link, TTable_View, TTable_Prompt_View, TTable_Buyin_View {
    TTable_Effects Effects() { return {*this, *this, *this, *this, *this}; }
    QString Text(const QString& key) override { return key; }
    bool Option_On(int slot) override { return slot % 2 == 0; }
    void Play_Sound(const QString&) override {}
    bool Picture_Exists(const QString& file) override {
        // Only names made of a card code (or the back) ever reach the pictures.
        const QString name = file.mid(7).section(u'.', 0, 0);
        if (!file.startsWith(QStringLiteral("Images\\")) ||
            (name != u"cardback" && !Is_Card_Code(name)))
            std::abort();
        return !file.contains(u'7');
    }
    int Tables_Count() override { return 1; }
    void Log(const QString&) override {}
    void Send(const QString&) override {}
    void Message_Log(const QString&) override {}
    void Stand_In(const QString&, const QStringList&) override {}
    quint64 Tick_Count() override { return 0; }
    std::optional<TTourn_Info> Tournament_Info() override { return std::nullopt; }
    void Redraw() override {}
    void Texts_Changed() override {}
    void Show_Message_Bar(const QString&, const QString&, int) override {}
    void Hide_Message_Bar() override {}
    void Load_Avatar(int, const QString&, const QString&) override {}
    void Hide_Gauge1() override {}
    void Dealer_Chat_Message(const QString&, const QString&, const QString&) override {}
    void AddTextToMemoGame_chat_Message(const QString&, const QString&, const QString&) override {}
    void Capture_Last_Hand() override {}
    void Set_Actions_invisible() override {}
    void Hide_PrePlayButtons() override {}
    void Display_buy() override {}
    void Can_buyin(int, int) override {}
    void Show_Tbuy() override {}
    void Buy_Error(const QString&) override {}
    void Message_erreur(const QStringList&) override {}
    void ok_waiting(int) override {}
    void Set_WaitingCount(int) override {}
    void Set_Waiting_List_Visible(bool) override {}
    void Bust_Rebuy() override {}
};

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
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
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
                c->Face = Is_Card_Code(w.value(3)) ? w.value(3) : QString();
                c->Reveal(w.value(4) == u"1");
            }
        } else if (op == u"select") {
            if (TCard* c = p.Card_Numbered(w.value(2).toInt(), "select")) c->Selected = true;
            table.Discard_Replace = true;
        }
        if (p.Chips.size() > 14 * kChipsPerColumn || p.Card_Count > kCardsPerSeat) std::abort();
        (void)table.Shown_Amount(p.Balance);
    }
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(qRgb(23, 23, 23));
    Four_Colour(picture, size % 2 ? u'c' : u'd');
    return 0;
}
