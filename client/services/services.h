#pragma once
// What every window uses: language texts, the message box and log, pictures and their download
// cache, shared routines, money, and the link to the lobby.
#include "client/services/lang_texts.h"
#include "client/services/image_cache.h"
#include "client/services/lobby_link.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/services/money.h"
#include "client/services/picture_loader.h"
#include "client/services/shared_routines.h"
