#include "dialogs/settings/ShippedSettings.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "dialogs/settings/StyleTemplate.h"
#include "platform/base/CacheFile.h"
#include "platform/base/Path.h"
#include "platform/base/GatheredWrites.h"
#include "platform/base/Profile.h"
#include "dialogs/settings/KeyTables.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>

namespace {

constexpr const char* kStyleSection = "页面风格";
constexpr const char* kCurrentStyleKey = "当前风格";
constexpr const char* kStyleIdKey = "风格ID";
// The style word a program without a style uses.
constexpr int kShippedStyleId = 0x80;
constexpr const char* kBackupSuffix = ".bak";

// The entries drawn on a face that no scheme changes (the status strip's text on the strip's own
// light plate): turned over they would be white on light grey, so they keep their colour.
constexpr unsigned kFixedFaceEntries[] = {75};

bool IsFixedFaceEntry(const std::string& value)
{
    // The entry's id is its second field.
    const std::size_t first = value.find(';');
    if (first == std::string::npos) return false;
    const unsigned long id = std::strtoul(value.c_str() + first + 1, nullptr, 10);
    return std::find(std::begin(kFixedFaceEntries), std::end(kFixedFaceEntries), id) != std::end(kFixedFaceEntries);
}

// The light scheme the menus offer beside the dark one, made from it entry by entry: the
// colour is each entry's last field.
void WriteLightScheme(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> light;
    for (auto [key, value] : plat::profile::sectionEntries(kShippedColourScheme, path, false)) {
        const std::size_t cut = value.rfind(';');
        if (cut == std::string::npos) continue;
        char* end = nullptr;
        const unsigned long colour = std::strtoul(value.c_str() + cut + 1, &end, 10);
        if (end == value.c_str() + cut + 1 || *end) continue;
        const unsigned shown = IsFixedFaceEntry(value) ? unsigned(colour) : LightSchemeColour(unsigned(colour));
        light.emplace_back(key, value.substr(0, cut + 1) + std::to_string(shown));
    }
    if (!light.empty()) plat::profile::replaceSection(kShippedLightScheme, light, path);
}

// A scheme file without any scheme gets the factory settings under the shipped name (the colours
// their light scheme too).
void InstallScheme(int kindBits, const char* name)
{
    std::vector<std::string> names;
    if (ReadTemplateSectionNames(names, kindBits) == 0) {
        // The scheme and its light one in one write, ended before the backup copies the file.
        const plat::profile::GatheredWrites gathered({GetTemplateFilePath(kindBits)});
        WriteSchemeOfSettings(name, kindBits);
        if (kindBits == kTemplateColours) WriteLightScheme(GetTemplateFilePath(kindBits));
    }
    const std::string path = GetTemplateFilePath(kindBits);
    const std::string backup = path + kBackupSuffix;
    // The backup is made again from the file whenever it is missing or empty (a crash just after
    // the copy), so it needn't wait for the disk.
    std::string bytes;
    if (plat::fileSize(backup) <= 0 && plat::readFile(path, bytes) && !bytes.empty())
        plat::writeCacheFileAtomic(backup, bytes);
}

// The hot-key help's lines (Setting/ShortCut.ini, section "快捷键", keys File1, File2, ...): the
// keys the pages answer (view/core/PageKeyboard.cpp, the accelerator table; F3 and F4 do
// nothing on a page and have no line), then the numbers
// the keyboard lookup opens (app/LookupShortcuts.cpp).
constexpr const char* kShortcutFile = "ShortCut.ini";
constexpr const char* kShortcutSection = "快捷键";
constexpr const char* kShippedShortcuts[] = {
    "键入代码或拼音首字母：键盘精灵，打开合约或页面",
    "Esc：返回",
    "F1：成交明细",
    "F2：分价表",
    "F5：分时/K线切换",
    "F6：自选板块",
    "F7：上一周期",
    "F8：下一周期",
    "F9：执行键入的命令",
    "F10：合约资料",
    "Alt+F10：后复权",
    "F11：前复权",
    "F12：交易委托",
    "Alt+1：当日分时",
    "Alt+2 … Alt+0：最近2日 … 最近10日分时",
    "Alt+Enter：全屏显示/恢复",
    "Ctrl+Tab：切换窗口",
    "Ctrl+F：公式管理",
    "Ctrl+I：选择指标",
    "Ctrl+S：选择合约",
    "Ctrl+Z：加入到板块",
    "Ctrl+M：多股票组合",
    "Ctrl+X：画线工具条",
    "键盘精灵+Ctrl：叠加股票",
    "Del：删除叠加",
    "1-9：市场报价表（1 上证A股、3 深证A股、8 创业板…）",
    "60-70：市场报价表（60 沪深A股、67 上证基金…）",
    "80-90：市场综合排名（80 沪深A股、81 上证A股…）",
    "06：自选股",
};

void InstallShortcutHelp()
{
    const std::string path = GetUserDataPath(kFolderSetting) + kShortcutFile;
    if (plat::fileExists(path)) return;
    // The lines in one write, not a rewrite of the file per line.
    plat::profile::Document doc;
    if (!doc.load(path)) return;
    int n = 0;
    for (const char* line : kShippedShortcuts) {
        const std::string key = "File" + std::to_string(++n);
        doc.writeString(kShortcutSection, std::string_view(key), std::string_view(line));
    }
    doc.save();
}

} // namespace

unsigned LightSchemeColour(unsigned colour)
{
    const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const unsigned high = std::max({r, g, b}), low = std::min({r, g, b});
    constexpr unsigned kGreySpread = 48;
    if (high - low < kGreySpread) return (colour & 0xFFFFFF) ^ 0xFFFFFF;
    const auto darker = [](unsigned c) { return c * 3 / 5; };
    return darker(r) | (darker(g) << 8) | (darker(b) << 16);
}

void InstallShippedSettings()
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    const std::string ini = GetWindowStyleIniPath();
    // The style file is read here only through the profile calls: its defaults land in one write.
    const plat::profile::GatheredWrites gathered({ini});
    if (plat::profile::readString(kStyleSection, kCurrentStyleKey, "", ini).empty()) {
        plat::profile::writeString(kStyleSection, std::string_view(kCurrentStyleKey),
                                   std::string_view(kShippedStyleName), ini);
        if (!plat::profile::hasKey(kShippedStyleName, kStyleIdKey, ini))
            plat::profile::writeInt(kShippedStyleName, kStyleIdKey, kShippedStyleId, ini);
    }
    data->LoadCurrentStyle();

    InstallScheme(kTemplateColours, kShippedColourScheme);
    InstallScheme(kTemplateFonts, kShippedFontScheme);
    InstallShortcutHelp();

    std::string colour, font, hotKey;
    data->GetStyleTemplates(colour, font, hotKey);
    if (hotKey.empty()) {
        const std::string path = KeyTemplatePath(kShippedKeyboard);
        if (!plat::fileExists(path)) {
            AddDefaultKeyEntries();
            LoadOrSaveKeyTable(path, kKeyTableSave);
        }
    }
    data->SaveStyleTemplates(colour.empty() ? kShippedColourScheme : "", font.empty() ? kShippedFontScheme : "",
                             hotKey.empty() ? kShippedKeyboard : "");
}
