// The one reader of the screen's dots per inch for the whole host: the form
// runtime, its fonts and pictures, the Command button and the settings
// dialog all take their scaling from here, and convert twips with the rule
// of twips.h.
//
// ScreenDotsPerInch() is LOGPIXELSX / LOGPIXELSY of the screen, read once
// per process (the host declares itself system-DPI aware, so the system's
// scaling is fixed for its life); a screen that reports none counts as 96.
#pragma once

#include "runtime/twips.h"

ScreenDpi ScreenDotsPerInch();
