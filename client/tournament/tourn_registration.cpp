// Registering for a tournament and the server's answers to it.
#include <QUrl>
#include <QDateTime>
#include <algorithm>

#include "client/services/display_text.h"
#include "client/tournament/tourn_line_helpers.h"
#include "client/tournament/tournament_state.h"
#include "common/format_text.h"

using namespace tourn_detail;
using W = TTourn_Words;

// ---- registration ------------------------------------------------------------------------------

void TTournament_State::Reg_Freq(const W& w) {
    const QString p = w.At(6);
    // A code other than D, W or M gives an empty period; the sentence is still built, with nothing
    // between its last blank and the full stop.
    const QString period = p == u"D"   ? fx_->Text(QStringLiteral("STimePeriodDs"))
                           : p == u"W" ? fx_->Text(QStringLiteral("STimePeriodWs"))
                           : p == u"M" ? fx_->Text(QStringLiteral("STimePeriodMs"))
                                       : QString();
    Reg_Freq_Text = fx_->Text(QStringLiteral("MsgTimesPlayer1")) + u' ' + w.At(4) + u' ' +
                    fx_->Text(QStringLiteral("MsgTimesPlayer2")) + u' ' + w.At(5) + u' ' +
                    fx_->Text(QStringLiteral("MsgTimesPlayer3")) + u' ' + period +
                    QStringLiteral(". \n");
}

void TTournament_State::Ok_Join(const W& w) {
    // Another tournament in this window: a refusal of the last one no longer holds.
    if (Tourn_Id != w.At(5)) {
        Register_Enabled = true;
        Start_Chips = 0;
    }
    // Stored after the comparison above, which needs the previous id to tell a new tournament from
    // a repeated join.
    Tourn_Id = w.At(5);
    Has_Left = Finished = On_Break = false;
    Caption = fx_->Text(QStringLiteral("StournamentName")) + QStringLiteral(" # ") +
              Displayable_Text(Tourn_Id);
    // The join tells every entrant again: a moved player's old seat must not stay listed.
    Player_List.clear();
    // The index holds positions in Player_List, so the two are emptied together; a leftover
    // position would point past the end of the list.
    player_index_.clear();
    Init_Grid_Total_New();
    Init_Grid_Tables_new();
    Init_Grid_Players_new();
    // The id is the server's word: encoded, it cannot change the address.
    Share_Url = Share_Url_Tw = Share_Url_Gp =
        Share_Base.isEmpty() ? QString()
                             : Share_Base + QString::fromLatin1(QUrl::toPercentEncoding(Tourn_Id));
    fx_->Add_MyTournament(Tourn_Id);
    Texts_Dirty = true;
}

void TTournament_State::Ok_Leave(const W&) {
    Player_List.clear();
    player_index_.clear();
    Table_List.clear();
    Init_Grid_Total_New();
    Init_Grid_Tables_new();
    Init_Grid_Players_new();
    Has_Left = true;
    fx_->Close_Window();
}

void TTournament_State::Ok_Register(const W&) {
    Registered = true;
    Register_From_Window = false;
    fx_->Box(QStringLiteral("Information"),
             Reg_Freq_Text + fx_->Text(QStringLiteral("SThankYouForRegisteringToThisTour")));
    // Emptied once shown, so a later registration without its own frequency line does not repeat
    // this one.
    Reg_Freq_Text.clear();
    fx_->Add_MyTournament(Tourn_Id);
    // Registered: no buy-in panel stays open to send a second register.
    Buy_Panel_Visible = false;
    Requirements_Shown = false;
    Requirements_Hidden = true;
    Texts_Dirty = true;
    // Outside type GS the button caption tells the registration; a GS tournament tells it at its
    // table below, if one is open.
    if (Tourn_Type != u"GS") {
        Set_Register_Caption(true);
        return;
    }
    if (const int table = Our_Table(); table >= 0) {
        fx_->Hide_Table_Buy(table);
        TTourn_Table_Setup reg;
        reg.Tourn_Registered = true;
        reg.Bind = false;
        fx_->Setup_Table(table, reg);
    }
}

void TTournament_State::Ok_Deregister(const W&) {
    Registered = false;
    Set_Register_Caption(false);
    fx_->Remove_MyTournament(Tourn_Id);
}

void TTournament_State::Info_You(const W& w) {
    for (int i = 5; i < w.Count(); ++i) {
        if (w.Key(i) != u"registered") continue;
        // Anything but "0" counts as registered, even a bare "registered" without "=", whose value
        // is empty.
        Registered = w.Value(i) != u"0";
        if (Tourn_Type != u"GS") Set_Register_Caption(Registered);
    }
}

// Sorts the conditions of words 4 and 5 into those that block the player and those that would
// admit him. Items are separated by commas and their parts by colons: the second part is the name,
// the rest the kind.
void TTournament_State::Locked_Msg(const W& w) {
    QStringList blocking, enabling;
    for (int list = 0; list < 2; ++list) {
        for (const QString& item : w.Value(4 + list).split(u',')) {
            if (item.trimmed().isEmpty()) continue;
            const QStringList parts = item.split(u':');
            QString name = Displayable_Text(parts.value(1));
            // Underscores stand for blanks in the names, so gold_club is listed as "Gold club"
            // once the first letter is raised as well.
            name.replace(u'_', u' ');
            if (!name.isEmpty() && name[0] >= u'a' && name[0] <= u'z') name[0] = name[0].toUpper();
            if (name.trimmed().isEmpty()) continue;
            // The two lists read the kind in opposite ways: in word 4 an exclusionary item blocks
            // and another enables, while in word 5 an exclusionary item enables and another
            // blocks.
            const bool exclusionary = parts.mid(2).join(u':') == u"exclusionary";
            ((exclusionary == (list == 0)) ? blocking : enabling).append(name);
        }
    }
    Exclus_Text = blocking.join(QStringLiteral(" , "));
    Inclus_Text = enabling.join(QStringLiteral(" , "));
    Requirements_Shown = true;
    Membership_Hint = Exclus_Text.contains(QStringLiteral("membership"));
    Texts_Dirty = true;
}
