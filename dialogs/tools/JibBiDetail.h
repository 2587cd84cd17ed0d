// The coin spending detail "金币消费明细": what the logged-in account spent its gold coins on,
// one row per item the quote server pushes (0x010C of record kind 3). It sends nothing itself.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/lists/GfxListCtrl.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The pushed record's layout: a 152-byte head, then whole 304-byte items.
inline constexpr std::uint16_t kCoinSpendPacketType = 0x010C;
inline constexpr std::int32_t kCoinSpendRecordKind = 3;
inline constexpr std::size_t kCoinSpendHeadSize = 152;
inline constexpr std::size_t kCoinSpendItemSize = 304;

// One spending item, its texts read within their widths (64, 128, 32 and 64 bytes).
struct CoinSpendItem {
    std::int32_t coins = 0;
    std::int32_t validDays = 0;
    std::string name;
    std::string description;
    std::int32_t date = 0;  // shown as the stored number
    std::int32_t time = 0;
    std::string ip;
    std::string mac;
};

// The pushed record: its kind (int32 at 4), the account name (132 bytes at 16), the count it
// announces (int32 at 148) and the items that are whole inside the received bytes.
struct CoinSpendInfo {
    std::uint16_t type = 0;
    std::int32_t kind = 0;
    std::string account;
    std::int32_t count = 0;
    std::vector<CoinSpendItem> items;
};

// False for a packet shorter than its head or of another type. A count past the bytes, or
// negative, keeps only the whole items that are there.
bool ReadCoinSpendInfo(const std::uint8_t* data, std::size_t size, CoinSpendInfo& info);
// The 304-byte image of an item (for the stand-in's checks and tests).
std::vector<std::uint8_t> WriteCoinSpendItem(const CoinSpendItem& item);

class CJibBiDetail : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10335;
    static constexpr int kListId = 10158;
    static constexpr int kRowHeight = 23;

    // Creates the window at once and shows it; it clears *slot and deletes itself once closed.
    CJibBiDetail(plat::Window* parent, COstBaseDialog** slot);
    ~CJibBiDetail() override;

    // Titles the window 账号 "<account>" 金币消费明细.
    void SetAccount(const CoinSpendInfo& info);
    // Row -1 appends a row (item data 0) at the end; columns 1 to 8 get the item's fields.
    void AddItem(const CoinSpendItem& item, int row);

    CGfxListCtrl& List() { return m_list; }

protected:
    bool OnInitDialog() override;

private:
    CGfxListCtrl m_list;
};

// The single window, or null.
CJibBiDetail* FindCoinSpendDetail();
// The single window, made (parent = the main frame) and shown when there is none.
CJibBiDetail* GetCoinSpendDetail(plat::Window* mainFrame);
// What the main frame does with a pushed 0x010C: for a record of kind 3 the window is got or
// made, titled with the account and given every item in order. False for anything else.
bool ShowCoinSpendRecord(plat::Window* mainFrame, const std::uint8_t* data, std::size_t size);
