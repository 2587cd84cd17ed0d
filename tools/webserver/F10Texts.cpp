#include "tools/webserver/F10Texts.h"

#include <cctype>
#include <cstdio>

#include "common/FinanceFigureText.h"
#include "tools/common/SeededCompany.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/BlockAnswers.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/QuoteServer.h"

namespace webserver {

namespace {

// The first path elements of the demo's F10.cfg: indices and shares, futures, FX, overseas.
constexpr const char* kF10Folders[] = {"/ZS/", "/QH/", "/WH/", "/WP/"};

bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > 24)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

// The image among the 8-byte images whose code reads as the text; empty when none does.
std::vector<std::uint8_t> ImageAmong(const std::vector<std::vector<std::uint8_t>>& images, const std::string& code)
{
    for (const std::vector<std::uint8_t>& image : images) {
        if (quoteserver::UnpaddedCode(std::string(reinterpret_cast<const char*>(image.data() + 2), 6)) == code)
            return image;
    }
    return {};
}

std::uint16_t MarketOf(const std::vector<std::uint8_t>& image)
{
    return image.size() < 2 ? 0 : std::uint16_t(image[0] | (image[1] << 8));
}

// The price of the share a code names: a code that is an index's too (000001) is the share's.
double SharePrice(const std::vector<std::uint8_t>& image, const std::string& code, std::uint32_t seed)
{
    return quoteserver::TablePriceOf(MarketOf(image), code, seed);
}

// GBK: an industry and its main business. The first three are the stand-in's industry blocks
// (银行, 地产, 钢铁); a share in none of them gets one of the others by its code.
struct Industry {
    const char* name;
    const char* business;
};
constexpr Industry kIndustries[] = {
    {"\xD2\xF8\xD0\xD0", "\xB9\xAB\xCB\xBE\xD3\xEB\xB8\xF6\xC8\xCB\xD2\xF8\xD0\xD0\xD2\xB5\xCE\xF1\xBC\xB0\xD7\xCA\xBD\xF0\xD2\xB5\xCE\xF1\xA1\xA3"},
    {"\xB5\xD8\xB2\xFA", "\xB7\xBF\xB5\xD8\xB2\xFA\xBF\xAA\xB7\xA2\xD3\xEB\xCE\xEF\xD2\xB5\xBE\xAD\xD3\xAA\xA1\xA3"},
    {"\xB8\xD6\xCC\xFA", "\xB8\xD6\xB2\xC4\xB5\xC4\xD2\xB1\xC1\xB6\xA1\xA2\xD4\xFE\xD6\xC6\xD3\xEB\xCF\xFA\xCA\xDB\xA1\xA3"},
    {"\xC8\xAF\xC9\xCC", "\xD6\xA4\xC8\xAF\xBE\xAD\xBC\xCD\xA1\xA2\xCD\xB6\xD7\xCA\xD2\xF8\xD0\xD0\xD3\xEB\xD7\xCA\xB2\xFA\xB9\xDC\xC0\xED\xA1\xA3"},
    {"\xB0\xEB\xB5\xBC\xCC\xE5", "\xBC\xAF\xB3\xC9\xB5\xE7\xC2\xB7\xB5\xC4\xC9\xE8\xBC\xC6\xA1\xA2\xD6\xC6\xD4\xEC\xD3\xEB\xB7\xE2\xD7\xB0\xB2\xE2\xCA\xD4\xA1\xA3"},
    {"\xD2\xBD\xD2\xA9", "\xBB\xAF\xD1\xA7\xD2\xA9\xD3\xEB\xD6\xD0\xB3\xC9\xD2\xA9\xB5\xC4\xD1\xD0\xB7\xA2\xA1\xA2\xC9\xFA\xB2\xFA\xD3\xEB\xCF\xFA\xCA\xDB\xA1\xA3"},
    {"\xB0\xD7\xBE\xC6", "\xB0\xD7\xBE\xC6\xB5\xC4\xC9\xFA\xB2\xFA\xD3\xEB\xCF\xFA\xCA\xDB\xA1\xA3"},
    {"\xD3\xD0\xC9\xAB\xBD\xF0\xCA\xF4", "\xCD\xAD\xA1\xA2\xC2\xC1\xA1\xA2\xD0\xBF\xB5\xC8\xD3\xD0\xC9\xAB\xBD\xF0\xCA\xF4\xB5\xC4\xB2\xC9\xD1\xA1\xA1\xA2\xD2\xB1\xC1\xB6\xD3\xEB\xBC\xD3\xB9\xA4\xA1\xA3"},
    {"\xB9\xE2\xB7\xFC", "\xB9\xE2\xB7\xFC\xB9\xE8\xC6\xAC\xA1\xA2\xB5\xE7\xB3\xD8\xC6\xAC\xD3\xEB\xD7\xE9\xBC\xFE\xB5\xC4\xD1\xD0\xB7\xA2\xA1\xA2\xC9\xFA\xB2\xFA\xD3\xEB\xCF\xFA\xCA\xDB\xA1\xA3"},
    {"\xD0\xC2\xC4\xDC\xD4\xB4\xC6\xFB\xB3\xB5", "\xD0\xC2\xC4\xDC\xD4\xB4\xC6\xFB\xB3\xB5\xBC\xB0\xB6\xAF\xC1\xA6\xB5\xE7\xB3\xD8\xB5\xC4\xD1\xD0\xB7\xA2\xA1\xA2\xC9\xFA\xB2\xFA\xD3\xEB\xCF\xFA\xCA\xDB\xA1\xA3"},
};
constexpr std::size_t kBlockIndustries = 3;
constexpr std::size_t kIndustryCount = sizeof kIndustries / sizeof kIndustries[0];
// GBK: 行业板块, the group of the industry blocks; 板块, the suffix of their names.
constexpr const char* kIndustryGroup = "\xD0\xD0\xD2\xB5\xB0\xE5\xBF\xE9";
constexpr const char* kBlockSuffix = "\xB0\xE5\xBF\xE9";

// The industry of a share: the industry block that lists it, else one of the rest by its code.
const Industry& IndustryOf(const std::string& code, std::uint32_t seed)
{
    for (const quoteserver::SystemBlock& block : quoteserver::SystemBlocks()) {
        if (std::string(block.groupGbk) != kIndustryGroup)
            continue;
        for (const auto& member : block.members) {
            if (code != member.second)
                continue;
            std::string name = block.nameGbk;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, kBlockSuffix) == 0)
                name.resize(name.size() - 4);
            for (std::size_t i = 0; i < kBlockIndustries; ++i)
                if (name == kIndustries[i].name)
                    return kIndustries[i];
        }
    }
    return kIndustries[kBlockIndustries + standin::CompanySeed(code, seed) % (kIndustryCount - kBlockIndustries)];
}

