#pragma once
// The look the lobby's information windows share: the client's background colour from the
// settings, light text, flat buttons in the accent green.
class QWidget;
class QDialog;

struct TClient_Context;

void Apply_Dialog_Look(QWidget* form, const TClient_Context& ctx);
class QPushButton;
class QString;
// The style sheet of the look's buttons, for a button whose form has another look.
QString Dialog_Button_Style();
// Sets the caption of a button so that the whole of it shows in the font the button paints
// with: on one line when it fits, else broken at blanks onto as many lines as the button's
// height holds, else in a smaller font. Fitted again when the button's font or style changes.
void Set_Fitting_Caption(QPushButton* button, const QString& caption);
// Centres the dialog on the lobby and shows it modal to the lobby alone (a table window stays
// usable), without waiting for it to close.
void Show_Over_Lobby(QDialog* dialog);
// The text of a language key of the lobby (empty before the lobby exists).
class QString;
QString Dialog_Text(const char* key);
