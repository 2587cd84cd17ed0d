#include "app/title/MainFrmTopTitle.h"

#include "frame/ChildFrames.h"
#include "common/settings/FilterMenuPath.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "app/mainframe/MainFrame.h"
#include "app/title/SelfButton.h"
#include "app/title/SelfDrawSettings.h"
#include "controls/SkinPainters.h"
#include "common/settings/TitleButtonFile.h"
#include "app/title/TitleServices.h"
#include "common/DibFile.h"
#include "common/FolderBuilder.h"
#include "common/UrlText.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/SkinBitmaps.h"
#include "dialogs/TradingLoginRecord.h"
#include "formula/data/DragDataInfo.h"
#include "frame/KtChildFrame.h"
#include "info/web/LoginCredentials.h"
#include "info/ViewInfo.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/frame/ControlBar.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Desktop.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct TitlePanelContent {
    int kind;
    const char* section;
    const char* groupImage;  // null: none
    int alignment;
};

// What each kind loads from TopTitleButton.cfg.
constexpr TitlePanelContent kTitlePanelContents[] = {
    {kTitlePanelCommon, "通用", nullptr, 0},          {kTitlePanelQuotes1, "行情1", "行情.bmp", 0},
    {kTitlePanelQuotes2, "行情2", nullptr, 0},        {kTitlePanelAnalysis, "分析", "分析.bmp", 0},
    {kTitlePanelTools, "工具", "工具.bmp", 0},        {kTitlePanelInfo, "资讯", "资讯.bmp", 0},
    {kTitlePanelZone, "专区", "专区.bmp", 0},         {kTitlePanelLeftMenu, "左侧菜单", nullptr, 2},
};

constexpr int kGroupImageSkin = 3;
constexpr int kDarkPanelSkin = 5;
constexpr int kTitleLogoSkin = 2;
constexpr std::uint32_t kTitleLogoMode = 0x20002;
constexpr std::uint32_t kMaxMoreCommand = 255;
constexpr std::uint32_t kMoreCommandLimit = 32;
constexpr int kLeftMenuKeys = 7;
constexpr unsigned kTitleOrderEntryBarType = 4103;
// Command codes of hypertext buttons (field 3).
constexpr long kClickOpenUrl = 100;
constexpr long kClickInfoPage = 101;
constexpr long kClickMarketPage = 102;
constexpr long kClickFinanceInfo = 103;
constexpr long kClickShowInstrument = -104;

constexpr const char* kExchangeAccountMark = "%ExchangeUserAccount%";
constexpr const char* kExchangeAddressMark = "%ExchangeAddress%";
constexpr const char* kPayMark = "type=pay";

