#pragma once
#include <QByteArray>
#include <QString>
#include <array>

// The player's options: ten short strings of at most two characters, "on" or "of", in the slot
// order of the options dialog (index 0 is slot 1). Slot 2 is reserved.
using TGameOptions = std::array<QString, 10>;

struct TClient_Context;

// "files\settings.Dat": the record as 30 bytes, each slot a length byte followed by its two
// characters with every bit inverted.
constexpr char kSettingsFile[] = "files\\settings.Dat";
constexpr int kGameOptionsSize = 30;

TGameOptions Default_Game_Options();
// The first 30 bytes as a record; fewer than 30 give the defaults.
TGameOptions Decode_Game_Options(const QByteArray& bytes);
// The record as the options dialog writes it: slot 2 as three zero bytes.
QByteArray Encode_Game_Options(const TGameOptions& options);

// The context's GameOptions from the settings file of the program folder (defaults when
// missing or short).
void Load_Game_Options(TClient_Context& ctx);
// Writes the record to the settings file through a temporary file.
bool Save_Game_Options(const TGameOptions& options, QString* error);
