// Resource ids of the Command button's six state pictures, one set for each
// scaling they are drawn for (BITMAP resources in command_pictures.rc, each
// set in the order of StatePicture), and of the dialog's
// two selection marks (mark_pictures.rc). The program's resource script
// includes both scripts.
#pragma once

#define IDB_COMMAND_NORMAL 501
#define IDB_COMMAND_HIGHLIGHT 502
#define IDB_COMMAND_PRESSED 503
#define IDB_COMMAND_SELECTED 504
#define IDB_COMMAND_HIGHLIGHTSELECT 505
#define IDB_COMMAND_DISABLE 506
// The same six drawn for 120, 144, 168 and 192 dpi, in the same order.
#define IDB_COMMAND_NORMAL_120 531
#define IDB_COMMAND_HIGHLIGHT_120 532
#define IDB_COMMAND_PRESSED_120 533
#define IDB_COMMAND_SELECTED_120 534
#define IDB_COMMAND_HIGHLIGHTSELECT_120 535
#define IDB_COMMAND_DISABLE_120 536
#define IDB_COMMAND_NORMAL_144 541
#define IDB_COMMAND_HIGHLIGHT_144 542
#define IDB_COMMAND_PRESSED_144 543
#define IDB_COMMAND_SELECTED_144 544
#define IDB_COMMAND_HIGHLIGHTSELECT_144 545
#define IDB_COMMAND_DISABLE_144 546
#define IDB_COMMAND_NORMAL_168 551
#define IDB_COMMAND_HIGHLIGHT_168 552
#define IDB_COMMAND_PRESSED_168 553
#define IDB_COMMAND_SELECTED_168 554
#define IDB_COMMAND_HIGHLIGHTSELECT_168 555
#define IDB_COMMAND_DISABLE_168 556
#define IDB_COMMAND_NORMAL_192 561
#define IDB_COMMAND_HIGHLIGHT_192 562
#define IDB_COMMAND_PRESSED_192 563
#define IDB_COMMAND_SELECTED_192 564
#define IDB_COMMAND_HIGHLIGHTSELECT_192 565
#define IDB_COMMAND_DISABLE_192 566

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
