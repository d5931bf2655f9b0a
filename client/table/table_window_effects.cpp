// The window's part of its table's effects that the seats ask for: the client's services, the
// canvas and the controls the seats hide.
#include <QPushButton>

#include "client/services/game_options_record.h"
#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "client/services/sound_service.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_lobby.h"

QString TfrmTable::Text(const QString& key) {
    return Lang_Text(key);
}

bool TfrmTable::Option_On(int slot) {
    return slot >= 1 && slot <= int(Context().GameOptions.size()) && Context().GameOptions[size_t(slot - 1)] == u"on";
}

void TfrmTable::Play_Sound(const QString& literal) {
    ::Play_Sound(literal);
}

bool TfrmTable::Picture_Exists(const QString& file) {
    return Pictures.Card_Exists(file);
}

int TfrmTable::Tables_Count() {
    return Table_Lobby() ? Table_Lobby()->Tables_Count() : 0;
}

void TfrmTable::Log(const QString& text) {
    Log_Note(text);
}

void TfrmTable::Redraw() {
    PanelMesa->Paint_Soon();
}

// The window's clock gauge comes with the timers.
void TfrmTable::Hide_Gauge1() {}

// The seats' requests for the player's controls go to the table's own prompt.
void TfrmTable::Set_Actions_invisible() {
    game_.Set_Actions_invisible();
}

void TfrmTable::Hide_PrePlayButtons() {
    game_.Hide_PrePlayButtons();
}

void TfrmTable::Set_Waiting_List_Visible(bool visible) {
    Waiting_List_button->setVisible(visible);
}
