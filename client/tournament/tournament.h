#pragma once
// The tournament window: its widget-free state and dispatcher (tournament_state.h), the
// effects of its lines (tourn_effects.h), what it needs of the lobby (tourn_lobby.h), the
// window (tournament_form.h) and its prize popup.
#include "client/tournament/message_prize_form.h"
#include "client/tournament/tournament_form.h"
