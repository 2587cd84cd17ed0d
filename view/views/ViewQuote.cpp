// The quote page view: its bottom tab strips per view kind, lookup results and double clicks.
#include "view/views/ViewQuote.h"

#include "chart/objects/KtDrawObj.h"
#include "common/FileUtils.h"
#include "formula/data/DragDataInfo.h"
#include "host/CommandIds.h"
#include "info/WindowHelpers.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Profile.h"
#include "view/OstCoolTab.h"
#include "view/PageFrame.h"

#include <cstring>

namespace {

constexpr std::uint32_t kQuoteStripStyle = 0x88000;
constexpr std::uint32_t kKLineFixedItems = 0x6000000;
constexpr std::uint32_t kStarFieldFixedItems = 0x100061;
constexpr std::int32_t kItemIndicators = 0x2000000;
constexpr std::int32_t kItemTemplates = 0x4000000;
constexpr std::uint32_t kStarFieldMenu = 31912;
constexpr int kShowStrip = 16;
constexpr int kLookupKind = 4096;
constexpr std::int32_t kLookupNoPage = 4097;
constexpr std::uint32_t kLookupRepeat = 0x1000;
constexpr std::uint32_t kKeyF9 = 0x78;
constexpr const char* kTabSection = "Tab设置";
constexpr const char* kKLineTabIndexKey = "K线图里TAB选中项位置";

bool IsKLineKind(int kind) { return kind == 36 || kind == 105; }
bool IsIntradayKind(int kind) { return kind == 96 || kind == 113 || kind == 115; }
bool HasStripKind(int kind) { return IsKLineKind(kind) || IsIntradayKind(kind) || kind == 114 || kind == 116; }

void HideStrip(plat::Window* strip)
{
    if (!strip || !strip->exists()) return;
    strip->show(plat::SW_HIDE);
    if (strip->isEnabled()) strip->enable(false);
}

} // namespace

CViewQuote::CViewQuote() = default;

CViewQuote::~CViewQuote()
{
    m_pLastStrip = nullptr;
    for (auto& [kind, strip] : m_tabs)
        if (strip) strip->destroy();
    m_tabs.clear();
    for (auto& strip : m_subStrips)
        if (strip) strip->destroy();
    m_subStrips.clear();
    destroy();
}

COstCoolTab* CViewQuote::FindTabStrip(int kind) const
{
    const auto it = m_tabs.find(std::uint16_t(kind & 0xFFFF));
    return it == m_tabs.end() ? nullptr : it->second.get();
}

COstCoolTab* CViewQuote::GetTabCtrl()
{
    const formula::FormulaParamInfo* record = GetCurrentCode();
    COstCoolTab* strip = record ? FindTabStrip(record->first) : nullptr;
    HideOtherTabStrips(strip);
    return strip;
}

void CViewQuote::HideOtherTabStrips(COstCoolTab* keep)
{
    for (auto& [kind, strip] : m_tabs) {
        if (!strip || strip.get() == keep) continue;
        HideStrip(strip.get());
        if (strip->exists()) HideStrip(strip->GetCompanion());
    }
}

