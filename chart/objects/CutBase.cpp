#include "chart/objects/CutBase.h"

#include <algorithm>
#include <cstdio>

#include "chart/drawing/DrawTip.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/DrawBox.h"
#include "common/DateHelpers.h"
#include "common/UpdateProgramThread.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "formula/engine/Expression.h"
#include "host/Messages.h"
#include "host/pagefile/ChartRecord.h"
#include "platform/base/Archive.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

// Style bits of the indicator object and the painter that mark a selection on a figure.
constexpr std::uint32_t kCutSelectionBits = 0xE0000000;

bool CutStartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

CCutBase::CCutBase() = default;

CCutBase::CCutBase(const plat::Rect& rect) : CKtDrawObj(rect) {}

CCutBase::~CCutBase() { CCutBase::Release(); }

// --- ownership ---

CKtDrawObj* CCutBase::Adopt(std::vector<std::unique_ptr<CKtDrawObj>>& owned, std::unique_ptr<CKtDrawObj> object,
                            bool asChild)
{
    CKtDrawObj* raw = object.get();
    if (!raw)
        return nullptr;
    raw->SetParent(this);
    owned.push_back(std::move(object));
    if (asChild)
        AddSubObject(raw);
    return raw;
}

CKtDrawObj* CCutBase::AddOwnedFigure(std::unique_ptr<CKtDrawObj> figure, bool asChild)
{
    return Adopt(m_figures, std::move(figure), asChild);
}

CKtDrawObj* CCutBase::AddOwnedSplitter(std::unique_ptr<CKtDrawObj> splitter, bool asChild)
{
    return Adopt(m_splitters, std::move(splitter), asChild);
}

CKtBase* CCutBase::FindFigureByWnd(std::int32_t key) const
{
    for (CKtBase* child : m_subObjects)
        if (child && child->GetObjectId() == key)
            return child;
    return nullptr;
}

CKtDrawObj* CCutBase::GetFigure(int index) const
{
    return index >= 0 && index < int(m_figures.size()) ? m_figures[std::size_t(index)].get() : nullptr;
}

void CCutBase::Release()
{
    // Pending page timers go with the handle, so a late expiry finds nothing.
    for (plat::WindowId window : m_timerWindows)
        plat::killTimer(window, GetHandle());
    m_timerWindows.clear();
    ChartObjectHandles().release(GetHandle());

    CKtDrawObj::Release();
    CKtBase::Release();
    // The view must not keep what is deleted here, nor the sub-object list.
    auto forget = [this](std::vector<std::unique_ptr<CKtDrawObj>>& owned) {
        for (auto& object : owned) {
            if (!object)
                continue;
            if (m_pView)
                m_pView->RemoveDrawObject(object.get());
            m_subObjects.erase(std::remove(m_subObjects.begin(), m_subObjects.end(), object.get()),
                               m_subObjects.end());
        }
        owned.clear();
    };
    forget(m_splitters);
    forget(m_figures);
    m_pZoomedFigure = nullptr;
    for (CKtDrawObj* tip : {static_cast<CKtDrawObj*>(m_pTimeTip.get()), static_cast<CKtDrawObj*>(m_pValueTip.get())})
        if (tip && m_pView)
            m_pView->RemoveDrawObject(tip);
    m_pTimeTip.reset();
    m_pValueTip.reset();
    DeleteDataWindow();
}

void CCutBase::DeleteDataWindow()
{
    if (m_pDataWindow && m_pView)
        m_pView->RemoveDrawObject(m_pDataWindow.get());
    m_pDataWindow.reset();
}

// --- page file ---

void CCutBase::Serialize(plat::Archive& ar)
{
    CKtDrawObj::Serialize(ar);
    if (ar.isStoring()) {
        StorePaneStock(ar, m_pStock.get());
        return;
    }
    std::uint8_t present = 0;
    if (!ar.readU8(present))
        return;
    m_pStock.reset();
    if (!present)
        return;
    auto stock = std::make_unique<StockUserInfo>();
    if (!stock->Serialize(ar.reader()))
        return;
    if (StockUserInfo* entry = FindStockByCodeInfo(&stock->key, true))
        stock->CopyFrom(entry);
    m_pStock = std::move(stock);
}

