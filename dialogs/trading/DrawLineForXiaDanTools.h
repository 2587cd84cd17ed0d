// The tool window of a draw-line trading line (30919): it floats beside the line with the four
// order kinds, opens the order ticket, keeps the line's order record and, once the order is
// placed, offers 撤单 and 删除; accepted orders go to the instrument's .exchange file.
#pragma once

#include "controls/OstBaseDialog.h"
#include "common/LineOrder.h"
#include "dialogs/trading/NotiFyBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawLine;
class CDrawLineForXiaDan;
class CKtMinuteFigure;
class PaneHost;

// The record of kind 80 that asks the view for a tool window.
struct DrawLineTradeRequest {
    std::int32_t reserved[2] = {0, 0};
    CNotiFyBase** window = nullptr;  // the line's field, cleared when the window goes
    CDrawLine* line = nullptr;
    CKtMinuteFigure* figure = nullptr;
    std::int32_t tail[4] = {0, 0, 0, 0};
};

class CDrawLineForXiaDanTools : public COstBaseDialog, public CNotiFyBase {
public:
    static constexpr std::uint32_t kTemplateId = 30919;
    static constexpr std::uint32_t kWindowId = kTemplateId;
    static constexpr int kOpenLongId = 10070;   // 开多, in order mode 撤单
    static constexpr int kOpenShortId = 10064;  // 开空, in order mode 删除
    static constexpr int kCloseLongId = 10066;  // 平多
    static constexpr int kCloseShortId = 10065; // 平空
    static constexpr std::uint32_t kCloseTimerId = 1;
    static constexpr std::uint32_t kCloseDelayMs = 1000;

    ~CDrawLineForXiaDanTools() override;

    // Makes a tool for the request as a hidden pop-up owned by the view's window; it joins the
    // set of tools. Null when it can't be made.
    static CDrawLineForXiaDanTools* Open(PaneHost* view, const DrawLineTradeRequest& request);
    // The live tools.
    static const std::vector<CDrawLineForXiaDanTools*>& Tools();

    void SetFigure(CKtMinuteFigure* figure) { m_pFigure = figure; }
    void SetLine(CDrawLine* line) { m_pLine = line; }

    // CNotiFyBase
    void Release() override;
    plat::Window* GetWindow() override { return this; }
    std::intptr_t Notify(int code, const void* data) override;

    // Order mode: the placed flag, the window narrowed to 撤单 and 删除.
    void Activate();
    void SendTrigger();
    void CancelOrder();
    void FinishOrder();
    void StoreOrder();
    void RemoveStoredOrder();
    // Runs the ticket of a template with a side and an order kind; its modal result.
    int OpenTicket(std::uint32_t templateId, int side, std::int32_t kind);

    LineOrder& GetOrder() { return m_order; }
    const LineOrder& GetOrder() const { return m_order; }
    CDrawLine* GetLine() const { return m_pLine; }
    CKtMinuteFigure* GetFigure() const { return m_pFigure; }
    PaneHost* GetView() const { return m_pView; }
    CDrawLineForXiaDan* GetOpenTicket() const { return m_pTicket; }
    bool IsOrderMode() const { return m_order.GetPlaced() == 1; }
    bool IsStored() const { return m_bStored; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onCopyData(std::uint64_t from, const plat::CopyData& data) override;
    void onTimer(std::uint32_t timerId) override;

private:
    CDrawLineForXiaDanTools();
    // The label and lots of the order as the status texts show them.
    void OrderLabel(std::string* label, std::int32_t* lots) const;
    // "在 <price> 价 <label> <lots> 手（<state>）".
    void SetStatusText(const std::string& state);
    // The status with the trading window's message; an empty message leaves it.
    void SetResultText(const std::string& message);
    void OnLineOrderResult(const plat::CopyData& data);
    // Leaves the set and has the figure delete the line (whose destructor releases this tool).
    void LeaveAndDeleteLine();

    PaneHost* m_pView = nullptr;
    CKtMinuteFigure* m_pFigure = nullptr;
    CDrawLine* m_pLine = nullptr;
    LineOrder m_order;
    CNotiFyBase** m_ppField = nullptr;
    CDrawLineForXiaDan* m_pTicket = nullptr;
    bool m_bStored = false;
    bool m_bReleased = false;
    std::uint32_t m_nCloseTimer = 0;
    std::string m_strStatus;  // what code 0 answers
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
