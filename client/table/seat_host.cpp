/*
 * Answers the seat logic's requests for one table window. Some calls go straight to client
 * services or the picture store; the rest are passed to callbacks that the window sets. A callback
 * left unset is skipped, so the host works before the window has connected them.
 */
#include "client/table/seat_host.h"

#include "client/services/game_options_record.h"
#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "client/services/sound_service.h"
#include "client/table/table_lobby.h"
#include "client/table/table_paint.h"

namespace {

// Calling an empty std::function would throw.
void Call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

QString TWindow_Seat_Host::Text(const QString& key) {
    return Lang_Text(key);
}

bool TWindow_Seat_Host::Option_On(int slot) {
    // Slots count from 1; one outside the list reads as off.
    return slot >= 1 && slot <= int(GameOptions.size()) && GameOptions[size_t(slot - 1)] == u"on";
}

// The leading :: picks the free function; without it the method would call itself endlessly.
void TWindow_Seat_Host::Play_Sound(const QString& literal) {
    ::Play_Sound(literal);
}

void TWindow_Seat_Host::Dealer_Chat_Message(const QString& name, const QString& phrase,
                                            const QString& amount) {
    if (On_Dealer_Chat) On_Dealer_Chat(name, phrase, amount);
}

void TWindow_Seat_Host::Set_Actions_invisible() {
    Call(On_Set_Actions_invisible);
}
void TWindow_Seat_Host::Hide_PrePlayButtons() {
    Call(On_Hide_PrePlayButtons);
}
void TWindow_Seat_Host::Hide_Gauge1() {
    Call(On_Hide_Gauge1);
}
void TWindow_Seat_Host::Redraw() {
    Call(On_Redraw);
}

void TWindow_Seat_Host::Set_Waiting_List_Visible(bool visible) {
    if (On_Waiting_List) On_Waiting_List(visible);
}

bool TWindow_Seat_Host::Picture_Exists(const QString& file) {
    return pictures.Card_Exists(file);
}

int TWindow_Seat_Host::Tables_Count() {
    return Table_Lobby() ? Table_Lobby()->Tables_Count() : 0;
}

void TWindow_Seat_Host::Log(const QString& text) {
    Log_Note(text);
}