bool CCutBase::CopyRecord(plat::Archive& in, plat::Archive& out)
{
    // The object head: id, two rectangles, minimum size, style (all 32-bit), visible byte.
    for (int i = 0; i < 12; ++i) {
        std::uint32_t v = 0;
        if (!in.readU32(v))
            return false;
        out.writeU32(v);
    }
    std::uint8_t visible = 0, present = 0;
    if (!in.readU8(visible) || !in.readU8(present))
        return false;
    out.writeU8(visible);
    out.writeU8(present);
    if (!present)
        return true;
    StockUserInfo stock;
    if (!stock.Serialize(in.reader()) || !in.ok())
        return false;
    stock.Serialize(out.writer());
    return out.ok();
}

// --- layout and data ---

void CCutBase::UpdateLayout()
{
    for (auto& splitter : m_splitters)
        if (splitter && splitter->TestAttr(1))
            splitter->UpdateLayout();
}

void CCutBase::OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag)
{
    for (auto& figure : m_figures)
        if (figure)
            figure->OnFormulaChanged(view, expression, flag);
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
}

void CCutBase::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    for (auto& figure : m_figures)
        if (figure)
            figure->OnReceiveData(record, view);
}

void CCutBase::OnDataNotify(const CommEventRecord* record, PaneHost* view)
{
    for (auto& figure : m_figures)
        if (figure)
            figure->OnDataNotify(record, view);
}

bool CCutBase::SetPageRect(const plat::Rect* rect, PaneHost* view, int mode)
{
    if (!m_pZoomedFigure || !rect)
        return false;
    m_pZoomedFigure->MoveTo(*rect);
    return true;
}

void CCutBase::ShowOnlyFigure(CKtBase* figure)
{
    for (CKtBase* child : m_subObjects) {
        if (!child)
            continue;
        if (figure && child != figure)
            child->AddStyle(kKtStyleHidden);
        else
            child->RemoveStyle(kKtStyleHidden);
    }
}

void CCutBase::ToggleZoomFigure(CKtDrawObj* figure)
{
    if (!figure || !m_pView)
        return;
    PaneHost* view = m_pView;
    if (m_pZoomedFigure) {
        m_pZoomedFigure = nullptr;
        view->RemoveAllDrawObjects();
        AttachToView(view, true);
        ShowOnlyFigure(nullptr);
    } else {
        m_pZoomedFigure = figure;
        ShowOnlyFigure(figure);
        view->RemoveAllDrawObjects();
        AddFigure(figure);
    }
    view->RecalcPageLayout(plat::Rect{}, -1);
}

bool CCutBase::AttachToView(PaneHost* view, bool registerPage)
{
    if (!view)
        return false;
    SetView(view);
    for (auto& splitter : m_splitters)
        if (splitter)
            splitter->SetView(view);
    for (auto& figure : m_figures) {
        if (!figure)
            continue;
        figure->SetView(view);
        view->AddDrawObject(figure.get());
    }
    if (registerPage)
        view->AddDrawObject(this);
    if (m_bWantCrossTips)
        EnsureCrossTips(view);
    if (m_dwDataWindowFlags)
        EnsureDataWindow(m_dwDataWindowFlags, view);
    return true;
}

bool CCutBase::AddFigure(CKtDrawObj* object)
{
    if (!object || !m_pView)
        return false;
    object->SetView(m_pView);
    m_pView->AddDrawObject(object);
    RemoveStyle(kKtStyleHidden);
    m_pView->AddDrawObject(this);
    if (m_bWantCrossTips)
        EnsureCrossTips(m_pView);
    if (m_dwDataWindowFlags)
        EnsureDataWindow(m_dwDataWindowFlags, m_pView);
    return true;
}

void CCutBase::DetachFromView(bool keep, bool unregisterPage)
{
    if (keep || !m_pView)
        return;
    for (auto& figure : m_figures)
        if (figure)
            m_pView->RemoveDrawObject(figure.get());
    if (unregisterPage)
        m_pView->RemoveDrawObject(this);
    OnFormulaChanged(m_pView, nullptr, 0);
}

