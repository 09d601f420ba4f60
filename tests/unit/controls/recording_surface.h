// A CommandSurface and Timer that record what a Command does, as data: one
// Paint per PaintFace (the picture, whether the gradient had lavender on
// top, the destination rectangles), the reported property names, and the
// timer's settings. The pointer's window for the leave watch is set by the
// test.
#pragma once

#include <string>
#include <vector>

#include "controls/command_surface.h"
#include "runtime/timer.h"

struct Paint {
  StatePicture picture = StatePicture::Normal;
  bool lavenderTop = false;
  bool gradientPresented = false;
  std::vector<PixelRect> destinations;
  std::vector<PixelRect> sources;
};

class RecordingSurface : public CommandSurface, public Timer {
 public:
  static constexpr uintptr_t kOwnWindow = 0x100;
  static constexpr uintptr_t kContainerWindow = 0x200;
  static constexpr uintptr_t kOtherWindow = 0x300;

  int16_t width = 1155;
  int16_t height = 375;
  ScreenDpi dpi;  // 96 across and down
  bool gradientWorks = true;
  // The leave watch's view of the pointer.
  bool pointerReadable = true;
  uintptr_t windowUnderPointer = kOwnWindow;
  bool containerKnown = true;

  std::vector<Paint> paints;
  std::vector<std::string> changes;
  int presents = 0;
  bool timerEnabled = false;
  unsigned timerInterval = 0;

  int16_t WidthTwips() const override { return width; }
  int16_t HeightTwips() const override { return height; }
  ScreenDpi DotsPerInch() const override { return dpi; }
  void Clear() override { paints.emplace_back(); }
  bool FillGradient(const FaceGradient& gradient) override;
  void DrawPiece(StatePicture picture, const PixelRect& destination,
                 const PixelRect& source) override;
  void Present() override;
  void PropertyChanged(const char* name) override { changes.emplace_back(name); }
  bool WindowUnderPointer(uintptr_t* window) const override {
    if (!pointerReadable) return false;
    *window = windowUnderPointer;
    return true;
  }
  uintptr_t OwnWindow() const override { return kOwnWindow; }
  bool ContainerWindow(uintptr_t* window) const override {
    if (!containerKnown) return false;
    *window = kContainerWindow;
    return true;
  }

  bool Enabled() const override { return timerEnabled; }
  void SetEnabled(bool enabled) override { timerEnabled = enabled; }
  unsigned Interval() const override { return timerInterval; }
  void SetInterval(unsigned milliseconds) override { timerInterval = milliseconds; }

  // "Normal/white", "HighLight/lavender", ... one per paint.
  std::vector<std::string> Looks() const;
};
