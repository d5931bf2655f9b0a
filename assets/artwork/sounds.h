#pragma once
#include <QString>

// Writes the table's short sounds into folder as 16-bit mono WAV files under the names the
// table plays. False when a file cannot be written.
bool Write_Sounds(const QString& folder);
