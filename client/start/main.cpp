/*
 * Hands the process arguments to Lobby_Main and returns its exit code.
 */
#include "client/start/start.h"

int main(int argc, char** argv) { return Lobby_Main(argc, argv); }