COstCoolTab* CViewQuote::UpdateTabStrip()
{
    if (IsViewMode(2) || TestState(2)) {
        auto* owner = dynamic_cast<CViewCutPage*>(parent() ? parent()->parent() : nullptr);
        if (!owner) owner = this;
        if (!IsInMultiPageFrame() || !owner->GetLinkedObject()) {
            HideOtherTabStrips(nullptr);
            return nullptr;
        }
    }
    const formula::FormulaParamInfo* record = GetCurrentCode();
    const int kind = record ? (record->first & 0xFFFF) : 0;
    if (!HasStripKind(kind)) {
        HideOtherTabStrips(nullptr);
        return nullptr;
    }
    const StockUserInfo* stock = GetCurrentStock(0);
    const std::int32_t category = GetCurrentMarketCategory(-1);
    COstCoolTab* strip = GetTabCtrl();
    bool fill = true;
    if (strip) {
        if (strip->GetItemCount() > 0 && category == m_nLastCategory && strip == m_pLastStrip) {
            strip->SetCurSel(-1);
            fill = false;
        } else {
            m_pLastStrip = strip;
            m_nLastCategory = category;
            strip->DeleteAllItems();
            if (auto* second = dynamic_cast<COstCoolTab*>(strip->GetCompanion())) second->DeleteAllItems();
        }
    } else {
        std::unique_ptr<COstCoolTab> made = CreateCoolTab(this, kQuoteStripStyle, "");
        if (!made) return nullptr;
        strip = made.get();
        if (IsKLineKind(kind)) {
            strip->BuildMarketTabs(kKLineFixedItems);
            if (!strip->GetCompanion()) {
                std::unique_ptr<COstCoolTab> second = CreateCoolTab(this, kQuoteStripStyle, "");
                if (second) {
                    second->BuildMarketTabs(kKLineFixedItems);
                    strip->SetCompanion(second.get(), false);
                    m_subStrips.push_back(std::move(second));
                    strip->ShowSubStrip(false, this);
                }
            }
        }
        m_tabs[std::uint16_t(kind)] = std::move(made);
        m_pLastStrip = strip;
        m_nLastCategory = category;
    }
    if (fill) {
        if (IsKLineKind(kind)) {
            const int n = plat::profile::readInt(kTabSection, kKLineTabIndexKey, 0, GetAdvanceFilePath());
            if (COstCoolTab::OstTCItem* item = strip->GetFixedItemPtr(n)) {
                if (item->id == kItemIndicators)
                    FormulaTabs().FillDay(strip, 0, stock);
                else if (item->id == kItemTemplates)
                    FormulaTabs().FillTemplates(FormulaTabStrip::kTechTemplateGroup, strip, 0, stock);
                strip->SetFixedSel(n);
            } else {
                FormulaTabs().FillDay(strip, 0, stock);
            }
        } else if (IsIntradayKind(kind)) {
            FormulaTabs().FillMinute(strip, 0, stock);
        } else if (kind == 114) {
            strip->BuildMarketTabs(kStarFieldFixedItems);
            FormulaTabs().AddFromMenu(kStarFieldMenu, strip, stock);
        } else {
            FormulaTabs().AddFromMenu(kStarFieldMenu, strip, stock);
        }
    }
    const int style = strip->GetItemCount() > 0 ? kShowStrip : 0;
    return ShowTabStrip(style, strip);
}

int CViewQuote::OnLookupResult(int kind, const formula::DragDataInfo* record)
{
    if (kind != kLookupKind || !record || record->request == kLookupNoPage) return 0;
    if (IsSameMarketKindAsView(this, kind, record))
        return OnKeyDownDefault(kKeyF9, kLookupRepeat, 0) ? 1 : 0;
    return kLookupKind;
}

void CViewQuote::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    plat::Point p{x, y};
    DPtoLPPoint(&p);
    if (CKtDrawObj* pane = GetCurrentPane())
        if (pane->OnLButtonDblClk(flags, p.x, p.y, this)) return;
    const int kind = GetCurrentCode() ? GetCurrentCode()->first : 0;
    switch (kind) {
    case 80: case 105: case 114: case 115: case 116: return;
    default: break;
    }
    // The K-line chart's companion window is not built, so it never opens the default path.
    if (TestState(2) || FollowsActivePage() || IsViewMode(2)) CKtBaseView::OnLButtonDblClk(flags, x, y);
}

int CViewQuote::onCreate() { return CViewCutPage::onCreate() == -1 ? -1 : 0; }

plat::LParam CViewQuote::SendToContent(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    return send(msg, w, l);
}

void CViewQuote::RefreshInfoBar(int)
{
    PageFrame* frame = GetPageFrame();
    if (!frame || !frame->IsInfoBarShown()) return;
    const StockUserInfo* stock = GetCurrentStock(0);
    if (!stock) return;
    CodeInfo code;
    const formula::FormulaParamInfo* record = GetCurrentCode();
    code.market = record->market;
    std::memcpy(code.code, record->code, sizeof code.code);
    frame->SetInfoBarStock(stock, &code);
}

bool CViewQuote::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kCmdFilePrintDirect) {
        OnFilePrint();
        return true;
    }
    return CViewCutPage::onCommand(id, code, from);
}

void RegisterQuoteViewClass()
{
    if (!plat::ClassRegistry::contains<plat::View>("CViewQuote"))
        plat::ClassRegistry::add<plat::View, CViewQuote>("CViewQuote");
}
