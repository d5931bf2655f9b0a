#pragma once
// The playing time the tour reads from a video page's player.
#include <QString>
#include <optional>

// "mm:ss" or "h:mm:ss" as seconds; nothing for any other text.
std::optional<int> Tour_Time_Seconds(const QString& text);
// Whether the player's two time spans say its video has ended: compared as numbers, and a
// player that shows no duration yet ("00:00") has not ended.
bool Tour_Video_Ended(const QString& current, const QString& duration);
