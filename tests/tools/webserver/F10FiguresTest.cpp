// The F10 text of a share gives the figures the quote server's finance records give it: the
// share capital, the float (which the turnover is counted on) and the per-share figures.
#include "tools/webserver/F10Texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/FinanceFigureText.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/FinanceAnswers.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/QuoteServer.h"

namespace f10figurestest_local {

using Bytes = std::vector<std::uint8_t>;

// The number after a GBK label of the text; NaN when the label is missing.
double After(const std::string& text, const std::string& label)
{
    const std::size_t at = text.find(label);
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(text.c_str() + at + label.size(), nullptr);
}

// GBK: 总股本： 流通股： 每股收益： 每股净资产： 净资产收益率：
const std::string kTotal = "\xD7\xDC\xB9\xC9\xB1\xBE\xA3\xBA";
const std::string kFloat = "\xC1\xF7\xCD\xA8\xB9\xC9\xA3\xBA";
const std::string kEarnings = "\xC3\xBF\xB9\xC9\xCA\xD5\xD2\xE6\xA3\xBA";
const std::string kNetAssets = "\xC3\xBF\xB9\xC9\xBE\xBB\xD7\xCA\xB2\xFA\xA3\xBA";
const std::string kReturn = "\xBE\xBB\xD7\xCA\xB2\xFA\xCA\xD5\xD2\xE6\xC2\xCA\xA3\xBA";

// Every share with finance records (the Hong Kong ones too), at the quote server's seed of the
// roads and at the default one of both: the F10 text's 总股本, 流通股 (ten thousands), 每股收益,
// 每股净资产 and 净资产收益率 are the latest finance record's, and a mean seeded day's volume turns
// 1 to 3 % of that float.
TEST(F10Figures, TheF10TextGivesTheFiguresOfTheLatestFinanceRecord)
{
    // Both read the newest report of one clock's date.
    ASSERT_TRUE(standin::SetClock("2027-05-06 02:00"));
    const std::vector<Bytes> shares = quoteserver::FinanceShareCodes();
    ASSERT_FALSE(shares.empty());
    for (const std::uint32_t seed : {1u, 7u}) {
        const Bytes records = quoteserver::LatestFinanceAnswer(shares, seed);
        ASSERT_EQ(records.size(), 20 + 168 * shares.size());
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const std::string code = quoteserver::UnpaddedCode(std::string(shares[i].begin() + 2, shares[i].begin() + 8));
            SCOPED_TRACE(code + " seed " + std::to_string(seed));
            const auto value = [&](int number) {
                float v = 0;
                std::memcpy(&v, records.data() + 20 + 168 * i + 8 + 4 * std::size_t(number), 4);
                return double(v);
            };
            const std::string text = webserver::SeededF10Text("/ZS/" + code + ".txt", seed);
            ASSERT_FALSE(text.empty());
            EXPECT_NEAR(After(text, kTotal), value(3), 0.5);
            EXPECT_NEAR(After(text, kFloat), value(9), 0.5);
            // Cut to two places, as the panel writes them (below).
            EXPECT_NEAR(After(text, kEarnings), value(35), 0.01);
            EXPECT_NEAR(After(text, kNetAssets), value(36), 0.01);
            EXPECT_NEAR(After(text, kReturn), value(39), 0.01);
            // A day's shares: as many lots of the market's own size.
            const std::uint16_t market = std::uint16_t(shares[i][0] | (shares[i][1] << 8));
            const double dayShares = double(quoteserver::kSeededDayVolume) / 100.0 * quoteserver::SharesPerLot(market);
            const double turnover = dayShares / (After(text, kFloat) * 10000.0);
            EXPECT_GE(turnover, 0.01);
            EXPECT_LE(turnover, 0.031);
        }
    }
    // The web service's default seed is the quote server's.
    EXPECT_EQ(webserver::SeededF10Text("/ZS/600000.txt"), webserver::SeededF10Text("/ZS/600000.txt", 1));
    EXPECT_NE(webserver::SeededF10Text("/ZS/600000.txt", 1), webserver::SeededF10Text("/ZS/600000.txt", 7));
    standin::Clock() = {};
}

