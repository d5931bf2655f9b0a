#include "client/lobby/lobby_form.h"

// The update hand-over comes with the local-files issue; until then every start goes on.
void Tlobby_form1::Verify_Updated() {}
