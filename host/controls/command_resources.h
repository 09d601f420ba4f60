// Resource ids of the Command button's six state pictures (BITMAP resources
// in command_pictures.rc, in the order of StatePicture) and of the dialog's
// two selection marks (mark_pictures.rc). The program's resource script
// includes both scripts.
#pragma once

#define IDB_COMMAND_NORMAL 501
#define IDB_COMMAND_HIGHLIGHT 502
#define IDB_COMMAND_PRESSED 503
#define IDB_COMMAND_SELECTED 504
#define IDB_COMMAND_HIGHLIGHTSELECT 505
#define IDB_COMMAND_DISABLE 506

// Img_Ra(0), the empty box, and Img_Ra(1), the box with a filled square.
#define IDB_MARK_EMPTY 511
#define IDB_MARK_FILLED 512
