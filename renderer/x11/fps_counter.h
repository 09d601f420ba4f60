// FpsCounter: the frame rate that --fps shows, as text, renewed once a
// second. Platform-free: it is given the time of each frame.
//
// Contract: Frame(seconds) counts one frame shown at that time (seconds from
// any fixed origin, never decreasing). The first frame starts a period; the
// first frame at least one second after a period's start ends it: the rate
// becomes the frames after the start up to and including this one divided by
// the time between, the text becomes "FPS: " and the rate with one decimal,
// and a new period starts. Before the first period ends the text is
// "FPS: ...". Text() never allocates.
#pragma once

class FpsCounter {
 public:
  void Frame(double seconds);
  const char* Text() const { return text_; }
  int TextLength() const;

 private:
  bool started_ = false;
  double periodStart_ = 0.0;
  int framesInPeriod_ = 0;
  char text_[32] = "FPS: ...";
};