void ReplaceAllInTitleUrl(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Hexadecimal digits only (1 to 8 of them); anything else reads as nothing.
bool ParseTitleHexStrict(const std::string& text, std::uint32_t* value)
{
    if (text.empty() || text.size() > 8) return false;
    std::uint32_t v = 0;
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    *value = v;
    return true;
}

void SetTitleDragCode(formula::DragDataInfo& info, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) info.code[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void SendTitleDragRequest(plat::WParam w, formula::DragDataInfo& info)
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (!frame || !frame->exists()) return;
    plat::sendMessage(frame->id(), plat::registerMessage(kMsgCompileDragData), w,
                      reinterpret_cast<plat::LParam>(&info));
}


void ShowTitlePrompt(plat::Window* owner, const char* text)
{
    plat::messageBox(owner, text, "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
}

// The value of a left-menu line with its middle field set to digit.
std::string LeftMenuWithMiddleField(const std::string& value, char digit)
{
    const std::size_t first = value.find(',');
    const std::size_t last = value.rfind(',');
    const std::string head = first == std::string::npos ? std::string() : value.substr(0, first + 1);
    const std::string tail = last == std::string::npos ? value : value.substr(last);
    return head + digit + tail;
}

} // namespace

CMainFrmTopTitle::CMainFrmTopTitle(int kind, int orientation, const std::string& pageName,
                                   int pageSourceKind, int displayKind, int noLeftWidth)
    : m_nKind(kind), m_nOrientation(orientation), m_strPageName(pageName),
      m_nPageSourceKind(pageSourceKind), m_nDisplayKind(displayKind)
{
    LoadSelfDrawSettings();
    if (noLeftWidth == 0) m_nMenuBarLeftWidth = IniGetIntDef("选项", "菜单条左边宽度", 0, GetFilterMenuCfgPath());
}

CMainFrmTopTitle::~CMainFrmTopTitle()
{
    m_pHypertext.reset();
    destroy();
}

int CMainFrmTopTitle::LoadContent()
{
    m_strip.m_hOwnerWnd = id();
    m_strip.m_nOwnerKind = m_nKind;
    const SelfDrawSettings& settings = GetSelfDrawSettings();
    if (m_nKind == kTitlePanelWeb) {
        const std::string url = IniReadString(kWebButtonSection, "Url", "", GetTitleButtonFilePath(m_strPageName));
        if (!url.empty() && exists() && !m_pHypertext) {
            m_pHypertext = MakeHypertextWindow(*this, url, 1, 0);
            if (m_pHypertext && m_pHypertext->exists()) m_pHypertext->moveWindow(clientRect());
        }
        return m_nKind;
    }
    for (const TitlePanelContent& c : kTitlePanelContents) {
        if (c.kind != m_nKind) continue;
        const int count = m_strip.Load(c.section, m_strPageName, &settings, c.alignment);
        if (count > 0 && c.groupImage) LoadDibFile(m_bmpGroup, GetSkinImagePath(c.groupImage, kGroupImageSkin));
        break;
    }
    return m_nKind;
}

plat::Rect CMainFrmTopTitle::GetPanelExtent() const
{
    plat::Rect r = m_strip.GetExtent();
    r.right += m_bmpGroup.isNull() ? 0 : m_bmpGroup.width();
    return r;
}

void CMainFrmTopTitle::Navigate(const std::string& page)
{
    if (!m_pHypertext) return;
    m_strNavigated = page;
    m_pHypertext->setText(page);
}

int CMainFrmTopTitle::onCreate()
{
    if (CDialogBarBase::onCreate() == -1) return -1;
    LoadContent();
    if (m_nKind == kTitlePanelHypertext) {
        m_pHypertext = MakeHypertextWindow(*this, m_strPageName, m_nPageSourceKind, m_nDisplayKind);
        PlaceHypertext();
    }
    return 0;
}

void CMainFrmTopTitle::PlaceHypertext()
{
    if (!m_pHypertext || !m_pHypertext->exists()) return;
    plat::Window* frame = parent();
    while (frame && frame->isChild()) frame = frame->parent();
    if (!frame) return;
    plat::Rect r = frame->clientRect();
    r.right += plat::getSystemMetrics(plat::SM_CXVSCROLL);
    r.left += m_nMenuBarLeftWidth;
    r.top -= 4;
    m_pHypertext->moveWindow(r, true);
}

void CMainFrmTopTitle::onSize(std::uint32_t type, int cx, int cy)
{
    CDialogBarBase::onSize(type, cx, cy);
    if (m_nKind == kTitlePanelHypertext) {
        PlaceHypertext();
        return;
    }
    m_strip.SetArea(clientRect(), m_nOrientation);
    if (m_pHypertext && m_pHypertext->exists()) m_pHypertext->moveWindow(clientRect());
}

void CMainFrmTopTitle::onPaint(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    const SelfDrawSettings& s = GetSelfDrawSettings();
    const int skin = IsDarkColourTemplate() ? kDarkPanelSkin : kGroupImageSkin;
    if (m_nKind == kTitlePanelHypertext) {
        DrawSkinBitmapAt(dc, client.left, client.top, "LeftLogo.bmp", kTitleLogoSkin, kTitleLogoMode);
        return;
    }
    dc.setBkMode(plat::TRANSPARENT);
    const bool left = m_nKind == kTitlePanelLeftMenu || m_nKind == kTitlePanelLeftBlank;
    const char* back = left ? "left_toolbar_back.bmp" : "top_toolbar_back .bmp";
    if (m_nKind == kTitlePanelLeftBlank) {
        DrawSkinBitmap(dc, client.left, client.top, client.width(), client.height(), back, skin);
        return;
    }
    if (s.IsAdvanced()) FillGradientRect(dc, &client, s.clBackBegin, s.clBackEnd, false);
    else DrawSkinBitmap(dc, client.left, client.top, client.width(), client.height(), back, skin);
    int x = client.left;
    if (!m_bmpGroup.isNull()) {
        DrawBitmapAt(dc, x, client.top, m_bmpGroup);
        x += m_bmpGroup.width();
    }
    if (left) {
        m_strip.PaintTopDownVariable(dc, x, client.top, client.right, client.bottom, &s);
        return;
    }
    m_strip.PaintRows(dc, x, client.top, client.right, client.bottom, &s);
    if (m_pHypertext && m_pHypertext->exists()) m_pHypertext->invalidate(true);
}

void CMainFrmTopTitle::onLButtonDown(std::uint32_t, plat::Point p)
{
    const bool leftMenu = m_nKind == kTitlePanelLeftMenu;
    if (!leftMenu && (m_nKind < kTitlePanelCommon || m_nKind > 21)) return;
    CSelfButton* hit = m_strip.HitTest(p.x, p.y);
    if (!hit) return;
    const plat::Point popup = clientToScreen(plat::Point{hit->m_rect.left, hit->m_rect.bottom});
    if (leftMenu) SelectLeftMenuEntry(m_strip.m_nHotIndex);
    if (hit->m_dwFlags & kSelfHypertext) {
        send(plat::registerMessage(kHtmlClickUrlMessage), 0, reinterpret_cast<plat::LParam>(hit));
    } else {
        // The click may remove the button from the strip: it is not touched afterwards.
        hit->OnClick(GetCurrentChildFrame(), popup.x, popup.y, &p);
    }
    if (leftMenu && exists()) {
        int changed = 0;
        m_strip.TrackHover(changed, p.x, p.y, this);
    }
}

void CMainFrmTopTitle::onMouseMove(std::uint32_t, plat::Point p)
{
    if (m_nKind >= kTitlePanelCommon && m_nKind <= 21) {
        int changed = 0;
        m_strip.TrackHover(changed, p.x, p.y, this);
    }
    // The platform reports the pointer leaving by itself (onMouseLeave).
}

void CMainFrmTopTitle::onMouseLeave()
{
    if (m_nKind >= kTitlePanelCommon && m_nKind <= 19) m_strip.ClearHover();
    if (!m_pHypertext) invalidate(true);
}

bool CMainFrmTopTitle::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id <= kMaxMoreCommand) {
        OnMoreCommand(id);
        return true;
    }
    return CDialogBarBase::onCommand(id, code, from);
}

