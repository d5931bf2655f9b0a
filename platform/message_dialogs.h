#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The platform's message dialogs (the skinned message box and the plain ones).
enum class DialogKind { Warning, Error, Information, Confirmation };
enum DialogButton { kOk = 1, kCancel = 2, kYes = 6, kNo = 7, kRetry = 4 };

// Shows a modal message and returns the button pressed. buttons lists the offered buttons
// (kOk when empty).
int ShowMessageDialog(DialogKind kind, const QString& caption, const QString& text,
                      const QList<int>& buttons = {}, QWidget* parent = nullptr);

// Test seam: while scripted answers are queued, a dialog shows nothing and takes the next one.
// Out of process, the variable ZENTAK_SCRIPTED_ANSWERS ("yes,no,ok") fills the queue at the first
// dialog; every dialog's text is then also appended to the file named by ZENTAK_DIALOG_LOG.
void ScriptAnswers(const QList<int>& answers);
// Texts of the dialogs shown since the last call (cleared by the call).
QStringList TakeShownDialogs();

}  // namespace platform
