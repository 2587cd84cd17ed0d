#include "app/bars/TaiToolBar.h"

#include "app/bars/DlgToolBarInfoTree.h"
#include "app/mainframe/MainFrame.h"
#include "frame/resources/ShellBarResources.h"
#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"
#include "platform/controls/Resources.h"
#include "platform/controls/ToolTip.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/paint/ImageList.h"
#include "platform/ui/Desktop.h"

#include <algorithm>
#include <cstring>

namespace {

struct TaiButton {
    std::uint32_t id;
    const char* text;
    const char* tip;  // null: none
};

constexpr TaiButton kTaiButtons[kTaiButtonCount] = {
    {kCmdSelectInstrument, "打开", "选择股票"},
    {kCmdIntraday, "分时", "实时行情"},
    {kCmdTechAnalysis, "日线", "K线数据"},
    {kCmdChooseIndicator, "指标", "技术指标"},
    {kCmdPanChart, "平移", "平移图形"},
    {kCmdExRightsForward, "还权", "股票还权"},
    {kCmdColourKLineIndication, "指示", "指示"},
    {kCmdSelStockFirst, "选股", "条件选股"},
    {kCmdAlarmSettings, "预警", "预警系统"},
    {kCmdTechSortReplace, "排序", "指标排序"},
    {kCmdSystemTest, "评测", "评测"},
    {kCmdFullScreen, "全屏", "全屏显示切换"},
    {kCmdFormulaManager, "公式", "公式管理"},
    {kMarkCommandMemo, "备忘", "备忘录"},
    {kSideBarCommand, "侧栏", "信息树"},
    {kCmdStockInfo, "F10", "上市公司F10资料"},
    {kCmdContextHelp, "帮助", "在线帮助"},
    {kServicePageCommand, "服务", nullptr},
};

constexpr const char* kCheckAddrFile = "userCheckAddr.cfg";
constexpr const char* kUrlSection = "Url";
constexpr const char* kHelpKey = "help";
constexpr std::uint32_t kTaiToolBarId = 0xE800;
constexpr std::uint32_t kTaiFlatStyles = 0x8800;  // TBSTYLE_FLAT | TBSTYLE_TRANSPARENT
constexpr std::uint8_t kTaiMaskGrey = 192;
constexpr int kTaiMinButtonWidth = 25;
constexpr int kTaiMaxButtonWidth = 150;

const TaiButton* FindTaiButton(std::uint32_t id)
{
    for (const TaiButton& b : kTaiButtons)
        if (b.id == id) return &b;
    return nullptr;
}

// A tile per button on the mask grey: a coloured square, lighter for the hot strip.
plat::Image DrawTaiStrip(bool hot)
{
    plat::Bitmap bitmap(kTaiImageWidth * kTaiButtonCount, kTaiImageHeight);
    plat::Dc dc;
    const plat::Bitmap old = dc.selectBitmap(bitmap);
    dc.fillSolidRect(plat::Rect{0, 0, bitmap.width(), bitmap.height()},
                     plat::rgb(kTaiMaskGrey, kTaiMaskGrey, kTaiMaskGrey));
    for (int i = 0; i < kTaiButtonCount; ++i) {
        const auto shade = static_cast<std::uint8_t>(40 + (i * 11) % 150);
        const plat::Color c = hot ? plat::rgb(255, shade, 60) : plat::rgb(shade, 90, 170);
        dc.fillSolidRect(plat::Rect{i * kTaiImageWidth + 5, 2, i * kTaiImageWidth + 20, 16}, c);
    }
    dc.selectBitmap(old);
    return plat::Image(bitmap);
}

plat::ImageList LoadTaiStrip(const char* name)
{
    plat::ImageList list;
    plat::Image strip;
    const std::string path = GetUserDataPath(kFolderSetting) + name;
    if (strip.load(path))
        list.createFromStrip(strip, kTaiImageWidth, plat::rgb(kTaiMaskGrey, kTaiMaskGrey, kTaiMaskGrey));
    return list;
}

} // namespace

CTaiToolBar::CTaiToolBar() : COstBaseDialog(plat::DialogTemplate{}, nullptr)
{
    RegisterShellBarResources();
    if (auto tpl = plat::resources::dialog(IDD_TAI_TOOLBAR)) setTemplate(*tpl);
}

CTaiToolBar::~CTaiToolBar()
{
    m_pToolBar.reset();
    destroy();
}

