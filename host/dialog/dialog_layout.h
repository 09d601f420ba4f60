// The settings dialog's layout in twips: the size of the form's client
// area, where the form is placed on the screen, and every control's place
// and size relative to its parent (the form's client area, or the inner
// panel Pic_C(0) for the controls down to lbl_Fname(0)). Labels sized to
// their text carry only a place (width = height = 0).
//
// The client area is 7440 x 3645 twips, so that the lowest controls (the
// buttons down to 3375, the web address at 3120 with its underline) keep a
// margin to the edge whatever frame and caption the system draws around it:
// 12, 16, 15 and 18 pixels at 96 dpi on the left, top, right and bottom.
// The window's outer size is that plus its own frame and caption.
#pragma once

#include "runtime/twips.h"

struct TwipsPoint {
  int x, y;
};

namespace dialog_layout {

constexpr int kClientWidth = 7440;
constexpr int kClientHeight = 3645;

// On the form.
constexpr TwipsRect kPanel{180, 240, 7035, 2475};        // Pic_C(0)
constexpr TwipsRect kCredit{180, 2880, 0, 0};            // lbl(7)
constexpr TwipsRect kUrl{180, 3120, 0, 0};               // lbl_URL
constexpr TwipsRect kSetButton{4860, 3000, 1155, 375};   // Cmd_Set
constexpr TwipsRect kCancelButton{6060, 3000, 1155, 375};  // Cmd_Can

// Inside Pic_C(0).
constexpr TwipsRect kCaptionFrame{300, 300, 1695, 315};  // Shape3(3)
constexpr TwipsRect kCaption{300, 360, 1665, 195};       // lbl(15), centred
// Img_BGM(i) and lbl_BGM(i), by source: 0 none, 1 audio CD, 2 music file.
constexpr TwipsRect kMarks[3] = {
    {420, 1140, 195, 195}, {420, 840, 195, 195}, {420, 1440, 195, 195}};
constexpr TwipsRect kSourceLabels[3] = {
    {660, 1140, 0, 0}, {660, 840, 0, 0}, {660, 1440, 0, 0}};
// The mark pictures of Img_Ra that the marks show: 12 x 12 pixels at 96 dpi.
constexpr int kMarkPictureTwips = 180;
constexpr TwipsRect kRepeatCombo{1680, 780, 615, 300};   // BGM_Repeat
constexpr TwipsRect kRepeatLabel{2340, 840, 0, 0};       // lbl(14)
constexpr TwipsRect kFileButton{420, 1740, 615, 315};    // Cmd_File(0)
constexpr TwipsRect kFileLabel{1080, 1740, 5595, 495};   // lbl_Fname(0)

}  // namespace dialog_layout

// The form's top-left corner for a screen of screenWidth x screenHeight
// twips and a form of that outer size: ((screen - form) \ 2,
// (screen - form) \ 3), each difference divided as whole numbers with
// truncation toward zero.
TwipsPoint DialogPlacement(int screenWidth, int screenHeight, int formWidth,
                           int formHeight);
