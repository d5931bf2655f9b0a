#pragma once
#include <QString>

namespace platform {
// The text with every control character (ESC, BEL, CR, LF, DEL, C1 controls) written as a
// visible escape ("\x1b"), so text from the server cannot drive the terminal or forge lines
// of a log file.
QString Clean_Log_Text(const QString& text);
// Routes the program's log messages through Clean_Log_Text to standard error, one line each.
void Install_Clean_Log_Output();
}  // namespace platform
