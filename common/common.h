#pragma once
// Shared by Lobby and Patchora, no widgets:
//  - fields.h        the field parsers every handler of server lines uses (Parse, Split_String, ...)
//  - amount.h        the strict parser of amounts typed by the player (text to integer cents)
//  - format_text.h   the one formatter of Delphi-style conversions in language texts
//  - lang_file.h     language files: lines, lookup of a key's text
//  - picture_list.h  the picture list file: paths and their resized copies
#include "common/amount.h"
#include "common/fields.h"
#include "common/format_text.h"
#include "common/lang_file.h"
#include "common/picture_list.h"
