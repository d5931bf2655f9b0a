#pragma once
// Who plays (UserName, ScreenName, Hand_Names, IconFile) is the client context's: the lobby's
// login sets it there and every window reads it there.
#include "client/services/client_context.h"
