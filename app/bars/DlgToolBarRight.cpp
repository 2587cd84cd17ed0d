#include "app/bars/DlgToolBarRight.h"

#include "app/KtControlApp.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketCode.h"
#include "platform/base/BinaryRecord.h"
#include "platform/frame/FrameWindow.h"
#include "platform/paint/Dc.h"
#include "view/ViewRight.h"

#include <cstdlib>

namespace {

constexpr std::uint16_t kCategoryMask = 0xF000;
constexpr std::size_t kSizeBlock = 8;
constexpr int kSizeBlockLetters = 16;
constexpr const char* kSeparatorColour = "竖线";

void PackSize(const plat::Size& s, std::uint8_t (&out)[kSizeBlock])
{
    plat::RecordWriter w;
    w.i32(s.cx);
    w.i32(s.cy);
    for (std::size_t i = 0; i < kSizeBlock; ++i) out[i] = w.data()[i];
}

plat::Size UnpackSize(const std::uint8_t (&in)[kSizeBlock])
{
    plat::RecordReader r(in, kSizeBlock);
    std::int32_t cx = 0, cy = 0;
    r.i32(cx);
    r.i32(cy);
    return plat::Size{cx, cy};
}


} // namespace

std::string CDlgToolBarRight::SizesFile()
{
    if (CKtControlApp* app = GetKtControlApp()) return app->GetProfileFile();
    return GetUserDataPath(kFolderSetting) + "Brannocq.ini";
}

CDlgToolBarRight::CDlgToolBarRight()
{
    LoadSizes();
    m_size = GetDefaultSize();
    m_wLastCategory = 0;
}

CDlgToolBarRight::~CDlgToolBarRight()
{
    destroy();
    if (!m_bSaved) SaveSizes();
}

void CDlgToolBarRight::LoadSizes()
{
    const std::string file = SizesFile();
    std::vector<std::string> keys;
    IniGetKeyNames(kRightSizeSection, keys, file);
    for (const std::string& key : keys) {
        const auto market = static_cast<std::uint16_t>(std::strtol(key.c_str(), nullptr, 10));
        if (market == 0) continue;
        std::uint8_t block[kSizeBlock] = {};
        // Only a whole block is taken, and a size of no width or height is not applied.
        if (IniReadHexBlock(kRightSizeSection, key, block, kSizeBlock, file) != kSizeBlockLetters) continue;
        const plat::Size s = UnpackSize(block);
        if (s.cx < 1 || s.cy < 1) continue;
        m_mapSizes[market & kCategoryMask] = s;
    }
}

void CDlgToolBarRight::SaveSizes()
{
    const std::string file = SizesFile();
    for (const auto& [category, size] : m_mapSizes) {
        std::uint8_t block[kSizeBlock];
        PackSize(size, block);
        IniWriteHexBlock(kRightSizeSection, std::to_string(category), block, kSizeBlock, file);
    }
}

std::uint16_t CDlgToolBarRight::ShownMarket() const
{
    const StockUserInfo* s = m_pView ? m_pView->GetPageStock() : nullptr;
    return s ? s->key.market : 0;
}

plat::Size CDlgToolBarRight::GetSizeForMarket(std::uint16_t market)
{
    if (market == 0) market = ShownMarket();
    if (market == 0) return m_size;
    const std::uint16_t category = market & kCategoryMask;
    auto it = m_mapSizes.find(category);
    if (it != m_mapSizes.end()) {
        m_sizeApplied = it->second;
        return it->second;
    }
    m_mapSizes[category] = m_size;
    return m_size;
}

int CDlgToolBarRight::StoreSizeForMarket(std::uint16_t market, const plat::Size& size)
{
    if (market == 0) market = ShownMarket();
    if (market == 0) return 0;
    m_mapSizes[market & kCategoryMask] = size;
    return 1;
}

void CDlgToolBarRight::OnInstrumentChanged(std::uint16_t market)
{
    const std::uint16_t category = (market ? market : ShownMarket()) & kCategoryMask;
    if (category == m_wLastCategory) return;
    m_wLastCategory = category;
    if (!GetPublicData()->HasOptions(kOptKeepRightPanel, 0)) return;
    const plat::Size s = GetSizeForMarket(market);
    if (s.cx == m_size.cx && s.cy == m_size.cy) return;
    m_size = s;
    ApplySizeChange();
}

