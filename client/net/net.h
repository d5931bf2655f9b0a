#pragma once
// The client's transport for the game protocol:
//  - mid_client.h  TmidClient, one worker thread per TCP connection, and the LineFramer it uses
#include "client/net/mid_client.h"
