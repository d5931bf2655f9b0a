#include "platform/file_version.h"

#include "platform_version.h"

namespace platform {
QString FileVersion() { return QStringLiteral(ZENTAK_FILE_VERSION); }
}  // namespace platform
