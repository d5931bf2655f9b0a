#pragma once
// The account, social and information dialogs.
#include "client/dialogs/tour_form.h"
#include "client/dialogs/refer_a_friend_form.h"
#include "client/dialogs/sign_up_form.h"
#include "client/dialogs/game_options_form.h"
#include "client/dialogs/loading_form.h"
#include "client/dialogs/about_form.h"
#include "client/dialogs/company_info_form.h"
#include "client/dialogs/equipment_form.h"
#include "client/dialogs/web_browser_form.h"
#include "client/dialogs/share_form.h"
#include "client/dialogs/refer_a_friend_data_form.h"
