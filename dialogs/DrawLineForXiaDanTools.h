// The draw-line trading window of a line-trading line: a hidden child of the chart view (30919)
// that keeps the line's order record, shows its status and sends a confirmed order on to the
// simulated-trading client.
#pragma once

#include "dialogs/NotiFyBase.h"
#include "platform/controls/Button.h"
#include "platform/ui/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawLine;
class CKtMinuteFigure;

// The record of kind 80 that asks the view for a trading window.
struct DrawLineTradeRequest {
    std::int32_t reserved[2] = {0, 0};
    CNotiFyBase** window = nullptr;  // the line's field, cleared when the window goes
    CDrawLine* line = nullptr;
    CKtMinuteFigure* figure = nullptr;
    std::int32_t tail[4] = {0, 0, 0, 0};
};

class CDrawLineForXiaDanTools : public plat::Window, public CNotiFyBase {
public:
    static constexpr std::uint32_t kWindowId = 30919;
    static constexpr int kOrderSize = 17516;
    // Parts of the order record.
    static constexpr int kCoreOffset = 56;
    static constexpr int kSerialOffset = kCoreOffset + 4;
    static constexpr int kAccountOffset = kCoreOffset + 15838;
    static constexpr int kAccountSize = 80;
    static constexpr int kTraderBlockOffset = 16400;
    static constexpr int kTraderBlockSize = 544;
    static constexpr int kPlacedOffset = 17000;
    static constexpr int kStatusOffset = 17004;
    static constexpr int kStatusSize = 512;
    // The order record to the simulated-trading client.
    static constexpr std::intptr_t kTriggerKind = 316;
    static constexpr int kTriggerSize = 588;
    static constexpr int kTriggerAccountSize = 32;
    // The window class the simulated-trading client publishes.
    static constexpr const char* kTradeClientClass = "exchange";
    // The button that confirms a restored order.
    static constexpr int kConfirmId = 10070;

    ~CDrawLineForXiaDanTools() override;

    // Makes a window for the request as a hidden child of the view; it joins the list of
    // trading windows, which owns it. Null when the window can't be made.
    static CDrawLineForXiaDanTools* Open(plat::Window* view, const DrawLineTradeRequest& request);
    // The live trading windows.
    static const std::vector<std::unique_ptr<CDrawLineForXiaDanTools>>& Windows();

    std::intptr_t Notify(int code, const void* data) override;
    plat::Window* GetWnd() override { return this; }
    void Close() override;

    // The user's confirmation of a restored order: it goes to the simulated-trading client.
    void ConfirmOrder();
    // The 588-byte record of code 3.
    std::array<std::uint8_t, kTriggerSize> BuildTrigger() const;

    const std::vector<std::uint8_t>& GetOrder() const { return m_order; }
    bool IsPending() const { return m_bPending; }
    const std::string& GetStatus() const { return m_strStatus; }
    CDrawLine* GetLine() const { return m_pLine; }
    CKtMinuteFigure* GetFigure() const { return m_pFigure; }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    CDrawLineForXiaDanTools() = default;
    void RefreshStatus();

    std::vector<std::uint8_t> m_order = std::vector<std::uint8_t>(kOrderSize, 0);
    CNotiFyBase** m_ppField = nullptr;
    CDrawLine* m_pLine = nullptr;
    CKtMinuteFigure* m_pFigure = nullptr;
    std::string m_strStatus;
    std::string m_strNote;
    bool m_bPending = false;
    plat::Button m_confirm;
};
