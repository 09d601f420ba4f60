// The signals that end the hack: SIGTERM (how the XScreenSaver daemon ends
// its hacks) and SIGINT.
//
// Contract: CatchStopSignals() installs a handler for both and blocks them,
// so that they arrive only inside the hack's waits: WaitMask() is the signal
// mask to wait under (the process's mask without the two), for ppoll. Once
// either has arrived StopSignalReceived() stays true. Before
// CatchStopSignals(), WaitMask() is the current mask and nothing is caught.
//
// EndByStopSignal(), called once the hack has released everything: when a
// stop signal has arrived, restores that signal's default action, lets it in
// and raises it again, so that the process ends by that signal as an
// uncaught one would end it (the daemon logs that as a normal end, an exit
// status as a crash). Returns, changing nothing, when none has arrived.
#pragma once

#include <signal.h>

void CatchStopSignals();
const sigset_t* WaitMask();
bool StopSignalReceived();
void EndByStopSignal();
