#pragma once
// STAND-INS: values and services that other parts of the client own and that are not in this
// tree yet. Everything here is replaced by the owner's version when the parts are joined.
#include <QString>

class QTableView;
class QWidget;
class TfrmTable;

namespace standin {





}  // namespace standin
