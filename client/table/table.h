#pragma once
// The table window (life cycle, seats, layout, question box), its widget-free state and layout,
// and the hand history (its window, the three-file set, the statistics pivot, the last-hand
// window).
#include "client/table/hand_history_file.h"
#include "client/table/history_form.h"
#include "client/table/history_pivot.h"
#include "client/table/msg_table.h"
#include "client/table/table_form.h"
#include "client/table/table_layout.h"
#include "client/table/table_game.h"
#include "client/table/window_history_form.h"
