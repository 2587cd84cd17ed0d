// The Hong Kong broker seat list "经纪信息": in which stocks one seat, or every seat of a broker,
// stands in the buy and sell queues, asked of the Hong Kong quote server (0x0805).
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/base/HandleTable.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CommEventRecord;
struct HKBrokerInfo;

inline constexpr std::uint16_t kBrokerSeatRequestType = 0x0805;
inline constexpr std::uint16_t kBrokerQueuePushType = 0x0A05;
inline constexpr std::size_t kBrokerSeatHeadSize = 20;
inline constexpr std::size_t kBrokerSeatEntrySize = 12;
// The Hong Kong quote server and the request's flags.
inline constexpr int kBrokerSeatServerKind = 5;
inline constexpr int kBrokerSeatRequestFlags = 2;

// One entry of a seat block: the instrument, its side (not 0: buy queue), levels and count.
struct BrokerSeatEntry {
    std::uint8_t code[8] = {};
    std::uint8_t side = 0;
    std::uint8_t levels = 0;
    std::uint8_t count = 0;
};
struct BrokerSeatBlock {
    std::string seat;  // four characters, as sent
    std::vector<BrokerSeatEntry> entries;
};
// The seat blocks of an answer, each checked against the bytes: a block whose count is negative
// or runs past the packet ends the walk, the whole blocks before it are kept.
std::vector<BrokerSeatBlock> ReadBrokerSeatAnswer(const std::uint8_t* data, std::size_t size);
// The request of 20 + 4 n bytes: type, counter at 2, tag at 4, n at 16, the seats from 20.
std::vector<std::uint8_t> BuildBrokerSeatRequest(std::uint8_t counter, std::uint32_t tag,
                                                 const std::vector<std::string>& seats);

class CDlgBrokerList : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10162;
    static constexpr int kSeatEditId = 10036;
    static constexpr int kChineseNameId = 10318;
    static constexpr int kEnglishNameId = 10319;
    static constexpr int kBuyListId = 10158;
    static constexpr int kSellListId = 16134;
    static constexpr int kSellLabelId = 10186;
    static constexpr int kSeatListId = 10317;
    static constexpr int kEnterButtonId = 10070;

    // Creates the window at once (modeless, hidden); it clears *slot and deletes itself once its
    // window is gone.
    CDlgBrokerList(plat::Window* parent, COstBaseDialog** slot);
    ~CDlgBrokerList() override;

    // Empties both queues and shows the broker's names and seats ("All" first).
    void SetBroker(const HKBrokerInfo* broker);
    // Goes to a seat and asks for it; false (with the message when asked to) for an unknown seat.
    bool ShowSeat(const std::string& seat, bool showMessage);
    // A data event: 1 for a 0x0805 answer of this dialog's last request (shown) and for 0x0A05.
    int OnCommData(const CommEventRecord* event);
    void ShowAnswer();
    void AddRow(const BrokerSeatEntry& entry);
    void SendRequest();

    std::uint32_t Tag() const { return m_hTag; }
    std::uint8_t RequestCounter() const { return m_nRequestCounter; }
    const std::string& Seat() const { return m_strSeat; }
    bool AllSeats() const { return m_bAllSeats; }
    const HKBrokerInfo* Broker() const { return m_pBroker; }
    plat::ListView& BuyList() { return m_buyList; }
    plat::ListView& SellList() { return m_sellList; }
    plat::ListBox& SeatList() { return m_seatList; }

protected:
    bool OnInitDialog() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onShowWindow(bool show) override;
    void onDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void OnOK() override {}

private:
    void OnEnterSeat();
    void OnSeatSelected();
    void Layout();
    // Makes the broker current (and shows it) when it is another one.
    void SwitchBroker(const HKBrokerInfo* broker);

    std::uint8_t m_nRequestCounter = 0;
    std::string m_strSeat;
    bool m_bAllSeats = false;
    const HKBrokerInfo* m_pBroker = nullptr;
    std::vector<std::uint8_t> m_answer;
    plat::HandleTable::Handle m_hTag = plat::HandleTable::kNoHandle;
    plat::ListView m_buyList;
    plat::ListView m_sellList;
    plat::ListBox m_seatList;
};

// The single list, or null.
CDlgBrokerList* FindBrokerList();
// The single list, made (parent given, centred) when there is none; null when it can't be made.
CDlgBrokerList* GetBrokerList(plat::Window* parent);
// The info request 0x100F: the list at the seat (four characters), centred and shown; -1 for an
// unknown seat, 1 when shown.
int ShowBrokerSeat(plat::Window* parent, const std::string& seat);
// The commands' opener "CDlgBrokerList": made when needed, then shown.
void RegisterBrokerListOpener();
