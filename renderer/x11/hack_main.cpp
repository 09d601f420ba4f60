// Entry point of the XScreenSaver hack nocteva.
#include "x11/hack_program.h"

int main(int argc, char** argv) { return RunHack(argc, argv); }
