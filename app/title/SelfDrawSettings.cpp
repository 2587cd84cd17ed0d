#include "app/title/SelfDrawSettings.h"

#include "common/FileUtils.h"
#include "common/settings/IniFile.h"

namespace {

bool g_selfDrawLoaded = false;

plat::Color ReadSelfDrawColour(const char* key, plat::Color def, const std::string& file)
{
    return static_cast<plat::Color>(IniGetIntDef(kSelfDrawSection, key, static_cast<int>(def), file));
}

} // namespace

SelfDrawSettings& GetSelfDrawSettings()
{
    static SelfDrawSettings settings;
    return settings;
}

void LoadSelfDrawSettings()
{
    if (g_selfDrawLoaded) return;
    g_selfDrawLoaded = true;
    const std::string file = GetAdvanceFilePath();
    SelfDrawSettings& s = GetSelfDrawSettings();
    s.nAdvanced = IniGetIntDef(kSelfDrawSection, "是否使用高级绘制", 0, file);
    s.nHeight = IniGetIntDef(kSelfDrawSection, "高度", 0, file);
    s.nButMargin = IniGetIntDef(kSelfDrawSection, "ButMargin", 4, file);
    s.nButDistance = IniGetIntDef(kSelfDrawSection, "BubToButDist", 4, file);
    s.clText = ReadSelfDrawColour("clText", 0xFFFFFF, file);
    s.clSel = ReadSelfDrawColour("clSel", 0, file);
    s.clBackBegin = ReadSelfDrawColour("backBegin", 0x7D7576, file);
    s.clBackEnd = ReadSelfDrawColour("backEnd", 0x5F5859, file);
    s.clSelBegin = ReadSelfDrawColour("selBegin", 0x7FDEFC, file);
    s.clSelEnd = ReadSelfDrawColour("selEnd", 0x11B0E4, file);
    s.clBkBegin = ReadSelfDrawColour("bkBegin", 0x1E1EDB, file);
    s.clBkEnd = ReadSelfDrawColour("bkEnd", 0x111182, file);
}

void ResetSelfDrawSettingsForTests()
{
    g_selfDrawLoaded = false;
    GetSelfDrawSettings() = SelfDrawSettings{};
}