void CCutBase::ResetFigureMarks()
{
    for (auto& object : m_figures) {
        auto* figure = dynamic_cast<CKtMinuteFigure*>(object.get());
        if (!figure)
            continue;
        CTechAnalysisObj* tech = figure->GetTechAnalysisObj();
        CKtLinear* painter = figure->GetLinear();
        const bool marked = (tech && tech->TestStyle(kCutSelectionBits)) || (painter && !painter->IsSelectedId(-1)) ||
                            figure->HasStyle(kKtStyleFigureMark);
        if (!marked)
            continue;
        if (painter)
            painter->SetSelectedId(-1);
        if (tech)
            tech->RemoveStyle(kCutSelectionBits);
        if (m_pView)
            m_pView->InvalidateObject(figure->HasStyle(kKtStyleFigureMark) ? nullptr : figure);
        figure->RemoveStyle(kKtStyleFigureMark);
    }
}

void CCutBase::SetPainterStates(std::uint32_t add, std::uint32_t remove)
{
    for (auto& object : m_figures) {
        auto* figure = dynamic_cast<CKtMinuteFigure*>(object.get());
        if (CKtLinear* painter = figure ? figure->GetLinear() : nullptr) {
            painter->AddState(add);
            painter->RemoveState(remove);
        }
    }
}

// --- routing ---

bool CCutBase::OfferButtonClick(int x, int y, PaneHost* view)
{
    if (m_upperButtons.OnClick(x, y, view) || m_lowerButtons.OnClick(x, y, view))
        return true;
    for (CKtBase* child : m_subObjects)
        if (child && child->IsVisible())
            if (CDrawBitBut* bar = child->GetButtonBar(); bar && bar->OnClick(x, y, view))
                return true;
    return false;
}

bool CCutBase::IsOverButton(int x, int y, PaneHost* view)
{
    if (m_upperButtons.OnMouseHover(x, y, view) || m_lowerButtons.OnMouseHover(x, y, view))
        return true;
    for (CKtBase* child : m_subObjects)
        if (child && child->IsVisible())
            if (CDrawBitBut* bar = child->GetButtonBar(); bar && bar->OnMouseHover(x, y, view))
                return true;
    return false;
}

bool CCutBase::OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (OfferButtonClick(x, y, view))
        return true;
    CKtBase* child = ChildAt({x, y});
    return child && child->OnLButtonDblClk(flags, x, y, view);
}

bool CCutBase::OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (!view || !m_pDataWindow || !view->IsObjectSelected(m_pDataWindow.get()))
        return false;
    view->SelectObject(this, false);
    return true;
}

bool CCutBase::OnSetCursor(plat::Window* window, std::uint32_t hit, std::uint32_t message)
{
    // The view keeps the mouse point in the page's coordinates before asking for the cursor.
    plat::Point p = plat::getCursorPos();
    if (window) {
        p = window->screenToClient(p);
        if (m_pView)
            m_pView->DPtoLPPoint(&p);
    }
    CKtBase* child = ChildAt(p, kKtAttrMouse | kKtAttrCursor);
    return child && child->OnSetCursor(window, hit, message);
}

bool CCutBase::RouteRButtonUp(std::uint32_t flags, int x, int y)
{
    CKtBase* child = ChildAt({x, y});
    return child && child->OnRButtonUp(flags, x, y, nullptr, 0);
}

CKtBase* CCutBase::ChildAt(plat::Point point, std::uint16_t attributes) const
{
    for (CKtBase* child : m_subObjects) {
        plat::Rect r;
        if (child && child->IsVisible() && (!attributes || child->TestAttr(attributes)) &&
            child->GetRect(&r)->contains(point))
            return child;
    }
    return nullptr;
}

CKtDrawObj* CCutBase::FindVisibleFigureAt(plat::Point point) const
{
    for (auto& figure : m_figures) {
        plat::Rect r;
        if (figure && figure->IsVisible() && figure->GetRect(&r)->contains(point))
            return figure.get();
    }
    return nullptr;
}

bool CCutBase::BuildIndicatorTip(DataTipInfo* tip, CKtBase* sender, int x, int y, std::uint32_t flags)
{
    if (sender == this || !tip)
        return false;
    for (auto& object : m_figures) {
        plat::Rect r;
        if (!object || !object->IsVisible() || !object->GetRect(&r)->contains({x, y}))
            continue;
        if (!object->OnMouseMove(flags, x, y, m_pView))
            continue;
        auto* figure = dynamic_cast<CKtMinuteFigure*>(object.get());
        CTechAnalysisObj* tech = figure ? figure->GetTechAnalysisObj() : nullptr;
        formula::CExpression* expression = tech ? tech->GetExpression() : nullptr;
        if (!expression)
            continue;
        tip->title = expression->GetName() + " 智能提示";
        tip->text = expression->GetNotes();
        return true;
    }
    return false;
}

