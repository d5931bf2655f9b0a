// STAND-INS (see list_standins.h): replaced by their owners' versions when the parts are joined.
#include "client/lobby/list_standins.h"

#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace standin {




}  // namespace standin
