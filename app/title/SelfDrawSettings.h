// The drawing settings of the self-drawn title strips: one process-wide record read once from
// the advanced settings file.
#pragma once

#include "platform/paint/Color.h"

struct SelfDrawSettings {
    int nAdvanced = 0;       // 1: text buttons with gradients instead of skin images
    int nHeight = 0;         // button height; cells are at least nHeight - 2 high
    int nButMargin = 0;      // added to a caption's text width
    int nButDistance = 0;    // gap between buttons
    plat::Color clText = 0;  // caption of hot buttons and of more buttons
    plat::Color clSel = 0;   // caption of the other buttons
    plat::Color clBackBegin = 0;
    plat::Color clBackEnd = 0;
    plat::Color clSelBegin = 0;
    plat::Color clSelEnd = 0;
    plat::Color clBkBegin = 0;
    plat::Color clBkEnd = 0;

    bool IsAdvanced() const { return nAdvanced == 1; }
};

inline constexpr const char* kSelfDrawSection = "自绘制顶部工具条设置";

// The process-wide record; all 0 until LoadSelfDrawSettings ran.
SelfDrawSettings& GetSelfDrawSettings();
// Reads the record from Setting/AdvanceFile.cfg the first time it is called in the process.
void LoadSelfDrawSettings();
// Forgets the record, so the next load reads the file again (tests).
void ResetSelfDrawSettingsForTests();
