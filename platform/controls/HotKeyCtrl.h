// Hot-key controls: the user presses a key with its modifiers and the control shows and keeps
// that combination (virtual key and HOTKEYF_* modifier flags).
#pragma once

#include "platform/controls/Control.h"

namespace plat {

inline constexpr std::uint32_t HOTKEYF_SHIFT = 0x01;
inline constexpr std::uint32_t HOTKEYF_CONTROL = 0x02;
inline constexpr std::uint32_t HOTKEYF_ALT = 0x04;
inline constexpr std::uint32_t HOTKEYF_EXT = 0x08;
inline constexpr MsgId HKM_SETHOTKEY = 0x0401;  // wParam: virtual key low byte, modifiers high byte
inline constexpr MsgId HKM_GETHOTKEY = 0x0402;  // answers the same word

class HotKeyCtrl : public Control {
 public:
  ~HotKeyCtrl() override { destroy(); }
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
              std::uint32_t exStyle = WS_EX_CLIENTEDGE);
  void setHotKey(std::uint32_t virtualKey, std::uint32_t modifiers);
  void getHotKey(std::uint32_t* virtualKey, std::uint32_t* modifiers) const;
  // What the control shows: "Ctrl + F11", "无" without a key.
  std::string text() const override;
  // The shown text of a combination.
  static std::string keyText(std::uint32_t virtualKey, std::uint32_t modifiers);
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 protected:
  void onPaint(Dc& dc) override;
  void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
  void onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
  void onLButtonDown(std::uint32_t flags, Point p) override;

 private:
  void press(std::uint32_t vk);
  std::uint32_t vk_ = 0;
  std::uint32_t modifiers_ = 0;
};

}  // namespace plat
