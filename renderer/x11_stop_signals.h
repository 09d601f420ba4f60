// The signals that end the hack: SIGTERM (how the XScreenSaver daemon ends
// its hacks) and SIGINT.
//
// Contract: CatchStopSignals() installs a handler for both and blocks them,
// so that they arrive only inside the hack's waits: WaitMask() is the signal
// mask to wait under (the process's mask without the two), for ppoll. Once
// either has arrived StopSignalReceived() stays true. Before
// CatchStopSignals(), WaitMask() is the current mask and nothing is caught.
#pragma once

#include <signal.h>

void CatchStopSignals();
const sigset_t* WaitMask();
bool StopSignalReceived();
