#pragma once
// The program entry of Lobby: the start road up to the message loop.
int Lobby_Main(int argc, char** argv);
