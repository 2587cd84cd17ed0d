// The in-place editor of the ratio page: digits, backspace, and one decimal point after at
// least one character; every other character is dropped.
#pragma once

#include "controls/OstEdit.h"

#include <string>

class CNumberEdit : public COstEdit {
public:
    // Whether the character may go into an editor holding the text.
    static bool Accepts(std::uint32_t ch, const std::string& text);

protected:
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
};
