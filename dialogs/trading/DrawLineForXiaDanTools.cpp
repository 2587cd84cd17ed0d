#include "dialogs/trading/DrawLineForXiaDanTools.h"

#include "chart/drawing/DrawLExchangeLine.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "dialogs/trading/DrawLineForXiaDan.h"
#include "dialogs/trading/LineOrderLink.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/DeferredDelete.h"
#include "platform/ui/Ipc.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <cstring>

namespace xiadantools_detail {

// Action 2 of the figure's selection: delete the object like the Delete key.
constexpr int kSelectDelete = 2;
// In order mode the window ends this far right of the second button.
constexpr int kOrderModeRightGap = 4;
// The status of an order beside its line; a submitted order's state reads 下单中.
constexpr const char* kStatusFormat = "在 %.2f 价 %s %i 手（%s）";
constexpr const char* kPendingState = "下单中";

std::vector<CDrawLineForXiaDanTools*>& ToolSet()
{
    static std::vector<CDrawLineForXiaDanTools*> tools;
    return tools;
}

void LeaveToolSet(CDrawLineForXiaDanTools* tool)
{
    auto& tools = ToolSet();
    tools.erase(std::remove(tools.begin(), tools.end(), tool), tools.end());
}

plat::DialogTemplate ToolTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDrawLineForXiaDanTools::kTemplateId;
    tpl.rect = {0, 0, 166, 16};
    tpl.style = plat::WS_POPUP;
    tpl.pushButton("开多", CDrawLineForXiaDanTools::kOpenLongId, {2, 2, 30, 12});
    tpl.pushButton("开空", CDrawLineForXiaDanTools::kOpenShortId, {34, 2, 30, 12});
    tpl.pushButton("平多", CDrawLineForXiaDanTools::kCloseLongId, {66, 2, 30, 12});
    tpl.pushButton("平空", CDrawLineForXiaDanTools::kCloseShortId, {98, 2, 30, 12});
    tpl.pushButton("退出", plat::IDOK, {130, 2, 30, 12});
    return tpl;
}

} // namespace xiadantools_detail

const std::vector<CDrawLineForXiaDanTools*>& CDrawLineForXiaDanTools::Tools() { return xiadantools_detail::ToolSet(); }

CDrawLineForXiaDanTools::CDrawLineForXiaDanTools() : COstBaseDialog(xiadantools_detail::ToolTemplate(), nullptr) {}

CDrawLineForXiaDanTools::~CDrawLineForXiaDanTools()
{
    *m_alive = false;
    xiadantools_detail::LeaveToolSet(this);
    if (m_ppField && *m_ppField == static_cast<CNotiFyBase*>(this))
        *m_ppField = nullptr;
}

CDrawLineForXiaDanTools* CDrawLineForXiaDanTools::Open(PaneHost* view, const DrawLineTradeRequest& request)
{
    if (!view)
        return nullptr;
    std::unique_ptr<CDrawLineForXiaDanTools> tool(new CDrawLineForXiaDanTools());
    tool->m_pView = view;
    tool->m_ppField = request.window;
    tool->m_pLine = request.line;
    tool->m_pFigure = request.figure;
    if (!tool->Create(view->GetViewWnd()))
        return nullptr;
    tool->show(plat::SW_HIDE);
    // The tool frees itself once released.
    CDrawLineForXiaDanTools* made = tool.release();
    xiadantools_detail::ToolSet().push_back(made);
    return made;
}

bool CDrawLineForXiaDanTools::OnInitDialog() { return COstBaseDialog::OnInitDialog(); }

void CDrawLineForXiaDanTools::Release()
{
    if (m_bReleased)
        return;
    m_bReleased = true;
    xiadantools_detail::LeaveToolSet(this);
    if (m_pTicket && m_pTicket->exists())
        m_pTicket->send(plat::WM_CLOSE);
    // The line that holds the tool is going: it forgets the tool now.
    if (m_ppField && *m_ppField == static_cast<CNotiFyBase*>(this))
        *m_ppField = nullptr;
    m_ppField = nullptr;
    m_pLine = nullptr;
    // Possibly called from inside one of this window's own handlers: freed on the loop's next turn.
    plat::deleteLater(std::unique_ptr<plat::Window>(this));
}

