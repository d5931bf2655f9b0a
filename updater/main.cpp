/*
 * Hands the command line to Patchora_Main and returns its exit code.
 */
#include "updater/updater.h"

int main(int argc, char** argv) {
    return Patchora_Main(argc, argv);
}
