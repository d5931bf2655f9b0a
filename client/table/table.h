#pragma once
// The table window (life cycle, seats, layout, question box), its widget-free state and layout,
// and the hand history.
#include "client/table/history_form.h"
#include "client/table/msg_table.h"
#include "client/table/table_form.h"
#include "client/table/table_layout.h"
#include "client/table/table_game.h"
#include "client/table/window_history_form.h"