// GBK: the exchange a share's market word names, 上海证券交易所, 深圳证券交易所 or 香港联合交易所;
// empty for none.
std::string ExchangeOf(const std::vector<std::uint8_t>& image)
{
    const std::uint16_t market = MarketOf(image);
    if ((market & 0xF000) == 0x2000)
        return "\xCF\xE3\xB8\xDB\xC1\xAA\xBA\xCF\xBD\xBB\xD2\xD7\xCB\xF9";
    if ((market & 0xF000) != 0x1000)
        return {};
    switch (market & 0x0F00) {
    case 0x0100: return "\xC9\xCF\xBA\xA3\xD6\xA4\xC8\xAF\xBD\xBB\xD2\xD7\xCB\xF9";
    case 0x0200: return "\xC9\xEE\xDB\xDA\xD6\xA4\xC8\xAF\xBD\xBB\xD2\xD7\xCB\xF9";
    default: return {};
    }
}

// The image of any instrument the market tables list under the code (an index, a currency pair,
// a future); empty when none does.
std::vector<std::uint8_t> ListedInstrumentImage(const std::string& code)
{
    for (int group = 1; group < 0x100; ++group)
        if (std::vector<std::uint8_t> image = ImageAmong(quoteserver::ListedExchangeCodes(std::uint16_t(group << 8)), code);
            !image.empty())
            return image;
    return {};
}

// GBK: the overview of an instrument that is no company (an index, a pair, a future): its code,
// name and exchange, with none of a company's industry, finance or share figures.
// 【品种概况】 代码： 名称： 所属市场：
std::string InstrumentText(const std::vector<std::uint8_t>& image, const std::string& code)
{
    std::string text = "\xA1\xBE\xC6\xB7\xD6\xD6\xB8\xC5\xBF\xF6\xA1\xBF\r\n";
    text += "\xB4\xFA\xC2\xEB\xA3\xBA" + code + "\r\n";
    if (const std::string name = quoteserver::ListedName(image.data()); !name.empty())
        text += "\xC3\xFB\xB3\xC6\xA3\xBA" + name + "\r\n";
    if (const std::string exchange = ExchangeOf(image); !exchange.empty())
        text += "\xCB\xF9\xCA\xF4\xCA\xD0\xB3\xA1\xA3\xBA" + exchange + "\r\n";
    return text;
}

}  // namespace

