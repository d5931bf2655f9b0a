#pragma once
#include <QString>

// The quick help's slides (a drawing of the lobby with the part each step explains lit), its
// close button, and the notification button's bell and counter circles. False when a file
// cannot be written.
bool Help_Pictures(const QString& imagesFolder);
