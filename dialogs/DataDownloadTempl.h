// The quote-server operators' download window: one per server kind and window number, titled
// with both and the server it reaches; it ends its modal run once the server's 0x0101 answer
// has arrived and only hides on cancel.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kDataDownloadTemplId = 30882;
inline constexpr std::uint16_t kDownloadDoneAnswer = 0x0101;

class CDataDownloadTempl : public COstBaseDialog {
public:
    CDataDownloadTempl(plat::Window* parent, std::int32_t number, std::uint16_t serverKind, int pollMs);
    ~CDataDownloadTempl() override;

    // "行情", "期货", "外汇", "港股", "外盘" for the kinds 1, 2, 4, 5, 6; empty for others.
    static std::string ServerKindName(std::uint16_t kind);
    // "%s-%i-%s:%i": the kind's name, the window number, the server's address and port.
    std::string GetTitleText() const;

    std::int32_t GetWindowNumber() const { return m_nNumber; }
    std::uint16_t GetServerKind() const { return m_wServerKind; }
    int GetPollInterval() const { return m_nPollMs; }
    bool HasAnswered() const { return m_bAnswered; }
    int GetPollCount() const { return m_nPolls; }

    // A packet from the server: the 0x0101 answer ends the modal run; true when it did.
    bool OnServerPacket(const std::uint8_t* packet, int length);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void onTimer(std::uint32_t id) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    std::int32_t m_nNumber = 0;
    std::uint16_t m_wServerKind = 0;
    int m_nPollMs = 0;
    bool m_bAnswered = false;
    int m_nPolls = 0;
};
