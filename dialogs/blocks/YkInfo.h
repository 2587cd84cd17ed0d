// The profit/loss calculator's records (one per traded instrument, with its trade entries) and
// the calculation history file (*.ykh) that holds funds, tax rate and all records.
#pragma once

#include "common/instruments/CodeInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Archive;
}

inline constexpr const char* kYkHistoryExtension = "ykh";
inline constexpr const char* kYkHistoryFilter = "计算历史文件 (*.ykh)|*.ykh||";

// One trade as the user typed it.
struct tagPrice {
    float price = 0;          // yuan per unit
    std::int32_t quantity = 0;

    friend bool operator==(const tagPrice&, const tagPrice&) = default;
};

// One instrument's record: its trades, the averages derived from them and its profit or loss.
class tagYkInfo {
public:
    tagYkInfo() = default;
    virtual ~tagYkInfo() = default;
    tagYkInfo(const tagYkInfo&) = default;
    tagYkInfo& operator=(const tagYkInfo&) = default;

    // Writes the record when the archive stores, else appends what it reads to a fresh record.
    // A failed read is the archive's failure.
    virtual void Serialize(plat::Archive& ar);
    void Store(plat::Archive& ar) const;

    // Net quantity and average price of one side from its two lists (sums in list order, the
    // average 0 when the net is not above 0).
    void RecomputeBuySide();
    void RecomputeSellSide();

    CodeInfo m_codeKey;
    std::string m_strCode;  // the record's identity: one record per code text
    std::string m_strName;
    std::vector<tagPrice> m_buysAdded;
    std::vector<tagPrice> m_buysTaken;
    std::vector<tagPrice> m_sellsAdded;
    std::vector<tagPrice> m_sellsTaken;
    float m_fBuyPrice = 0;
    std::int32_t m_nBuyQuantity = 0;
    float m_fSellPrice = 0;
    std::int32_t m_nSellQuantity = 0;
    float m_fProfit = 0;    // realised
    float m_fFloating = 0;  // of the quantity still held
    std::string m_strDate;  // "%d/%d/%d" year/month/day of its first trade

    // Field by field, floats by their bits.
    bool operator==(const tagYkInfo& other) const;
};

// The history file's bytes: funds, tax rate, count, then each record.
void WriteYkHistory(plat::Archive& ar, double totalFunds, double remainingFunds, float taxRate,
                    const std::vector<tagYkInfo>& records);
// Reads funds and rate into the fields (each as far as it was read), then the records. False,
// with no records at all, when the bytes end before what the counts announce.
bool ReadYkHistory(plat::Archive& ar, double& totalFunds, double& remainingFunds, float& taxRate,
                   std::vector<tagYkInfo>& records);
