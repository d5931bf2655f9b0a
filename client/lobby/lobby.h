#pragma once
// The lobby window, its lists and the shared services the other windows use.
#include "client/lobby/data_module.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/lobby/message_bye_form.h"
#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/services/picture_loader.h"
#include "client/services/shared_routines.h"