// GBK: 证券简称： 所属市场： 所属行业： 上海证券交易所 深圳证券交易所 香港联合交易所 银行 地产 钢铁 演示
const std::string kName = "\xD6\xA4\xC8\xAF\xBC\xF2\xB3\xC6\xA3\xBA";
const std::string kMarket = "\xCB\xF9\xCA\xF4\xCA\xD0\xB3\xA1\xA3\xBA";
const std::string kIndustry = "\xCB\xF9\xCA\xF4\xD0\xD0\xD2\xB5\xA3\xBA";
const std::string kShanghai = "\xC9\xCF\xBA\xA3\xD6\xA4\xC8\xAF\xBD\xBB\xD2\xD7\xCB\xF9";
const std::string kShenzhen = "\xC9\xEE\xDB\xDA\xD6\xA4\xC8\xAF\xBD\xBB\xD2\xD7\xCB\xF9";
const std::string kHongKong = "\xCF\xE3\xB8\xDB\xC1\xAA\xBA\xCF\xBD\xBB\xD2\xD7\xCB\xF9";
const std::string kBank = "\xD2\xF8\xD0\xD0";
const std::string kProperty = "\xB5\xD8\xB2\xFA";
const std::string kSteel = "\xB8\xD6\xCC\xFA";
const std::string kDemo = "\xD1\xDD\xCA\xBE";

// The line after a GBK label, up to its line end; empty when the label is missing.
std::string LineAfter(const std::string& text, const std::string& label)
{
    const std::size_t at = text.find(label);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + label.size();
    return text.substr(from, text.find("\r\n", from) - from);
}

// The per-share figures and the return read as the right-hand panel's 财 tab writes them, cut
// to two places and not rounded (the file said 每股净资产 13.27元 where the panel said 13.26元).
TEST(F10Figures, ThePerShareFiguresAreCutToTwoPlacesAsThePanelWritesThem)
{
    ASSERT_TRUE(standin::SetClock("2027-01-04 11:00"));
    const std::vector<Bytes> shares = quoteserver::FinanceShareCodes();
    const Bytes records = quoteserver::LatestFinanceAnswer(shares, 1);
    ASSERT_EQ(records.size(), 20 + 168 * shares.size());
    const struct {
        const std::string* label;
        int number;
        const char* unit;
    } figures[] = {{&kEarnings, 35, "\xD4\xAA"}, {&kNetAssets, 36, "\xD4\xAA"}, {&kReturn, 39, "%"}};
    int roundedUp = 0;  // figures whose rounding would have shown another last place
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const std::string code = quoteserver::UnpaddedCode(std::string(shares[i].begin() + 2, shares[i].begin() + 8));
        const std::string text = webserver::SeededF10Text("/ZS/" + code + ".txt", 1);
        for (const auto& f : figures) {
            float v = 0;
            std::memcpy(&v, records.data() + 20 + 168 * i + 8 + 4 * std::size_t(f.number), 4);
            char rounded[32];
            std::snprintf(rounded, sizeof rounded, "%.2f", double(v));
            const std::string cut = CutFinanceDecimals(v, 2);
            EXPECT_EQ(LineAfter(text, *f.label), cut + f.unit) << code << " " << f.number;
            if (cut != rounded) ++roundedUp;
        }
    }
    EXPECT_GT(roundedUp, 0);
    standin::Clock() = {};
}

