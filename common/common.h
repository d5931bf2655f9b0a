#pragma once
// Shared by Lobby and Patchora, no widgets:
//  - fields.h   the field parsers every handler of server lines uses (Parse, Split_String, ...)
//  - amount.h   the strict parser of amounts typed by the player (text to integer cents)
#include "common/amount.h"
#include "common/fields.h"