CDrawTechKLine* CCutBase::FindFigureOfObject(const void* ownerObject, CDrawTechKLine* excluded) const
{
    if (!ownerObject)
        return nullptr;
    for (auto& object : m_figures) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(object.get());
        if (figure && figure->GetTechAnalysisObj() == ownerObject)
            return figure == excluded ? nullptr : figure;
    }
    return nullptr;
}

// --- time texts and precision ---

std::string CCutBase::FormatTime(std::string* out, int barIndex, const std::string&, int kind)
{
    std::string text;
    if (out)
        out->clear();
    if (barIndex < 0 || !m_pStock)
        return text;
    const int market = m_pStock->key.market;
    if (!FindBourse(GetBourseKey(market)))
        return text;
    std::int64_t t = 0;
    if (!GetTimeOfMinuteIndex(&t, market, barIndex, kind == 4))
        return text;
    const MarketDateTime p = MarketTimeToParts(t);
    char buffer[32];
    if (kind == 1)
        std::snprintf(buffer, sizeof buffer, "%02d/%02d-%02d:%02d", p.month, p.day, p.hour, p.minute);
    else if (kind == 3 || kind == 4)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", p.hour, p.minute);
    else
        std::snprintf(buffer, sizeof buffer, "%02d%02d%02d%02d", p.month, p.day, p.hour, p.minute);
    text = buffer;
    if (out)
        *out = text;
    return text;
}

int CCutBase::GetPricePrecision(const CodeInfo& code)
{
    std::string text = CodeInfo::GetCodeText(&code);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (CutStartsWith(text, "AGT+D") || CutStartsWith(text, "XAGUSD") || text == "AG1" || text == "AG15")
        return 0;
    if (std::uint16_t(GetMarketCategory(code.market)) != kCategoryForex)
        return GetBourseDecimalsOfCode(&code);
    if (text == "USD")
        return 4;
    if (text.find("USDJPY") != std::string::npos)
        return 3;
    for (const char* coin : {"BTCUSD", "BFNUSD", "BSTUSD", "COIUSD", "IBIUSD", "KRKUSD", "LTCUSD", "ETHUSD", "BCHUSD"})
        if (text.find(coin) != std::string::npos)
            return 2;
    return 4;
}

// --- timers and the formula window ---

bool CCutBase::SetPageTimer(std::uint32_t elapseMs)
{
    plat::Window* window = m_pView ? m_pView->GetViewWnd() : nullptr;
    if (!window || GetHandle() == plat::HandleTable::kNoHandle ||
        !window->setTimer(GetHandle(), elapseMs, &PageTimerProc, true))
        return false;
    if (std::find(m_timerWindows.begin(), m_timerWindows.end(), window->id()) == m_timerWindows.end())
        m_timerWindows.push_back(window->id());
    return true;
}

void PageTimerProc(plat::WindowId window, plat::MsgId, std::uint32_t timerId, std::uint32_t)
{
    plat::killTimer(window, timerId);
    if (timerId == 0)
        return;
    auto* object = ChartObjectHandles().findAs<CKtBase>(timerId);
    if (auto* page = dynamic_cast<CCutBase*>(object))
        page->OnTimerFired();
}

bool NotifyFormulaWindow(CCutBase* page)
{
    const plat::WindowId window = FormulaWindowHandle();
    if (!window)
        return false;
    static const plat::MsgId compileData = plat::registerMessage(kMsgCompileData);
    plat::sendMessage(window, compileData, 0, plat::LParam(reinterpret_cast<std::intptr_t>(page)));
    return true;
}

CKtBase* CCutBase::FindFigureByStyle(std::int64_t style)
{
    for (const auto& figure : m_figures) {
        if (!figure) continue;
        if (style == -1) {
            if (auto* kline = dynamic_cast<CDrawTechKLine*>(figure.get())) return kline;
            continue;
        }
        const auto bits = std::uint32_t(style);
        if (bits && (figure->GetStyle() & bits) == bits) return figure.get();
    }
    return nullptr;
}