// A company file reads like one: the share's name and exchange as the market tables list it, the
// industry block that holds it (any other industry when none does), and no demo wording.
TEST(F10Figures, TheCompanyFileNamesTheSharesExchangeAndIndustry)
{
    ASSERT_TRUE(standin::SetClock("2027-05-06 02:00"));
    const struct {
        const char* code;
        const std::string* exchange;
        const std::string* industry;  // null: none of the industry blocks'
    } cases[] = {{"600000", &kShanghai, &kBank},    {"000002", &kShenzhen, &kBank},
                 {"600003", &kShanghai, &kProperty}, {"000005", &kShenzhen, &kProperty},
                 {"600008", &kShanghai, &kSteel},    {"600015", &kShanghai, nullptr},
                 {"000007", &kShenzhen, nullptr},   {"00001", &kHongKong, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string text = webserver::SeededF10Text(std::string("/ZS/") + c.code + ".txt", 1);
        const Bytes image = webserver::FinanceShareImage(c.code);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(LineAfter(text, kName), quoteserver::ListedName(image.data()));
        EXPECT_EQ(LineAfter(text, kMarket), *c.exchange);
        const std::string industry = LineAfter(text, kIndustry);
        if (c.industry) {
            EXPECT_EQ(industry, *c.industry);
        } else {
            EXPECT_FALSE(industry.empty());
            for (const std::string* block : {&kBank, &kProperty, &kSteel})
                EXPECT_NE(industry, *block);
        }
        EXPECT_EQ(text.find(kDemo), std::string::npos);
    }
    for (const char* path : {"/XX/sh.txt", "/XX/sz.txt", "/XX/qs1.txt", "/XX/qs2.txt", "/XX/cj.txt", "/XX/jj.txt"}) {
        const std::string text = webserver::SeededTextPage(path, 1);
        EXPECT_FALSE(text.empty()) << path;
        EXPECT_EQ(text.find(kDemo), std::string::npos) << path;
    }
    standin::Clock() = {};
}

// An instrument that is no company (an index, a currency pair) gets its code, name and exchange
// and none of a company's industry, finance or share lines; a code nobody lists gets no text. A
// code that is an index's and a share's (000001) is the share's: the address holds no market.
TEST(F10Figures, AnInstrumentThatIsNoCompanyGetsNoCompanyFigures)
{
    ASSERT_TRUE(standin::SetClock("2027-05-06 02:00"));
    // GBK: 名称：
    const std::string kInstrumentName = "\xC3\xFB\xB3\xC6\xA3\xBA";
    const struct {
        const char* path;
        const char* code;          // its 8-byte image: market word, code
        std::uint16_t market;
        const std::string* exchange;  // null: none named
    } cases[] = {{"/ZS/1A0001.txt", "1A0001", 0x1100, &kShanghai},
                 {"/ZS/399001.txt", "399001", 0x1200, &kShenzhen},
                 {"/WH/ZP/EURUSD.txt", "EURUSD", 0x8100, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string text = webserver::SeededF10Text(c.path, 1);
        ASSERT_FALSE(text.empty());
        Bytes image(8, 0);
        std::memcpy(image.data() + 2, c.code, std::strlen(c.code));
        std::string name;
        for (std::uint16_t word = c.market; name.empty() && word < c.market + 0x100; ++word) {
            image[0] = std::uint8_t(word & 0xFF);
            image[1] = std::uint8_t(word >> 8);
            name = quoteserver::ListedName(image.data());
        }
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(LineAfter(text, kInstrumentName), name);
        EXPECT_EQ(LineAfter(text, kMarket), c.exchange ? *c.exchange : std::string());
        for (const std::string* company : {&kIndustry, &kEarnings, &kNetAssets, &kReturn, &kTotal, &kFloat})
            EXPECT_EQ(text.find(*company), std::string::npos);
    }
    EXPECT_EQ(webserver::SeededF10Text("/ZS/ZZ9999.txt", 1), "");
    EXPECT_EQ(LineAfter(webserver::SeededF10Text("/ZS/000001.txt", 1), kMarket), kShenzhen);
    standin::Clock() = {};
}

}  // namespace f10figurestest_local
