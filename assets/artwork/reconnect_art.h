#pragma once
#include <QString>

// The reconnect dialog's pictures: its background, the animation that runs while the client
// tries again, and the quit button. Their words are the dialog's own language texts, laid over
// them at run time. False when a file cannot be written.
bool Reconnect_Pictures(const QString& imagesFolder);