std::intptr_t CDrawLineForXiaDanTools::Notify(int code, const void* data)
{
    switch (code) {
    case kActivate:
        if (!IsOrderMode())
            Activate();
        return 0;
    case kSetOrder:
        if (data)
            std::memcpy(m_order.bytes.data(), data, LineOrder::kSize);
        Activate();
        return 0;
    case kSendTrigger:
        SendTrigger();
        return 0;
    default:
        m_strStatus = m_order.GetStatus();
        return reinterpret_cast<std::intptr_t>(m_strStatus.c_str());
    }
}

void CDrawLineForXiaDanTools::Activate()
{
    m_order.SetPlaced(1);
    setDlgItemText(kOpenLongId, "撤单");
    setDlgItemText(kOpenShortId, "删除");
    if (plat::Window* second = item(kOpenShortId)) {
        const plat::Rect at = second->rectInParent();
        const plat::Rect own = windowRect();
        setWindowPos(0, 0, 0, at.right + xiadantools_detail::kOrderModeRightGap, own.bottom - own.top,
                     plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    }
}

void CDrawLineForXiaDanTools::SendTrigger()
{
    TradeWindowLink link;
    if (!FindTradeWindow(GetOrderAccount(m_order), &link) || !link.window.valid())
        return;
    const auto record = LineOrderTrigger(id(), m_order, link.accountText);
    plat::LParam answer = 0;
    plat::Ipc::sendCopyData(link.window, id(), kLineOrderTriggerKind, record.data(), record.size(), &answer);
}

void CDrawLineForXiaDanTools::CancelOrder()
{
    TradeWindowLink link;
    if (!FindTradeWindow(GetOrderAccount(m_order), &link) || !link.window.valid())
        return;
    const auto record = LineOrderCancel(id(), m_order, link.accountText);
    plat::LParam answer = 0;
    plat::Ipc::sendCopyData(link.window, id(), kLineOrderCancelKind, record.data(), record.size(), &answer);
}

void CDrawLineForXiaDanTools::FinishOrder()
{
    RemoveStoredOrder();
    m_nCloseTimer = kCloseTimerId;
    setTimer(kCloseTimerId, kCloseDelayMs);
}

void CDrawLineForXiaDanTools::StoreOrder()
{
    if (m_bStored || !m_pLine)
        return;
    m_bStored = true;
    const LineSegment& segment = m_pLine->m_segment;
    const std::int32_t pixels[4] = {segment.pixels.left, segment.pixels.top, segment.pixels.right,
                                    segment.pixels.bottom};
    const double points[4] = {segment.first.x, segment.first.y, segment.second.x, segment.second.y};
    m_order.SetSegment(pixels, points);
    if (m_order.GetCodeText().empty())
        return;
    Activate();
    StoreLineOrder(m_order);
}

void CDrawLineForXiaDanTools::RemoveStoredOrder()
{
    const std::string code = m_order.GetCodeText();
    if (!m_pLine || code.empty())
        return;
    RemoveStoredLineOrder(code, m_order.Core().GetSerial());
}

void CDrawLineForXiaDanTools::OrderLabel(std::string* label, std::int32_t* lots) const
{
    const LineOrderCore core = m_order.Core();
    const bool close = core.GetKind() == LineOrderCore::kCloseKind;
    const bool shortSide = core.GetSide() == 1;
    if (close)
        *label = shortSide ? "平空" : "平多";
    else
        *label = shortSide ? "开空" : "开多";
    *lots = core.GetSlotLots(close);
}

int CDrawLineForXiaDanTools::OpenTicket(std::uint32_t templateId, int side, std::int32_t kind)
{
    CDrawLineForXiaDan ticket(templateId, m_pView ? m_pView->GetViewWnd() : nullptr);
    ticket.SetSide(side);
    ticket.SetContext(m_pView, m_pFigure, m_pLine, this, &m_order);
    m_order.Core().SetKind(kind);
    m_pTicket = &ticket;
    const std::shared_ptr<bool> alive = m_alive;
    const int result = ticket.DoModal();
    if (!*alive)
        return result;
    m_pTicket = nullptr;
    if (result != plat::IDOK)
        return result;
    SetStatusText(xiadantools_detail::kPendingState);
    if (m_pLine) {
        std::uint16_t flags = m_pLine->GetShortFlags();
        AddShortFlags(&flags, CDrawLExchangeLine::kFlagOrderLocked);
        m_pLine->SetShortFlags(flags);
    }
    show(plat::SW_HIDE);
    return result;
}

void CDrawLineForXiaDanTools::SetStatusText(const std::string& state)
{
    std::string label;
    std::int32_t lots = 0;
    OrderLabel(&label, &lots);
    char text[LineOrder::kStatusBytes];
    plat::formatC(text, sizeof text, xiadantools_detail::kStatusFormat, double(m_order.GetPrice()), label.c_str(),
                  int(lots), state.c_str());
    m_order.SetStatus(text);
}

void CDrawLineForXiaDanTools::SetResultText(const std::string& message)
{
    if (!message.empty())
        SetStatusText(message);
}

bool CDrawLineForXiaDanTools::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code != plat::BN_CLICKED)
        return COstBaseDialog::onCommand(id, code, from);
    switch (int(id)) {
    case kOpenLongId:
        if (IsOrderMode())
            CancelOrder();
        else
            OpenTicket(CDrawLineForXiaDan::kOpenTemplateId, 0, LineOrderCore::kOpenKind);
        return true;
    case kOpenShortId:
        if (IsOrderMode())
            FinishOrder();
        else
            OpenTicket(CDrawLineForXiaDan::kOpenTemplateId, 1, LineOrderCore::kOpenKind);
        return true;
    case kCloseShortId:
        OpenTicket(CDrawLineForXiaDan::kCloseTemplateId, 1, LineOrderCore::kCloseKind);
        return true;
    case kCloseLongId:
        OpenTicket(CDrawLineForXiaDan::kCloseTemplateId, 0, LineOrderCore::kCloseKind);
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

void CDrawLineForXiaDanTools::LeaveAndDeleteLine()
{
    xiadantools_detail::LeaveToolSet(this);
    CKtMinuteFigure* figure = m_pFigure;
    CDrawLine* line = m_pLine;
    if (!figure || !line) {
        Release();
        return;
    }
    // The line's destructor releases this tool; nothing of it is touched after this call.
    figure->SelectDrawObj(line, m_pView, xiadantools_detail::kSelectDelete, 0);
}

void CDrawLineForXiaDanTools::OnOK() { LeaveAndDeleteLine(); }

void CDrawLineForXiaDanTools::OnCancel() { LeaveAndDeleteLine(); }

void CDrawLineForXiaDanTools::onTimer(std::uint32_t timerId)
{
    if (timerId != kCloseTimerId || m_nCloseTimer == 0)
        return;
    killTimer(kCloseTimerId);
    m_nCloseTimer = 0;
    OnCancel();
}

bool CDrawLineForXiaDanTools::onCopyData(std::uint64_t from, const plat::CopyData& data)
{
    if (data.kind == kLineOrderTriggerKind || !data.data)
        return true;
    if (data.kind != kLineOrderResultKind)
        return COstBaseDialog::onCopyData(from, data);
    OnLineOrderResult(data);
    return true;
}

void CDrawLineForXiaDanTools::OnLineOrderResult(const plat::CopyData& data)
{
    LineOrderResult result;
    if (!LineOrderResult::Read(data.data, data.size, &result))
        return;
    if (result.nSerial != m_order.Core().GetSerial())
        return;
    switch (result.nState) {
    case 1:
        if (result.nSubState == 1 || result.nSubState == 4)
            FinishOrder();
        SetResultText(result.strMessage);
        break;
    case 2:
        if (result.nSubState == 1) {
            FinishOrder();
            break;
        }
        std::copy(result.block.begin(), result.block.end(), m_order.TraderBlock().begin());
        SetResultText(result.strMessage);
        StoreOrder();
        break;
    case 3:
        FinishOrder();
        break;
    default:
        SetResultText(result.strMessage);
        break;
    }
}
