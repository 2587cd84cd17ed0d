#include "app/HelpOverlays.h"

#include "app/mainframe/FilterMenuPath.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "dialogs/DlgTransparent.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"

namespace {

constexpr const char* kUserSettingFolder = "UserSeting/";
constexpr const char* kStartPageSection = "启动首页";
constexpr const char* kStartPageKey = "定制页面";
constexpr const char* kCompositePage = "综合";
constexpr const char* kFloatingPage = "悬浮看盘";
constexpr const char* kCompositeKey = "综合看盘";
constexpr const char* kFloatingKey = "悬浮看盘";
constexpr const char* kReportKey = "报价表";
constexpr const char* kShownValue = "0";
// The pictures lie in the images folder of skin 3, whatever skin is current.
constexpr int kOverlayFace = 3;

struct OverlayPage {
    const char* prefix;
    int mode;
    const char* name;
};

constexpr OverlayPage kCompositePages[] = {
    {"多窗报价-", 0x1000, "CDlgTransparent_Multi_Report"},
    {"快讯-", 0x2000, "CDlgTransparent_Multi_QuickInfo"},
    {"分时-K线-", 0x4000, "CDlgTransparent_Multi_Tech"},
};
constexpr OverlayPage kFloatingPage_ = {"悬浮框-", 0x1000, "CDlgTransparent_Suspend"};
constexpr OverlayPage kReportPage = {"报价-", 0x8000, "CDlgTransparent_Report"};
constexpr OverlayPage kIntradayPage = {"分时图-", 0x8000, "CDlgTransparent_Trent"};
constexpr OverlayPage kKLinePage = {"k线图-", 0x8000, "CDlgTransparent_Tech"};

bool g_reportOverlayHandled = false;
bool g_klineOverlayHandled = false;

// Runs one overlay and returns the prompt's result; 0 without a prompt.
int RunOverlay(const OverlayPage& page, const std::string& colourTemplate)
{
    // The template name comes from a settings file: it must keep the picture in its folder.
    const std::string file = std::string(page.prefix) + colourTemplate + ".bmp";
    if (!plat::isSafeFileName(file)) return 0;
    CDlgTransparent prompt;
    prompt.m_nStyleId = GetPublicData()->GetPageStyle().nStyleId;
    prompt.m_strPicturePath =
        GetProgramDir() + "Face/" + std::to_string(kOverlayFace) + "/" + "images/" + file;
    prompt.m_nPlaceFlags = page.mode;
    prompt.m_strSectionName = page.name;
    return prompt.DoModal();
}

bool IsDue(const std::string& key, const std::string& file)
{
    return IniGetIntDef(kHelpOverlaySection, key, 0, file) != 0;
}

void MarkShown(const std::string& key, const std::string& file)
{
    IniWriteString(kHelpOverlaySection, key, kShownValue, file);
}

void OnStartPage(const std::string& colour)
{
    const std::string folder = HelpOverlayFolder();
    const std::string startPage = IniGetStringDef(kStartPageSection, kStartPageKey, "", GetFilterMenuCfgPath());
    if (plat::equalsNoCase(startPage, kCompositePage)) {
        const std::string file = folder + kHelpMultiViewFile;
        if (!IsDue(kCompositeKey, file)) return;
        // Each further page only after the one before ended with OK.
        for (const OverlayPage& page : kCompositePages)
            if (RunOverlay(page, colour) != plat::IDOK) break;
        MarkShown(kCompositeKey, file);
        return;
    }
    if (plat::equalsNoCase(startPage, kFloatingPage)) {
        const std::string file = folder + kHelpFloatViewFile;
        if (!IsDue(kFloatingKey, file)) return;
        RunOverlay(kFloatingPage_, colour);
        MarkShown(kFloatingKey, file);
        return;
    }
    if (g_reportOverlayHandled) return;
    g_reportOverlayHandled = true;
    const std::string file = folder + kHelpPriceViewFile;
    if (!IsDue(kReportKey, file)) return;
    RunOverlay(kReportPage, colour);
    MarkShown(kReportKey, file);
}

void OnChartSwitch(const std::string& chart, const std::string& colour)
{
    const std::string folder = HelpOverlayFolder();
    const std::string intraday = folder + kHelpCutTimeViewFile;
    if (IsDue(chart, intraday) && plat::equalsNoCase(chart, kIntradayChartText)) {
        RunOverlay(kIntradayPage, colour);
        MarkShown(chart, intraday);
        return;
    }
    const std::string kline = folder + kHelpKlineViewFile;
    if (!IsDue(chart, kline) || !plat::equalsNoCase(chart, kKLineChartText)) return;
    if (g_klineOverlayHandled) return;
    g_klineOverlayHandled = true;
    RunOverlay(kKLinePage, colour);
    MarkShown(chart, kline);
}

} // namespace

std::string HelpOverlayFolder() { return GetUserDataPath(kFolderSetting) + kUserSettingFolder; }

void ShowHelpOverlays(plat::WParam w, const std::string& chart)
{
    // The hot-key and font template names come along and are not used.
    std::string colour, font, hotKey;
    GetPublicData()->GetStyleTemplates(colour, font, hotKey);
    if (w == 1) {
        OnStartPage(colour);
        return;
    }
    if (w == 0) OnChartSwitch(chart, colour);
}

void ResetHelpOverlayFlagsForTests()
{
    g_reportOverlayHandled = false;
    g_klineOverlayHandled = false;
}
