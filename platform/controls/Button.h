// Push, check, radio and group buttons, owner-drawn ones too.
#pragma once

#include "platform/controls/Control.h"
#include "platform/paint/Image.h"

namespace plat {

class Button : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~Button() override { destroy(); }
  // The BS_* type in the low bits picks the kind; BS_OWNERDRAW sends WM_DRAWITEM to the parent.
  bool create(const std::string& text, std::uint32_t style, const Rect& rect, Window& parent,
              std::uint32_t id, std::uint32_t exStyle = 0);
  void setText(const std::string& text) override;
  std::string text() const override;

  int getCheck() const;        // BST_*
  void setCheck(int check);    // no notification, as the original's
  std::uint32_t buttonType() const { return type_; }
  bool isDefault() const;
  void setDefault(bool on);
  void setImage(const Image& image);
  // The check bits with BST_PUSHED while the button looks pushed and BST_FOCUS with the focus.
  int getState() const;
  // The pushed look on or off (no click); the button repaints when it changes.
  void setState(bool pushed);
  // What a user click does: the click notification (and an auto button's new check).
  void click();
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 private:
  std::uint32_t type_ = BS_PUSHBUTTON;
  std::string text_;
};

}  // namespace plat
