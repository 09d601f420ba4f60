// The hack nocteva as a program: command line, window, frames, exit code.
//
// Contract of RunHack(argc, argv): reads the options (XSCREENSAVER_WINDOW from
// the environment), catches the stop signals, opens the window and runs the
// frames until the end. With --help it prints the usage line and the help on
// stdout and returns 0, opening nothing. After a stop signal it releases
// everything and then ends the process by that signal (EndByStopSignal), as
// XScreenSaver's own hacks end. Returns 0 when the hack ran and ended otherwise
// (window gone, Escape or close button); 1 after a bad command line (the reason
// and the usage line on stderr) or when the display, the window or GLX cannot
// be had (the reason on stderr), with everything released.
#pragma once

int RunHack(int argc, char** argv);
