#pragma once
// What every window uses: the settings and the player's options, language texts, the message
// box and log, pictures and their download cache, the local files, shared routines, money, and
// the link to the lobby.
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "client/services/lang_texts.h"
#include "client/services/image_cache.h"
#include "client/services/lobby_link.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/services/money.h"
#include "client/services/picture_loader.h"
#include "client/services/shared_routines.h"
