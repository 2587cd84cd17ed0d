// Static text and pictures.
#pragma once

#include "platform/controls/Control.h"
#include "platform/paint/Image.h"

class QString;

namespace plat {

// Shows the text as it is, "&" included.
inline constexpr std::uint32_t SS_NOPREFIX = 0x80;

// What a static control shows of its text: "&x" as an underlined x and "&&" as "&" (rich text,
// *rich set) unless noPrefix; text without a mnemonic as it is.
QString staticLabelText(const std::string& text, bool noPrefix, bool* rich);

class Static : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~Static() override { destroy(); }
  // SS_LEFT/SS_CENTER/SS_RIGHT text, SS_BITMAP/SS_ICON picture, SS_NOTIFY for clicks.
  bool create(const std::string& text, std::uint32_t style, const Rect& rect, Window& parent,
              std::uint32_t id = std::uint32_t(IDC_STATIC), std::uint32_t exStyle = 0);
  void setText(const std::string& text) override;
  std::string text() const override;
  void setImage(const Image& image);
  const Image& image() const { return image_; }
  void setTextColor(Color c);

 protected:
  void onLButtonDown(std::uint32_t flags, Point p) override;
  void onLButtonDblClk(std::uint32_t flags, Point p) override;

 private:
  Image image_;
  std::string text_;
};

}  // namespace plat
