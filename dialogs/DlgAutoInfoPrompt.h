// The information pop-up of an owner window: one per owner, made on first use; it takes the
// information server's prompt answers ("OST Comm Data", wParam 0) and shows them when its page
// comes (until then it keeps count of them).
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "platform/ui/Window.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDlgAutoInfoPrompt : public plat::Window {
public:
    // The pop-up of the owner (0: none), made when create is set; null otherwise or when it
    // can't be made.
    static CDlgAutoInfoPrompt* GetInstance(plat::WindowId owner, bool create);

    int GetAnswerCount() const { return m_nAnswers; }
    std::uint16_t GetLastAnswerType() const { return m_wLastType; }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    int m_nAnswers = 0;
    std::uint16_t m_wLastType = 0;

    // Signal lines of the formula alarms and screenings.
public:
    static constexpr std::size_t kSignalExtraBytes = 4;
    // Marks a signal, keeps its instrument and its extra bytes (when given) and adds the line.
    void AddSignalLine(const std::string& line, const StockUserInfo* stock, const std::uint8_t* extra);
    bool HasSignal() const { return m_bSignal; }
    const StockUserInfo& SignalStock() const { return m_signalStock; }
    const std::array<std::uint8_t, kSignalExtraBytes>& SignalExtra() const { return m_signalExtra; }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    bool m_bSignal = false;
    StockUserInfo m_signalStock;
    std::array<std::uint8_t, kSignalExtraBytes> m_signalExtra = {};
    std::vector<std::string> m_lines;
};
