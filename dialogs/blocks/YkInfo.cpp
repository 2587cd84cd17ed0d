#include "dialogs/blocks/YkInfo.h"

#include "platform/base/Archive.h"

#include <bit>

namespace {

void WriteYkEntries(plat::Archive& ar, const std::vector<tagPrice>& entries)
{
    ar.writeI32(std::int32_t(entries.size()));
    // The file keeps the quantity before the price.
    for (const tagPrice& e : entries) {
        ar.writeI32(e.quantity);
        ar.writeF32(e.price);
    }
}

// Appends the entries read; a count of 0 or less reads none. Nothing is reserved on the
// count's word: every entry is read from bytes that are there.
void ReadYkEntries(plat::Archive& ar, std::vector<tagPrice>& entries)
{
    std::int32_t count = 0;
    if (!ar.readI32(count)) return;
    for (std::int32_t i = 0; i < count; ++i) {
        tagPrice e;
        if (!ar.readI32(e.quantity) || !ar.readF32(e.price)) return;
        entries.push_back(e);
    }
}

void RecomputeYkSide(const std::vector<tagPrice>& added, const std::vector<tagPrice>& taken, float& price,
                     std::int32_t& quantity)
{
    std::int32_t net = 0;
    double amount = 0;
    for (const tagPrice& e : added) {
        net += e.quantity;
        amount += double(e.price) * e.quantity;
    }
    for (const tagPrice& e : taken) {
        net -= e.quantity;
        amount -= double(e.price) * e.quantity;
    }
    quantity = net;
    price = net > 0 ? float(amount / net) : 0.0f;
}

bool SameYkFloat(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool SameYkEntries(const std::vector<tagPrice>& a, const std::vector<tagPrice>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].quantity != b[i].quantity || !SameYkFloat(a[i].price, b[i].price)) return false;
    return true;
}

}  // namespace

void tagYkInfo::Store(plat::Archive& ar) const
{
    // The code characters stand before the market word.
    ar.writeBytes(m_codeKey.code, CodeInfo::kCodeLength);
    ar.writeU16(m_codeKey.market);
    ar.writeString(m_strCode);
    ar.writeString(m_strName);
    ar.writeF32(m_fBuyPrice);
    ar.writeI32(m_nBuyQuantity);
    ar.writeF32(m_fSellPrice);
    ar.writeI32(m_nSellQuantity);
    ar.writeString(m_strDate);
    ar.writeF32(m_fProfit);
    ar.writeF32(m_fFloating);
    for (const auto* list : {&m_buysAdded, &m_buysTaken, &m_sellsAdded, &m_sellsTaken}) WriteYkEntries(ar, *list);
}

void tagYkInfo::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        Store(ar);
        return;
    }
    ar.readBytes(m_codeKey.code, CodeInfo::kCodeLength);
    ar.readU16(m_codeKey.market);
    ar.readString(m_strCode);
    ar.readString(m_strName);
    ar.readF32(m_fBuyPrice);
    ar.readI32(m_nBuyQuantity);
    ar.readF32(m_fSellPrice);
    ar.readI32(m_nSellQuantity);
    ar.readString(m_strDate);
    ar.readF32(m_fProfit);
    ar.readF32(m_fFloating);
    for (auto* list : {&m_buysAdded, &m_buysTaken, &m_sellsAdded, &m_sellsTaken}) ReadYkEntries(ar, *list);
}

void tagYkInfo::RecomputeBuySide() { RecomputeYkSide(m_buysAdded, m_buysTaken, m_fBuyPrice, m_nBuyQuantity); }

void tagYkInfo::RecomputeSellSide() { RecomputeYkSide(m_sellsAdded, m_sellsTaken, m_fSellPrice, m_nSellQuantity); }

bool tagYkInfo::operator==(const tagYkInfo& o) const
{
    return m_codeKey == o.m_codeKey && m_strCode == o.m_strCode && m_strName == o.m_strName &&
           SameYkEntries(m_buysAdded, o.m_buysAdded) && SameYkEntries(m_buysTaken, o.m_buysTaken) &&
           SameYkEntries(m_sellsAdded, o.m_sellsAdded) && SameYkEntries(m_sellsTaken, o.m_sellsTaken) &&
           SameYkFloat(m_fBuyPrice, o.m_fBuyPrice) && m_nBuyQuantity == o.m_nBuyQuantity &&
           SameYkFloat(m_fSellPrice, o.m_fSellPrice) && m_nSellQuantity == o.m_nSellQuantity &&
           SameYkFloat(m_fProfit, o.m_fProfit) && SameYkFloat(m_fFloating, o.m_fFloating) && m_strDate == o.m_strDate;
}

void WriteYkHistory(plat::Archive& ar, double totalFunds, double remainingFunds, float taxRate,
                    const std::vector<tagYkInfo>& records)
{
    ar.writeF64(totalFunds);
    ar.writeF64(remainingFunds);
    ar.writeF32(taxRate);
    ar.writeI32(std::int32_t(records.size()));
    for (const tagYkInfo& record : records) record.Store(ar);
}

bool ReadYkHistory(plat::Archive& ar, double& totalFunds, double& remainingFunds, float& taxRate,
                   std::vector<tagYkInfo>& records)
{
    records.clear();
    ar.readF64(totalFunds);
    ar.readF64(remainingFunds);
    ar.readF32(taxRate);
    std::int32_t count = 0;
    ar.readI32(count);
    for (std::int32_t i = 0; i < count && ar.ok(); ++i) {
        tagYkInfo record;
        record.Serialize(ar);
        if (ar.ok()) records.push_back(std::move(record));
    }
    if (ar.ok()) return true;
    records.clear();
    return false;
}
