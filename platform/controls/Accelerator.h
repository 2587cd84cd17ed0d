// Accelerator tables: key combinations that send a command id, declared in code.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Window.h"

namespace plat {

inline constexpr std::uint8_t FVIRTKEY = 0x01;
inline constexpr std::uint8_t FSHIFT = 0x04;
inline constexpr std::uint8_t FCONTROL = 0x08;
inline constexpr std::uint8_t FALT = 0x10;

struct Accel {
  std::uint8_t flags = FVIRTKEY;  // FVIRTKEY with FSHIFT/FCONTROL/FALT; without FVIRTKEY key is a character
  std::uint32_t key = 0;          // VK_* code, or the character
  std::uint32_t cmd = 0;
};

class AcceleratorTable {
 public:
  AcceleratorTable() = default;
  AcceleratorTable(std::vector<Accel> entries) : entries_(std::move(entries)) {}
  void add(const Accel& a) { entries_.push_back(a); }
  const std::vector<Accel>& entries() const { return entries_; }

  // The command of a key message (WM_KEYDOWN/WM_SYSKEYDOWN by virtual key with the shift keys
  // held now, WM_CHAR by character), 0 when none matches.
  std::uint32_t match(const Msg& msg) const;
  // Sends the matching command to target as WM_COMMAND with notification code 1, as a menu
  // accelerator does; true when one matched.
  bool translate(Window& target, const Msg& msg) const;

 private:
  std::vector<Accel> entries_;
};

}  // namespace plat
