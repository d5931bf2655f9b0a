#pragma once
// The player's controls of a table window as widget-free state: the action buttons the prompt
// fills, the bet slider and edit, the option boxes and the six pre-play boxes. The window
// mirrors this state in its real controls and hands their clicks back to the table state.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// What an action button does. The prompt sets it together with the caption, so a click never
// has to read the translated caption back.
enum class TAction { None, Back, Ante, Post, Fold, Check, Sit_Out, Call, Bring_In, Bet, Raise };

struct TAction_Button {
    bool Visible = false;
    QString Caption;
    TAction Action = TAction::None;
    std::optional<qint64> Amount;  // cents, for a bring-in, a bet or a raise
};

struct TAction_Controls {
    TAction_Button Button7;  // fold, ante, post blind or back in the game
    TAction_Button Button3;  // check or sit out
    TAction_Button Button9;  // call or bring-in
    TAction_Button Button2;  // bet or raise, the amount of the slider and the edit
    TAction_Button Button4;  // bet or raise of the larger amount
    TAction_Button AllIn;    // spSkinBtnAllIn
    int Button7_Tag = 0;     // 0 back, 1 ante, 2 post blind, 3 fold
    bool Slider_Visible = false;
    int Slider_Min = 0, Slider_Max = 0, Slider_Pos = 0, Slider_Step = 1;
    bool Edit_Visible = false;
    QString Edit_Text;
    bool Min_Visible = false;
    QString Min_Text;
    bool Button10_Visible = false;  // back in the game after "Take Out" on a tournament table
};

// The option boxes under the table.
struct TOption_Boxes {
    bool Sit_Out = false;  // CheckSitOut, "Deal Me Out"
    bool Auto_Ante = false;
    bool Sit_Out_Enabled = true, Auto_Ante_Enabled = true;  // off while the user sits out
    // A watcher sees none of the boxes: an accepted buy-in shows them.
    bool Sit_Out_Visible = false, Auto_Ante_Visible = false;
    bool Wait_BB = false;
    bool Wait_BB_Visible = false;
    bool Auto_Fold = false;  // "Take Out", a tournament table's box only
    bool Auto_Fold_Visible = false;
};

// Tags of the pre-play boxes.
enum TPrePlay_Tag {
    kCheckFold = 1,
    kCheckCall = 2,
    kBetRaise = 3,
    kFoldBox = 4,
    kCallAny = 5,
    kRaiseAny = 6,
};

struct TPrePlay_Box {
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    QString Caption_Key;
};

struct TPrePlay_Boxes {
    bool Panel_Visible = false;
    std::array<TPrePlay_Box, 7> Box{};  // by tag; entry 0 is unused
    TPrePlay_Boxes();
};

// The index of the first item that contains word anywhere in its text, -1 when none.
int Find_Option(const QStringList& items, const QString& word);

// The players' first ante hint: set by every table window's creation, shown once.
extern bool First_Ante_Hint;