plat::LParam CMainFrmTopTitle::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kHtmlClickUrlMessage))
        return OnClickUrl(w, reinterpret_cast<const CSelfButton*>(l));
    if (msg == plat::registerMessage("CExtPopupMenuWnd::g_nMsgPrepareMenu")) return 1;
    if (msg == plat::registerMessage("CExtPopupMenuWnd::g_nMsgPopupDrawItem")) {
        auto* item = reinterpret_cast<plat::DrawItemStruct*>(l);
        if (!item || !item->dc) return 0;
        const std::string text = item->menu ? item->menu->getMenuString(item->itemId, plat::MF_BYCOMMAND) : std::string();
        DrawPopupItem(*item->dc, item->rcItem, text);
        return 1;
    }
    return CDialogBarBase::onMessage(msg, w, l);
}

void CMainFrmTopTitle::DrawPopupItem(plat::Dc& dc, const plat::Rect& itemRect, const std::string& text)
{
    plat::Rect plate{itemRect.left + 10, itemRect.top + 1, itemRect.right - 10, itemRect.bottom - 4};
    dc.fillSolidRect(plate, 0);
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc.setTextColor(0xFFFFFF);
    plate.offset(-2, -1);
    dc.drawText(text, plate, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_END_ELLIPSIS);
    dc.setTextColor(oldText);
    dc.setBkMode(oldMode);
}

std::optional<std::string> CMainFrmTopTitle::ExpandClickUrl(const std::string& url) const
{
    const std::string scheme = GetUrlScheme(url);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    // The password goes only to the hosts that take it, and only over https.
    std::string text = ExpandAccountPlaceholders(url);
    const std::size_t account = text.find(kExchangeAccountMark);
    if (account != std::string::npos && account > 0) {
        const TradingLoginRecord& login = GetTradingLoginRecord();
        plat::Window* owner = exists() ? const_cast<CMainFrmTopTitle*>(this) : nullptr;
        if (login.nLoginKind == 0) {
            ShowTitlePrompt(owner, "请先登录交易系统");
            return std::nullopt;
        }
        const std::size_t pay = text.find(kPayMark);
        if (login.nLoginKind != 1 && pay != std::string::npos && pay > 0) {
            ShowTitlePrompt(owner, "请先登录真实交易系统");
            return std::nullopt;
        }
        ReplaceAllInTitleUrl(text, kExchangeAddressMark, UrlEncodeComponent(login.strAddress));
        ReplaceAllInTitleUrl(text, kExchangeAccountMark, UrlEncodeComponent(login.strAccount));
    }
    return text;
}

