#pragma once
// The open and save file dialogs. Filters are written as "Text (*.ext)|*.ext".
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The chosen file name, empty when the dialog was cancelled.
QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& proposedName);
QString GetOpenFileName(QWidget* parent, const QString& filter);

// Test seam: while scripted names are queued, a dialog shows nothing and takes the next one (an
// empty name cancels). Each dialog shown is recorded as "save|<filter>|<proposed name>" or
// "open|<filter>|".
void ScriptFileNames(const QStringList& names);
QStringList TakeShownFileDialogs();

}  // namespace platform
