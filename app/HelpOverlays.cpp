#include "app/HelpOverlays.h"

#include "common/settings/FilterMenuPath.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/grid/GridPaintSupport.h"
#include "dialogs/DlgTransparent.h"
#include "dialogs/accounts/PromptSkinFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"

namespace {

constexpr const char* kOverlayUserSettingFolder = "UserSeting/";
constexpr const char* kOverlayStartPageSection = "启动首页";
constexpr const char* kOverlayStartPageKey = "定制页面";
constexpr const char* kOverlayCompositePage = "综合";
constexpr const char* kOverlayFloatingPage = "悬浮看盘";
constexpr const char* kOverlayCompositeKey = "综合看盘";
constexpr const char* kOverlayFloatingKey = "悬浮看盘";
constexpr const char* kOverlayReportKey = "报价表";
constexpr const char* kOverlayShownValue = "0";
// The pictures lie in the images folder of skin 3, whatever skin is current.
constexpr int kOverlayFace = 3;

struct OverlayPage {
    const char* prefix;
    int mode;
    const char* name;
};

constexpr OverlayPage kOverlayCompositePages[] = {
    {"多窗报价-", 0x1000, "CDlgTransparent_Multi_Report"},
    {"快讯-", 0x2000, "CDlgTransparent_Multi_QuickInfo"},
    {"分时-K线-", 0x4000, "CDlgTransparent_Multi_Tech"},
};
constexpr OverlayPage kOverlayFloatingBoard = {"悬浮框-", 0x1000, "CDlgTransparent_Suspend"};
constexpr OverlayPage kOverlayReportPage = {"报价-", 0x8000, "CDlgTransparent_Report"};
constexpr OverlayPage kOverlayIntradayPage = {"分时图-", 0x8000, "CDlgTransparent_Trent"};
constexpr OverlayPage kOverlayKLinePage = {"k线图-", 0x8000, "CDlgTransparent_Tech"};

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
    // What has the background colour is cut out of the guide.
    prompt.m_clrKey = gridpaint::NamedColour("背景", 0);
    std::string title = page.prefix;
    if (!title.empty() && title.back() == '-') title.pop_back();
    EnsureGuidePicture(prompt.m_strPicturePath, title + "：点击“下一步”继续，点击“关闭”结束引导。", prompt.m_clrKey);
    return prompt.DoModal();
}

bool IsOverlayDue(const std::string& key, const std::string& file)
{
    return IniGetIntDef(kHelpOverlaySection, key, 0, file) != 0;
}

void MarkOverlayShown(const std::string& key, const std::string& file)
{
    IniWriteString(kHelpOverlaySection, key, kOverlayShownValue, file);
}

void OnOverlayStartPage(const std::string& colour)
{
    const std::string folder = HelpOverlayFolder();
    const std::string startPage = IniGetStringDef(kOverlayStartPageSection, kOverlayStartPageKey, "", GetFilterMenuCfgPath());
    if (plat::equalsNoCase(startPage, kOverlayCompositePage)) {
        const std::string file = folder + kHelpMultiViewFile;
        if (!IsOverlayDue(kOverlayCompositeKey, file)) return;
        // Each further page only after the one before ended with OK.
        for (const OverlayPage& page : kOverlayCompositePages)
            if (RunOverlay(page, colour) != plat::IDOK) break;
        MarkOverlayShown(kOverlayCompositeKey, file);
        return;
    }
    if (plat::equalsNoCase(startPage, kOverlayFloatingPage)) {
        const std::string file = folder + kHelpFloatViewFile;
        if (!IsOverlayDue(kOverlayFloatingKey, file)) return;
        RunOverlay(kOverlayFloatingBoard, colour);
        MarkOverlayShown(kOverlayFloatingKey, file);
        return;
    }
    if (g_reportOverlayHandled) return;
    g_reportOverlayHandled = true;
    const std::string file = folder + kHelpPriceViewFile;
    if (!IsOverlayDue(kOverlayReportKey, file)) return;
    RunOverlay(kOverlayReportPage, colour);
    MarkOverlayShown(kOverlayReportKey, file);
}

void OnOverlayChartSwitch(const std::string& chart, const std::string& colour)
{
    const std::string folder = HelpOverlayFolder();
    const std::string intraday = folder + kHelpCutTimeViewFile;
    if (IsOverlayDue(chart, intraday) && plat::equalsNoCase(chart, kIntradayChartText)) {
        RunOverlay(kOverlayIntradayPage, colour);
        MarkOverlayShown(chart, intraday);
        return;
    }
    const std::string kline = folder + kHelpKlineViewFile;
    if (!IsOverlayDue(chart, kline) || !plat::equalsNoCase(chart, kKLineChartText)) return;
    if (g_klineOverlayHandled) return;
    g_klineOverlayHandled = true;
    RunOverlay(kOverlayKLinePage, colour);
    MarkOverlayShown(chart, kline);
}

} // namespace

std::string HelpOverlayFolder() { return GetUserDataPath(kFolderSetting) + kOverlayUserSettingFolder; }

void ShowHelpOverlays(plat::WParam w, const std::string& chart)
{
    // The hot-key and font template names come along and are not used.
    std::string colour, font, hotKey;
    GetPublicData()->GetStyleTemplates(colour, font, hotKey);
    if (w == 1) {
        OnOverlayStartPage(colour);
        return;
    }
    if (w == 0) OnOverlayChartSwitch(chart, colour);
}

void ResetHelpOverlayFlagsForTests()
{
    g_reportOverlayHandled = false;
    g_klineOverlayHandled = false;
}
