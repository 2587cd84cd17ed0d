#include "dialogs/trading/CodeRelateInfo.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <unordered_map>

namespace coderelate_detail {

// The file is small (one record per tradeable contract); a larger one is not taken.
constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

std::unordered_map<std::string, CodeRelateInfo>& RecordTable()
{
    static std::unordered_map<std::string, CodeRelateInfo> table;
    return table;
}

std::unordered_map<std::string, std::string>& TradeCodeTable()
{
    static std::unordered_map<std::string, std::string> table;
    return table;
}

// The whole file when it holds whole records; empty otherwise (the file is left as it is).
std::string ReadRecords()
{
    const std::string path = CodeRelateInfoPath();
    if (!plat::fileExists(path))
        return {};
    std::string bytes;
    if (!plat::readFile(path, bytes, kMaxFileBytes) || bytes.empty())
        return {};
    if (bytes.size() % CodeRelateInfo::kSize != 0) {
        WriteRunLog("MoniCodeData.dat: length " + std::to_string(bytes.size()) + " is no whole number of records");
        return {};
    }
    return bytes;
}

} // namespace coderelate_detail


// The fields read one after the other lie one after the other.
static_assert(CodeRelateInfo::kSecondAt == CodeRelateInfo::kCodeAt + CodeRelateInfo::kCodeBytes);
static_assert(CodeRelateInfo::kTradeCodeAt == CodeRelateInfo::kSecondAt + CodeRelateInfo::kSecondBytes);
static_assert(CodeRelateInfo::kPriceStepAt == CodeRelateInfo::kMultiplierAt + 4);
static_assert(CodeRelateInfo::kOpenFeeAt == CodeRelateInfo::kOpenFeeRateAt + 8 &&
              CodeRelateInfo::kCloseFeeRateAt == CodeRelateInfo::kOpenFeeAt + 8 &&
              CodeRelateInfo::kCloseFeeAt == CodeRelateInfo::kCloseFeeRateAt + 8);

CodeRelateInfo CodeRelateInfo::FromBytes(const std::uint8_t* p)
{
    CodeRelateInfo r;
    plat::RecordReader in(p, kSize);
    in.gbkText(r.strCode, kCodeBytes);
    in.gbkText(r.strSecond, kSecondBytes);
    in.gbkText(r.strTradeCode, kTradeCodeBytes);
    in.i32(r.nMultiplier);
    in.f64(r.dPriceStep);
    in.seek(kAltDecimalsAt);
    in.i32(r.nAltDecimals);
    in.seek(kLongMarginAt);
    in.f64(r.dLongMargin);
    in.seek(kShortMarginAt);
    in.f64(r.dShortMargin);
    in.seek(kOpenFeeRateAt);
    in.f64(r.dOpenFeeRate);
    in.f64(r.dOpenFee);
    in.f64(r.dCloseFeeRate);
    in.f64(r.dCloseFee);
    in.seek(kDecimalsAt);
    in.i32(r.nDecimals);
    return r;
}

std::string CodeRelateInfoPath() { return GetProgramDir() + "Exchange/JySetting/MoniCodeData.dat"; }

int LoadCodeRelateInfo()
{
    auto& table = coderelate_detail::RecordTable();
    if (!table.empty())
        return int(table.size());
    const std::string bytes = coderelate_detail::ReadRecords();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Later records of one code replace earlier ones.
    for (std::size_t at = 0; at + CodeRelateInfo::kSize <= bytes.size(); at += CodeRelateInfo::kSize) {
        CodeRelateInfo record = CodeRelateInfo::FromBytes(p + at);
        const std::string key = plat::toLowerAscii(record.strCode);
        table[key] = std::move(record);
    }
    return int(table.size());
}

const CodeRelateInfo* FindCodeRelateInfo(const std::string& code)
{
    LoadCodeRelateInfo();
    const auto& table = coderelate_detail::RecordTable();
    const auto it = table.find(plat::toLowerAscii(code));
    return it == table.end() ? nullptr : &it->second;
}

int LoadTradeCodes()
{
    auto& table = coderelate_detail::TradeCodeTable();
    const std::string bytes = coderelate_detail::ReadRecords();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = 0; at + CodeRelateInfo::kSize <= bytes.size(); at += CodeRelateInfo::kSize) {
        std::string stored = plat::readGbkField(p + at + CodeRelateInfo::kTradeCodeAt, CodeRelateInfo::kTradeCodeBytes);
        std::string key(plat::trimWhite(plat::toUpperAscii(stored)));
        table[key] = std::move(stored);
    }
    return 0;
}

std::string GetTradeCode(const CodeInfo& code)
{
    auto& table = coderelate_detail::TradeCodeTable();
    if (table.empty())
        LoadTradeCodes();
    const std::string text = code.codeText();
    const auto it = table.find(text);
    return it == table.end() ? text : it->second;
}

void ResetCodeRelateTablesForTests()
{
    coderelate_detail::RecordTable().clear();
    coderelate_detail::TradeCodeTable().clear();
}
