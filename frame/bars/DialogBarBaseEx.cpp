#include "frame/bars/DialogBarBaseEx.h"

#include "frame/ChildFrames.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/KtChildFrame.h"
#include "frame/bars/DialogBarRegistry.h"
#include "frame/bars/OstSplitViewInfo.h"
#include "host/CommandIds.h"
#include "info/ViewInfo.h"
#include "platform/base/Text.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Desktop.h"
#include "view/ViewCutPage.h"

#include <charconv>

namespace {

constexpr plat::Rect kInfoPageStartRect{-800, -600, 0, 0};
constexpr std::uint32_t kInfoPageId = 0xE901;

std::vector<std::string> SplitInfoTabValue(const std::string& value)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = value.find(';', start);
        fields.push_back(value.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos)
            return fields;
        start = semi + 1;
    }
}

bool IsInfoTabType(const std::string& field, int type)
{
    const std::string_view text = plat::trimWhite(field);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value == type;
}

}  // namespace

CDialogBarBaseEx::CDialogBarBaseEx()
{
    m_size = m_sizeDefault;
    m_sizeApplied = m_sizeDefault;
}

CDialogBarBaseEx::~CDialogBarBaseEx()
{
    ReleaseContents();
}

int CDialogBarBaseEx::onCreate()
{
    if (CDlgToolBarBase::onCreate() == -1)
        return -1;
    // The page and its tabs hear the answers of the frame the bar is made in themselves.
    auto page = std::make_unique<COstSplitViewInfo>();
    if (!page->createView(*this, kInfoPageStartRect, kInfoPageId, nullptr))
        return 0;
    m_pInfoPage = std::move(page);
    CodeInfo code;
    if (CKtChildFrame* frame = GetCurrentChildFrame(); frame && frame->exists())
        if (CViewCutPage* active = frame->GetActivePage()) {
            m_pInfoPage->m_pLinkedPage = active;
            if (const StockUserInfo* stock = active->GetCurrentStock())
                code = stock->key;
        }
    TabPageRecord mine;
    mine.strTitle = "信息地雷";
    mine.wFlags = kInfoMineTabFlags;
    mine.code = code;
    mine.nPageId = kCmdShowInfoBar;
    mine.pViewClass = MakeInfoTabView;
    CViewInfo* mineView = m_pInfoPage->AddTab(&mine, true);
    TabPageRecord category;
    category.strTitle = "分类资料";
    category.wFlags = kInfoCategoryTabFlags;
    category.code = code;
    category.pViewClass = MakeInfoTabView;
    m_pInfoPage->AddTab(&category, false);
    AddConfiguredTabs(code);
    if (mineView)
        mineView->RequestData();
    OnInitBar(0, 0);
    return 0;
}

void CDialogBarBaseEx::AddConfiguredTabs(const CodeInfo& code)
{
    const std::string profile = CPublicData::MainProfilePath();
    std::vector<std::string> keys;
    IniGetKeyNames(kInfoTabPageSection, keys, profile);
    for (const std::string& key : keys) {
        const std::string value = IniReadString(kInfoTabPageSection, key, {}, profile);
        const std::vector<std::string> fields = SplitInfoTabValue(value);
        if (fields.size() < 2 || !IsInfoTabType(fields[1], kInfoConfiguredTabType))
            continue;
        TabPageRecord record;
        record.strTitle = fields[0];
        // Only web addresses open in a tab; anything else leaves the tab without one.
        if (fields.size() > 2 && plat::isWebUrl(fields[2]))
            record.strAddress = fields[2];
        record.wFlags = kInfoPageBrowser;
        record.code = code;
        record.pViewClass = MakeInfoTabView;
        if (CViewInfo* view = m_pInfoPage->AddTab(&record, false)) {
            view->SetOwnTabStrip(false);
            view->SetPageAddress(record.strAddress);
        }
    }
}

bool CDialogBarBaseEx::onEraseBkgnd(plat::Dc& dc)
{
    const plat::Rect r = clientRect();
    dc.fillSolidRect(r, kBackColour);
    if (r.height() > 1)
        dc.draw3dRect(r, plat::getSysColor(plat::COLOR_3DHILIGHT), plat::getSysColor(plat::COLOR_3DSHADOW));
    return true;
}

plat::Cursor CDialogBarBaseEx::CalcResizeRect(plat::Rect& rect, int size, int kind) const
{
    if (kind == 1)
        return CDlgToolBarBase::CalcResizeRect(rect, size, kind);
    if (kind == 0) {
        rect = plat::Rect{rect.right - size, rect.top, rect.right, rect.top + size};
        return plat::Cursor();
    }
    if (kind == 2)  // one pixel off the docked side: the base rule without a grip
        return CDlgToolBarBase::CalcResizeRect(rect, 0, 2);
    return plat::Cursor();
}

int CDialogBarBaseEx::OnInitBar(plat::WParam, plat::LParam)
{
    LayoutContents();
    return 0;
}

void CDialogBarBaseEx::LayoutContents()
{
    if (!m_pInfoPage || !exists())
        return;
    plat::Rect rect = clientRect();
    CalcResizeRect(rect, 0, 2);
    m_pInfoPage->moveWindow(rect, true);
}

void CDialogBarBaseEx::ReleaseContents()
{
    if (!m_pInfoPage)
        return;
    m_pInfoPage->destroy();
    m_pInfoPage.reset();
}

void CDialogBarBaseEx::SetInfoStock(const StockUserInfo* stock, const CodeInfo* /*code*/)
{
    if (m_pInfoPage)
        m_pInfoPage->m_pInfoStock = stock;
}

void CDialogBarBaseEx::onSize(std::uint32_t type, int cx, int cy)
{
    CDlgToolBarBase::onSize(type, cx, cy);
    LayoutContents();
}
