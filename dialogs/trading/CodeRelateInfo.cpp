#include "dialogs/trading/CodeRelateInfo.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <cstring>
#include <unordered_map>

namespace coderelate_detail {

// The file is small (one record per tradeable contract); a larger one is not taken.
constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

std::int32_t ReadI32(const std::uint8_t* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | p[i];
    return std::int32_t(v);
}

double ReadF64(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    double d = 0;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

std::string ReadText(const std::uint8_t* p, std::size_t bytes)
{
    const char* s = reinterpret_cast<const char*>(p);
    return plat::fromGbk(std::string_view(s, ::strnlen(s, bytes)));
}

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


CodeRelateInfo CodeRelateInfo::FromBytes(const std::uint8_t* p)
{
    CodeRelateInfo r;
    r.strCode = coderelate_detail::ReadText(p + kCodeAt, kCodeBytes);
    r.strSecond = coderelate_detail::ReadText(p + kSecondAt, kSecondBytes);
    r.strTradeCode = coderelate_detail::ReadText(p + kTradeCodeAt, kTradeCodeBytes);
    r.nMultiplier = coderelate_detail::ReadI32(p + kMultiplierAt);
    r.dPriceStep = coderelate_detail::ReadF64(p + kPriceStepAt);
    r.nAltDecimals = coderelate_detail::ReadI32(p + kAltDecimalsAt);
    r.dLongMargin = coderelate_detail::ReadF64(p + kLongMarginAt);
    r.dShortMargin = coderelate_detail::ReadF64(p + kShortMarginAt);
    r.dOpenFeeRate = coderelate_detail::ReadF64(p + kOpenFeeRateAt);
    r.dOpenFee = coderelate_detail::ReadF64(p + kOpenFeeAt);
    r.dCloseFeeRate = coderelate_detail::ReadF64(p + kCloseFeeRateAt);
    r.dCloseFee = coderelate_detail::ReadF64(p + kCloseFeeAt);
    r.nDecimals = coderelate_detail::ReadI32(p + kDecimalsAt);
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
        std::string stored = coderelate_detail::ReadText(p + at + CodeRelateInfo::kTradeCodeAt, CodeRelateInfo::kTradeCodeBytes);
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