std::vector<std::uint8_t> ListedShareImage(const std::string& code)
{
    return ImageAmong(quoteserver::ListedShareCodes(), code);
}

std::vector<std::uint8_t> FinanceShareImage(const std::string& code)
{
    return ImageAmong(quoteserver::FinanceShareCodes(), code);
}

std::string SeededF10Text(const std::string& path, std::uint32_t seed)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || path.size() < 5 || path.compare(path.size() - 4, 4, ".txt") != 0)
        return {};
    bool known = false;
    for (const char* folder : kF10Folders)
        known = known || path.rfind(folder, 0) == 0;
    const std::string file = path.substr(slash + 1);
    if (!known || !IsPlainName(file))
        return {};
    const std::string code = file.substr(0, file.size() - 4);
    // The company's newest report, as the quote server's finance records give it.
    const std::vector<std::uint8_t> image = FinanceShareImage(code);
    if (image.empty()) {
        // No company reports under the code: what the market lists there, else nothing.
        const std::vector<std::uint8_t> listed = ListedInstrumentImage(code);
        return listed.empty() ? std::string() : InstrumentText(listed, code);
    }
    const auto figures =
        standin::CompanyFigures(MarketOf(image), code, seed, standin::CompanyReportDates(standin::MarketDate()).back(),
                                SharePrice(image, code, seed));
    const auto number = [](const char* format, double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, value);
        return std::string(buffer);
    };
    const auto figure = [&figures](int k) { return double(figures[std::size_t(k)]); };
    const std::string name = quoteserver::ListedName(image.data());
    const std::string exchange = ExchangeOf(image);
    const Industry& industry = IndustryOf(code, seed);
    // GBK: 【公司概况】 证券代码： 证券简称： 所属市场： 所属行业： 主营业务：
    // 【财务摘要】 每股收益：…元 每股净资产：…元 净资产收益率：…% 【股本结构】
    // 总股本：…万股 流通股：…万股
    std::string text = "\xA1\xBE\xB9\xAB\xCB\xBE\xB8\xC5\xBF\xF6\xA1\xBF\r\n";
    text += "\xD6\xA4\xC8\xAF\xB4\xFA\xC2\xEB\xA3\xBA" + code + "\r\n";
    if (!name.empty())
        text += "\xD6\xA4\xC8\xAF\xBC\xF2\xB3\xC6\xA3\xBA" + name + "\r\n";
    if (!exchange.empty())
        text += "\xCB\xF9\xCA\xF4\xCA\xD0\xB3\xA1\xA3\xBA" + exchange + "\r\n";
    text += std::string("\xCB\xF9\xCA\xF4\xD0\xD0\xD2\xB5\xA3\xBA") + industry.name + "\r\n";
    text += std::string("\xD6\xF7\xD3\xAA\xD2\xB5\xCE\xF1\xA3\xBA") + industry.business + "\r\n\r\n";
    text += "\xA1\xBE\xB2\xC6\xCE\xF1\xD5\xAA\xD2\xAA\xA1\xBF\r\n";
    text += "\xC3\xBF\xB9\xC9\xCA\xD5\xD2\xE6\xA3\xBA" + CutFinanceDecimals(figure(standin::kEarningsPerShare), 2) + "\xD4\xAA\r\n";
    text += "\xC3\xBF\xB9\xC9\xBE\xBB\xD7\xCA\xB2\xFA\xA3\xBA" + CutFinanceDecimals(figure(standin::kNetAssetsPerShare), 2) +
            "\xD4\xAA\r\n";
    text += "\xBE\xBB\xD7\xCA\xB2\xFA\xCA\xD5\xD2\xE6\xC2\xCA\xA3\xBA" + CutFinanceDecimals(figure(standin::kReturnOnEquity), 2) +
            "%\r\n\r\n";
    text += "\xA1\xBE\xB9\xC9\xB1\xBE\xBD\xE1\xB9\xB9\xA1\xBF\r\n";
    text += "\xD7\xDC\xB9\xC9\xB1\xBE\xA3\xBA" + number("%.0f", figure(standin::kTotalShares)) + "\xCD\xF2\xB9\xC9\r\n";
    text += "\xC1\xF7\xCD\xA8\xB9\xC9\xA3\xBA" + number("%.0f", figure(standin::kCirculatingShares)) + "\xCD\xF2\xB9\xC9\r\n";
    return text;
}

