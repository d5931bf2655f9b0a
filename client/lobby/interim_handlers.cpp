// Lobby members whose work lives elsewhere: the quick-help flag is the services' own, and the
// goodbye window has nothing to prepare.
#include "client/lobby/lobby_form.h"
#include "client/services/shared_routines.h"

bool Tlobby_form1::Read_QuickHelp_Hidden(const QString& user) {
    return ::Read_QuickHelp_Hidden(user);
}
void Tlobby_form1::Prepare_Goodbye_Window() {}