void CDlgToolBarRight::OnPageTypeChanged(int show, int type, const StockUserInfo* record)
{
    if (show == 2) {
        const std::uint16_t market = record ? record->key.market : 0x1000;
        if (m_pView) m_pView->NotifyPageType(record ? (IsStockMarketCode(record->key.market) ? 1 : 0) : 0, type, market);
        return;
    }
    CDlgToolBarBase::OnPageTypeChanged(show, type, record);
    CPublicData* pd = GetPublicData();
    auto setShown = [pd](bool on) {
        if (on)
            pd->SetOptions(kOptRightPanelShown, 0);
        else
            pd->ClearOptions(kOptRightPanelShown, 0);
    };
    if (type == 3 || type == 4 || type == 15) {
        setShown(show ? true : pd->HasOptions(kOptKeepRightPanel, 0));
    } else if (type == 8) {
        setShown(pd->HasOptions(kOptKeepRightPanel, 0));
    } else if (m_pView && m_pView->exists()) {
        for (std::uint32_t pane = kRightPaneFirst; pane <= kRightPaneLast; ++pane)
            if (m_pView->OnPaneCommand(pane, nullptr) == 0) break;
    }
}

void CDlgToolBarRight::ShowBar(int mode)
{
    CDlgToolBarBase::ShowBar(mode);
    // The option reads "the right panel is shown" wherever it is tested.
    if (IsBarVisible())
        GetPublicData()->SetOptions(kOptRightPanelShown, 0);
    else
        GetPublicData()->ClearOptions(kOptRightPanelShown, 0);
}

plat::Cursor CDlgToolBarRight::CalcResizeRect(plat::Rect& rect, int size, int kind) const
{
    if (kind == 2) {
        if (TestStyle(kBarDockLeft))
            rect.right -= 1;
        else if (TestStyle(kBarDockTop))
            rect.bottom -= 1;
        else if (TestStyle(kBarDockRight))
            rect.left += 1;
        else if (TestStyle(kBarDockBottom))
            rect.top += 1;
        return plat::Cursor();
    }
    if (kind == 0) {
        rect = plat::Rect{rect.right - size, rect.bottom - size, rect.right, rect.bottom};
        return plat::Cursor();
    }
    return CDlgToolBarBase::CalcResizeRect(rect, size, kind);
}

void CDlgToolBarRight::RecalcLayout()
{
    if (m_pView && m_pView->exists()) {
        plat::Rect r = clientRect();
        CalcResizeRect(r, 0, 2);
        m_pView->moveWindow(r);
    }
    if (GetExtent() <= 1) GetPublicData()->ClearOptions(kOptRightPanelShown, 0);
    StoreSizeForMarket(0, m_size);
}

int CDlgToolBarRight::onCreate()
{
    if (CDlgToolBarBase::onCreate() == -1) return -1;
    auto view = std::make_unique<CViewRight>();
    if (!view->createView(*this, plat::Rect{}, plat::AFX_IDW_PANE_FIRST, nullptr)) return -1;
    view->onInitialUpdate();
    view->SetContentOwner(view.get());
    m_pView = std::move(view);
    return 0;
}

void CDlgToolBarRight::onDestroy()
{
    CDlgToolBarBase::onDestroy();
    SaveSizes();
    m_bSaved = true;
}

void CDlgToolBarRight::DestroyChildren()
{
    if (!m_pView) return;
    m_pView->CloseView();
    m_pView->destroy();
    m_pView.reset();
}

bool CDlgToolBarRight::onEraseBkgnd(plat::Dc& dc)
{
    const plat::Rect r = clientRect();
    ColorProperty* c = GetPublicData()->FindColorEntry(kSeparatorColour);
    const plat::Color colour = c ? c->crColor : plat::rgb(128, 0, 0);
    if (TestStyle(kBarDockTop))
        dc.fillSolidRect(plat::Rect{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    else if (TestStyle(kBarDockLeft))
        dc.fillSolidRect(plat::Rect{r.right - 1, r.top, r.right, r.bottom}, colour);
    else if (TestStyle(kBarDockRight))
        dc.fillSolidRect(plat::Rect{r.left, r.top, r.left + 1, r.bottom}, colour);
    else if (TestStyle(kBarDockBottom))
        dc.fillSolidRect(plat::Rect{r.left, r.top, r.right, r.top + 1}, colour);
    return true;
}
