// Arbitrary action prompts, typed bet amounts and slider moves on a table state with the user
// seated: no crash, and every bet or raise the buttons send lies within the offered range.
#include <cstddef>
#include <cstdint>

#include "client/table/table_game.h"
#include "tests/unit/client_table/quiet_table_host.h"

namespace {

struct THost : TQuiet_Table_Host {
    QStringList sent;
    void Send(const QString& line) override { sent << line; }
    bool Option_On(int slot) override { return slot % 2 == 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    THost effects;
    TTable_Game g(effects.Effects());
    g.Table_Index = QStringLiteral("0");
    g.My_Seat = data[0] % 13;
    if (g.My_Seat < kChairs) g.Player(g.My_Seat).Balance = qint64(data[1]) * 1000;
    g.Limit_Type = data[1] % 3;
    g.Pot = qint64(data[0]) * 37;
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2))
            .split(u'\n');
    g.Set_PrePlay_Box(1 + data[0] % 6, data[1] & 1);
    g.Message_gr(QStringLiteral("GR 0 poker can ") + lines.value(0));
    g.Edit_betChange(lines.value(1));
    g.TrackBar1Change(int(data[1]) - 10);
    g.Message_grb(QStringLiteral("GRB 0 poker ").append(lines.value(2)).split(u' '));
    effects.sent.clear();
    // Every command but the bring-in: their bets come from the offered range only.
    void (TTable_Game::*clicks[])() = {
        &TTable_Game::Button2Click, &TTable_Game::Button4Click, &TTable_Game::Button7Click,
        &TTable_Game::spSkinBtnAllInClick, &TTable_Game::Button3Click};
    (g.*clicks[data[1] % 5])();
    g.Button2Click();
    for (const QString& line : effects.sent) {
        const QStringList w = line.split(u' ');
        if (line.contains(u'\n') || line.contains(u'\r')) __builtin_trap();
        if (w.value(2) != u"bet" && w.value(2) != u"raise") continue;
        bool ok = false;
        const qint64 cents = w.value(3).toLongLong(&ok);
        if (!ok || cents <= 0 || cents > std::max(g.Bet_Max, g.Bet_Min)) __builtin_trap();
    }
    g.Button9Click();
    return 0;
}
