#pragma once
#include <QString>

// The rolling-key text scrambler of the protected settings file. Lobby and Patchora share these
// values: a file scrambled by one build is read by the same build of the other program.
constexpr quint16 kConfigKey = 0x6B1D;
constexpr quint16 kScrambleMultiplier = 0x4E35;
constexpr quint16 kScrambleAddend = 0x2F69;

// Each character's low 8 bits are XORed with the key's high byte; the key then rolls on the
// cipher byte, so both directions see the same key sequence. The results hold characters 0-255
// only, one per input character: a character above 255 comes back cut to its low 8 bits.
QString ScrambleText(const QString& text, quint16 key);
QString UnscrambleText(const QString& text, quint16 key);
