// The record of a docking window: name, id, stored rectangle, text and docked flag.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace plat {
class Window;
}

class FloatWindowRecord {
public:
    static constexpr int kNameOffset = 0;
    static constexpr int kNameSize = 64;
    static constexpr int kIdOffset = 64;
    static constexpr int kRectOffset = 68; // left, top, right, bottom
    static constexpr int kTextOffset = 84;
    static constexpr int kTextSize = 256;
    static constexpr int kDockedOffset = 340;
    static constexpr int kSize = 341;

    std::array<std::uint8_t, kSize> bytes{};

    std::string GetName() const;
    // Clears the name and copies at most 64 bytes of the text.
    void SetName(const std::string& name);
    bool HasId(std::int32_t value) const { return GetId() == value; }
    std::int32_t GetId() const { return ReadInt(kIdOffset); }
    void SetId(std::int32_t id) { WriteInt(kIdOffset, id); }
    void SetRect(int left, int top, int right, int bottom);
    void GetRect(int* left, int* top, int* right, int* bottom) const;
    std::string GetText() const;
    bool IsDocked() const { return bytes[kDockedOffset] != 0; }
    void SetDocked(bool docked) { bytes[kDockedOffset] = docked ? 1 : 0; }
    // Docked: back to the stored rectangle, flag cleared. Otherwise the rectangle is stored and
    // the window fills its parent frame's client area, flag set. Nothing for a null window.
    void Dock(plat::Window* window, bool framed);

private:
    std::int32_t ReadInt(int offset) const;
    void WriteInt(int offset, std::int32_t value);
};