std::string CTaiToolBar::GetToolTipText(std::uint32_t id)
{
    const TaiButton* b = FindTaiButton(id);
    return b && b->tip ? b->tip : "";
}

std::string CTaiToolBar::GetButtonText(std::uint32_t id)
{
    const TaiButton* b = FindTaiButton(id);
    return b ? b->text : "";
}

std::uint32_t CTaiToolBar::GetButtonCommand(int index)
{
    return index >= 0 && index < kTaiButtonCount ? kTaiButtons[index].id : 0;
}

int CTaiToolBar::EnsureToolBarBitmaps()
{
    int written = 0;
    for (bool hot : {true, false}) {
        const std::string path = GetUserDataPath(kFolderSetting) + (hot ? kTaiHotBitmap : kTaiNormalBitmap);
        if (SaveImageIfMissing(path, [hot] { return DrawTaiStrip(hot); })) ++written;
    }
    return written;
}

bool CTaiToolBar::Create(plat::Window& panel)
{
    if (exists()) return true;
    const plat::Size size = templatePixelSize();
    if (!createAsChild(panel, plat::Rect{2, 2, 2 + size.cx, 2 + size.cy})) return false;
    show(plat::SW_SHOW);
    return true;
}

bool CTaiToolBar::OnInitDialog()
{
    auto bar = std::make_unique<plat::ToolBarCtrl>();
    if (!bar->createCtrl(*this, plat::Rect{0, 0, clientRect().width(), kTaiImageHeight + 21},
                         kTaiToolBarId, plat::TBSTYLE_FLAT | plat::TBSTYLE_TOOLTIPS))
        return false;
    bar->setExtendedStyle(plat::TBSTYLE_EX_DRAWDDARROWS);
    EnsureToolBarBitmaps();
    const plat::ImageList normal = LoadTaiStrip(kTaiNormalBitmap);
    if (normal.count() > 0) bar->setImageList(normal);
    const plat::ImageList hot = LoadTaiStrip(kTaiHotBitmap);
    if (hot.count() > 0) bar->setHotImageList(hot);
    bar->setCtrlStyle(bar->ctrlStyle() | kTaiFlatStyles);
    bar->setBitmapSize(plat::Size{kTaiImageWidth, kTaiImageHeight + 3});
    for (int i = 0; i < kTaiButtonCount; ++i) {
        plat::TbButton b;
        b.bitmap = i;
        b.command = kTaiButtons[i].id;
        b.state = plat::TBSTATE_ENABLED;
        b.style = static_cast<std::uint8_t>(plat::TBSTYLE_BUTTON);
        b.string = bar->addString(kTaiButtons[i].text);
        bar->addButton(b);
    }
    const plat::Size first = bar->buttonSize();
    const int width = std::clamp(first.cx + 4, kTaiMinButtonWidth, kTaiMaxButtonWidth);
    bar->setButtonSize(plat::Size{width, first.cy + 12});
    bar->autoSize();
    m_pToolBar = std::move(bar);

    // The dialog takes the bar's size, 2 pixels in from its parent's left and top.
    const plat::Size content = m_pToolBar->contentSize();
    int w = content.cx;
    if (plat::Window* owner = parent()) w = std::max(content.cx, owner->clientRect().width() - 2);
    moveWindow(plat::Rect{2, 2, 2 + w, 2 + content.cy});
    m_pToolBar->moveWindow(plat::Rect{0, 0, w, content.cy});
    return true;
}

bool CTaiToolBar::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kCmdContextHelp) {
        const std::string file = GetUserDataPath(kFolderSetting) + kCheckAddrFile;
        const std::string url = IniGetStringDef(kUrlSection, kHelpKey, "", file);
        // Only web addresses are opened, through the desktop's opener.
        if (!url.empty()) plat::openUrl(url);
        return true;
    }
    if (id == kSideBarCommand) {
        ShowLeftDockBar(kTabKindHypertext, -1);
        return true;
    }
    if (CMainFrame* main = GetMainFrame(); main && main->exists()) {
        main->send(plat::WM_COMMAND, plat::makeWParam(id, 0), 0);
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CTaiToolBar::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && (header->code == plat::TTN_GETDISPINFOW || header->code == plat::TTN_GETDISPINFOA)) {
        auto* info = reinterpret_cast<plat::NmTtDispInfo*>(header);
        const std::string tip = GetToolTipText(static_cast<std::uint32_t>(header->idFrom));
        info->text = tip;
        std::strncpy(info->szText, tip.c_str(), sizeof info->szText - 1);
        *result = 0;
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}
