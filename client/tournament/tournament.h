#pragma once
// The tournament window.
#include "client/tournament/tournament_form.h"
#include "client/tournament/message_prize_form.h"
