#include "client/dialogs/game_options_form.h"

Tgame_options* game_options = nullptr;

Tgame_options::Tgame_options(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("game_options"));
    setWindowTitle(QStringLiteral("Options"));
}