plat::LParam CMainFrmTopTitle::OnClickUrl(plat::WParam, const CSelfButton* button)
{
    if (!button) return 0;
    const long code = std::atol(button->m_strName.c_str());
    formula::DragDataInfo info;
    const std::string& param = button->m_strParam;
    switch (code) {
    case kClickOpenUrl: {
        // The filled address goes only into this request: never logged, shown or stored.
        const std::optional<std::string> url = ExpandClickUrl(param);
        if (!url) return 0;
        info.SetText(*url);
        SendTitleDragRequest(kDragOpenUrl, info);
        return 0;
    }
    case kClickInfoPage: {
        CKtChildFrame* frame = OpenTitleViewFrame(kPageTypeInfo);
        if (auto* view = frame ? dynamic_cast<CViewInfo*>(frame->activeView()) : nullptr) view->OpenUrl(param, 0);
        return 0;
    }
    case kClickMarketPage: {
        std::uint32_t market = 0;
        if (!ParseTitleHexStrict(param, &market)) return 0;
        SetTitleDragCode(info, market);
        SendTitleDragRequest(kDragOpenMarket, info);
        return 0;
    }
    case kClickFinanceInfo: {
        if (param.empty()) return -1;
        std::string value = IniReadString("金融资讯", param, "", GetUserDataPath(kFolderSetting) + "InfoTree.ini");
        value.erase(std::remove(value.begin(), value.end(), ';'), value.end());
        if (value.empty()) return -1;
        // Only web addresses are opened, through the desktop's opener.
        plat::openUrl(value);
        return 0;
    }
    case kClickShowInstrument: {
        std::string text = param;
        std::replace(text.begin(), text.end(), '.', ',');
        info.SetText(text);
        SendTitleDragRequest(kDragShowInstrument, info);
        return 0;
    }
    default: break;
    }
    if (button->m_strName == "WM_KEYDOWN" && param == "VK_ESCAPE") {
        CKtChildFrame* frame = GetCurrentChildFrame();
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        if (page && page->exists()) page->RefreshData(1);
        return 0;
    }
    if (button->m_strName == "WM_KEYDOWN" && param == "VK_F12") {
        CMainFrame* main = GetMainFrame();
        plat::ControlBar* bar = main ? main->FindBar(kTitleOrderEntryBarType) : nullptr;
        if (bar) {
            if (main->isControlBarVisible(*bar)) {
                main->showControlBar(*bar, false);
            } else {
                const std::string config = GetProgramDir() + "Exchange/Setting/Config.ini";
                const bool noAccount = IniReadString("ServerInfo0", "Mobile", "", config).empty() &&
                                       IniReadString("ServerInfo0", "NickName", "", config).empty();
                if (noAccount) {
                    const int answer = plat::messageBox(this, "您还未登录账号,是否先行登录", {},
                                                        plat::MB_YESNO | plat::MB_ICONQUESTION);
                    CKtChildFrame* frame = GetCurrentChildFrame();
                    if (answer == plat::IDYES && frame && frame->exists())
                        frame->send(plat::WM_COMMAND, plat::makeWParam(kTitleWebLoginCommand, 0), 0);
                    return 0;
                }
                main->showControlBar(*bar, true);
            }
        }
    }
    info.request = button->m_nId;
    info.SetText(param);
    SendTitleDragRequest(static_cast<plat::WParam>(code), info);
    return 0;
}

int CMainFrmTopTitle::OnMoreCommand(std::uint32_t id)
{
    if (id == 0 || id >= kMoreCommandLimit) return 0;
    CSelfButton* more = m_strip.GetAt(m_strip.GetCount() - 1);
    if (!more || id > more->m_aySubButtons.size()) return 0;
    if (id == more->m_aySubButtons.size()) {
        // The last entry ("自定义") edits the sections; the panel then loads them again.
        if (RunTitleCustomizeDialog() != 1) return 0;
        m_bmpGroup = plat::Bitmap();
        m_strip.RemoveAll();
        LoadContent();
        if (exists()) invalidate(true);
        return 0;
    }
    std::uint32_t market = 0;
    if (!ParseTitleHexStrict(more->m_aySubButtons[id - 1]->m_strParam, &market)) return 0;
    formula::DragDataInfo info;
    SetTitleDragCode(info, market);
    SendTitleDragRequest(kDragOpenMarket, info);
    return 0;
}

void CMainFrmTopTitle::SelectLeftMenuEntry(int index)
{
    const std::string path = GetTitleButtonFilePath(m_strPageName.empty() ? kTitleButtonFileName : m_strPageName);
    std::vector<std::pair<std::string, std::string>> entries = plat::profile::sectionEntries(kLeftMenuSection, path);
    auto valueOf = [&](const std::string& key) -> std::string* {
        for (auto& e : entries)
            if (e.first == key) return &e.second;
        entries.emplace_back(key, std::string());
        return &entries.back().second;
    };
    for (int i = 0; i < kLeftMenuKeys; ++i) {
        std::string* value = valueOf(std::to_string(i));
        *value = LeftMenuWithMiddleField(*value, '0');
    }
    std::string* selected = valueOf(std::to_string(index));
    *selected = LeftMenuWithMiddleField(*selected, '1');
    const std::string page = selected->substr(0, selected->find('.'));
    // The section is written once; the start page is one key.
    plat::profile::replaceSection(kLeftMenuSection, entries, path);
    IniWriteString("启动首页", "定制页面", page, GetFilterMenuCfgPath());
}