std::string SeededBulletinText(const std::string& path)
{
    // GBK: the six fixed information items of the demo's InfoTree.ini, a title and one line each.
    static const struct {
        const char* path;
        const char* title;
        const char* line;
    } kBulletins[] = {
        {"/XX/sh.txt", "\xA1\xBE\xC9\xCF\xD6\xA4\xD0\xC5\xCF\xA2\xA1\xBF",
         "\xC9\xCF\xBA\xA3\xD6\xA4\xC8\xAF\xBD\xBB\xD2\xD7\xCB\xF9\xA3\xBA\xBD\xF1\xC8\xD5\xBB\xA6\xCA\xD0\xB9\xAB"
         "\xB8\xE6\xB6\xFE\xCA\xAE\xCC\xF5\xA3\xAC\xCF\xEA\xBC\xFB\xB8\xF7\xB9\xAB\xCB\xBE\xB9\xAB\xB8\xE6\xA1\xA3"},
        {"/XX/sz.txt", "\xA1\xBE\xC9\xEE\xD6\xA4\xD0\xC5\xCF\xA2\xA1\xBF",
         "\xC9\xEE\xDB\xDA\xD6\xA4\xC8\xAF\xBD\xBB\xD2\xD7\xCB\xF9\xA3\xBA\xBD\xF1\xC8\xD5\xC9\xEE\xCA\xD0\xB9\xAB"
         "\xB8\xE6\xCA\xAE\xCE\xE5\xCC\xF5\xA3\xAC\xCF\xEA\xBC\xFB\xB8\xF7\xB9\xAB\xCB\xBE\xB9\xAB\xB8\xE6\xA1\xA3"},
        {"/XX/qs1.txt", "\xA1\xBE\xC8\xAF\xC9\xCC\xD0\xC5\xCF\xA2" "1" "\xA1\xBF",
         "\xC8\xAF\xC9\xCC\xB3\xBF\xBB\xE1\xBC\xCD\xD2\xAA\xA3\xBA\xCA\xD0\xB3\xA1\xD5\xF0\xB5\xB4\xD5\xFB\xC0\xED"
         "\xA3\xAC\xB9\xD8\xD7\xA2\xD2\xB5\xBC\xA8\xCE\xC8\xB6\xA8\xB5\xC4\xC0\xB6\xB3\xEF\xB9\xC9\xA1\xA3"},
        {"/XX/qs2.txt", "\xA1\xBE\xC8\xAF\xC9\xCC\xD0\xC5\xCF\xA2" "2" "\xA1\xBF",
         "\xC8\xAF\xC9\xCC\xB2\xDF\xC2\xD4\xD6\xDC\xB1\xA8\xA3\xBA\xB3\xC9\xBD\xBB\xCE\xC2\xBA\xCD\xB7\xC5\xB4\xF3"
         "\xA3\xAC\xB0\xE5\xBF\xE9\xC2\xD6\xB6\xAF\xBC\xD3\xBF\xEC\xA1\xA3"},
        {"/XX/cj.txt", "\xA1\xBE\xB2\xC6\xBE\xAD\xD0\xC5\xCF\xA2\xA1\xBF",
         "\xB2\xC6\xBE\xAD\xD2\xAA\xCE\xC5\xA3\xBA\xD1\xEB\xD0\xD0\xB9\xAB\xBF\xAA\xCA\xD0\xB3\xA1\xB2\xD9\xD7\xF7"
         "\xC6\xBD\xCE\xC8\xA3\xAC\xD7\xCA\xBD\xF0\xC3\xE6\xB1\xA3\xB3\xD6\xBA\xCF\xC0\xED\xB3\xE4\xD4\xA3\xA1\xA3"},
        {"/XX/jj.txt", "\xA1\xBE\xBD\xF4\xBC\xB1\xB9\xAB\xB8\xE6\xA1\xBF",
         "\xBD\xF4\xBC\xB1\xB9\xAB\xB8\xE6\xA3\xBA\xBD\xF1\xC8\xD5\xCE\xDE\xBD\xF4\xBC\xB1\xB9\xAB\xB8\xE6\xA1\xA3"},
    };
    for (const auto& b : kBulletins)
        if (path == b.path)
            return std::string(b.title) + "\r\n" + b.line + "\r\n";
    return {};
}

std::string SeededTextPage(const std::string& path, std::uint32_t seed)
{
    std::string text = SeededF10Text(path, seed);
    return text.empty() ? SeededBulletinText(path) : text;
}

}  // namespace webserver
