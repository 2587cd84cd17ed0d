// Font picker: a LOGFONT-like description in and out, with the colour when effects are shown.
#pragma once

#include "platform/controls/CommonDialog.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"

#include <string>

namespace plat {

inline constexpr std::uint32_t CF_SCREENFONTS = 0x1;
inline constexpr std::uint32_t CF_INITTOLOGFONTSTRUCT = 0x40;
inline constexpr std::uint32_t CF_EFFECTS = 0x100;
inline constexpr std::uint32_t CF_FORCEFONTEXIST = 0x10000;

class FontDialog : public CommonDialog {
 public:
  // The flags are taken for the callers' sake: the desktop's font dialog has no such choices.
  explicit FontDialog(const LogFont* initial = nullptr, std::uint32_t flags = CF_SCREENFONTS | CF_EFFECTS,
                      Window* parent = nullptr);
  void setAnswer(const LogFont& lf, Color color = 0) {
    font_ = lf;
    color_ = color;
  }
  const LogFont& getLogFont() const { return font_; }
  Color getColor() const { return color_; }
  void setColor(Color c) { color_ = c; }
  int pointSize() const;  // of the chosen height, at 96 dots per inch
  // What the desktop's dialog opens on for the description: an installed family, its style
  // nearest the weight and slant, and the size in points.
  struct Shown {
    std::string family;
    std::string style;
    int points = 9;
    bool underline = false;
    bool strikeOut = false;
  };
  Shown shownFont() const;

 protected:
  const char* kindName() const override { return "FontDialog"; }
  bool runNative() override;

 private:
  LogFont font_;
  Color color_ = 0;
};

}  // namespace plat
