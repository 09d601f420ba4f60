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

// Img_Ra(0), the empty box, and Img_Ra(1), the box with a filled square,
// 12 x 12 pixels; then both drawn 15, 18, 21 and 24 pixels square.
#define IDB_MARK_EMPTY 511
#define IDB_MARK_FILLED 512
#define IDB_MARK_EMPTY_15 513
#define IDB_MARK_FILLED_15 514
#define IDB_MARK_EMPTY_18 515
#define IDB_MARK_FILLED_18 516
#define IDB_MARK_EMPTY_21 517
#define IDB_MARK_FILLED_21 518
#define IDB_MARK_EMPTY_24 519
#define IDB_MARK_FILLED_24 520
