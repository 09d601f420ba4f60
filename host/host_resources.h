// Resource ids of Nocteva.scr (host.rc). Plain #defines, so that the
// resource compiler reads this header as well as the C++ code.
#pragma once

// The program icon (16, 32 and 48 pixels); the settings dialog shows it too.
#define IDI_NOCTEVA 100

// The preview still: a 152 x 112 JPEG, as RCDATA.
#define IDR_PREVIEW_STILL 200

// The description the Windows screensaver list shows ("Nocteva").
#define IDS_DESCRIPTION 1
