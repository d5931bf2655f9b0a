#pragma once
// Shared by Lobby and Patchora, no widgets:
//  - fields.h        the field parsers every handler of server lines uses (Parse, Split_String, ...)
//  - amount.h        the strict parser of amounts typed by the player (text to integer cents)
//  - scrambler.h     the rolling-key text scrambler and its fixed key and constants
//  - md5.h           MD5 digests in steps and over streams
//  - inversion.h     the bit inversions of users.dat (EnDeCrypt) and settings.Dat (Decrypte)
//  - text_file.h     the encodings of the settings file, decoded and encoded byte for byte
//  - ini_file.h      INI text read by its rules and rewritten line for line
//  - config_file.h   "files\Config.Dat" in its plain and protected forms
//  - users_file.h    "files\users.dat": its codec and its name=value lines
//  - format_text.h   the one formatter of Delphi-style conversions in language texts
//  - lang_file.h     language files: lines, lookup of a key's text
//  - picture_list.h  the picture list file: paths and their resized copies
#include "common/amount.h"
#include "common/config_file.h"
#include "common/fields.h"
#include "common/format_text.h"
#include "common/ini_file.h"
#include "common/inversion.h"
#include "common/lang_file.h"
#include "common/md5.h"
#include "common/picture_list.h"
#include "common/scrambler.h"
#include "common/text_file.h"
#include "common/users_file.h"
