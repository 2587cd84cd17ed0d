// Animation controls: plays an animated GIF.
#pragma once

#include "platform/controls/Control.h"

class QLabel;
class QMovie;

namespace plat {

class AnimateCtrl : public Control {
 public:
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle = 0);
  ~AnimateCtrl() override;
  bool open(const std::string& path);  // ACS_AUTOPLAY starts it at once
  // Frames from..to (-1: the last), repeat times (-1: for ever).
  bool play(int from = 0, int to = -1, int repeat = -1);
  bool stop();
  void close();
  bool isPlaying() const;
  int frameCount() const;
  int currentFrame() const;

 private:
  QLabel* label_ = nullptr;
  QMovie* movie_ = nullptr;
  std::uint32_t animStyle_ = 0;
  int to_ = -1;
  int repeat_ = -1;
  int played_ = 0;
};

}  // namespace plat
