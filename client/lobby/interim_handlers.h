#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// Interim forms of shared services that the lobby's own parts provide elsewhere: the program's
// message box and the formatter of language texts.

// The program's message box (kinds "Error", "Warning", "Information", "Successful").
void Lobby_Message(const QString& kind, const QString& text, QWidget* owner);
// A language text with its "%s" and "%d" conversions filled in order.
QString Format_Text_Args(const QString& format, const QStringList& args);
