// Colour picker with the sixteen custom colours kept for the program's run.
#pragma once

#include <array>

#include "platform/controls/CommonDialog.h"
#include "platform/paint/Color.h"

namespace plat {

inline constexpr std::uint32_t CC_RGBINIT = 0x1;
inline constexpr std::uint32_t CC_FULLOPEN = 0x2;
inline constexpr std::uint32_t CC_ANYCOLOR = 0x100;

class ColorDialog : public CommonDialog {
 public:
  explicit ColorDialog(Color initial = 0, std::uint32_t flags = 0, Window* parent = nullptr);
  void setAnswer(Color c) { color_ = c; }
  Color getColor() const { return color_; }
  static std::array<Color, 16>& customColors();

 protected:
  const char* kindName() const override { return "ColorDialog"; }
  bool runNative() override;

 private:
  Color color_;
  std::uint32_t flags_;
};

}  // namespace plat
