#pragma once
// The lobby window, its lists and the shared services the other windows use.
#include "client/lobby/data_module.h"
#include "client/lobby/lang_texts.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/lobby/logs_form.h"
#include "client/lobby/message_bye_form.h"
#include "client/lobby/message_form.h"
#include "client/lobby/picture_loader.h"
#include "client/lobby/shared_routines.h"
