#pragma once
// The table window, seats and hand history.
#include "client/table/history_form.h"
#include "client/table/table_form.h"
#include "client/table/window_history_form.h"
