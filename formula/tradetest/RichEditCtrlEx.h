// A read-only rich edit that appends text in a given colour, fragment by fragment.
#pragma once

#include "platform/controls/RichEdit.h"

#include <cstdint>
#include <string>

namespace formula {

class CRichEditCtrlEx : public plat::RichEdit {
public:
    // Child, visible, border, both scroll bars, read-only, multi-line, the GUI font.
    bool Create(plat::Window& parent, uint32_t id);
    void Clear();
    // At the end, in the colour; "\r\n" ends a line.
    void AppendText(const std::string& text, plat::Color colour);
    void AppendLine(const std::string& text, plat::Color colour) { AppendText(text + "\r\n", colour); }
};

} // namespace formula
