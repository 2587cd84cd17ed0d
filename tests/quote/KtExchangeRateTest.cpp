// The exchange-rate table: its currency list, symbols and icons, and the rate quotes.
#include "quote/KtExchangeRate.h"

#include "tests/frame/GridChildFrameFixture.h"

#include "common/blocks/BlockFiles.h"
#include "common/FolderBuilder.h"
#include "controls/SkinBitmaps.h"
#include "view/FloatWatchCodes.h"
#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "view/ViewCutPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace exchange_rate_test {

using gridtabletest::ChildFrameFixture;
using namespace std::string_literals;

// The active page: the ratios it was given.
class RatePage : public CViewCutPage {
public:
    ~RatePage() override { destroy(); }
    int ApplyExchangeRate(double factor) override
    {
        ratios.push_back(factor);
        return 1;
    }
    std::vector<double> ratios;
};

// UTF-8 text as UTF-16LE with its byte-order mark (ASCII and the BMP only).
std::string Utf16File(const std::u16string& text)
{
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

class ExchangeRate : public ChildFrameFixture {
protected:
    // The rate market of the type's unit, its dollar at `one` (the euro at 0.9, the Hong Kong
    // dollar at 7.8 of it).
    static bool LoadRateMarket(std::int32_t unit, std::int32_t one)
    {
        instrtest::WireType type{"汇率", 0x8101, 3, 0};
        type.unit = unit;
        return instrtest::Load(instrtest::WireMarket("外汇", 0x8100, 20051215, 1, {type},
                                                     {{"美元", 0x8101, "USD", one, 0},
                                                      {"欧元", 0x8101, "EUR", one / 10 * 9, 0},
                                                      {"港币", 0x8101, "HKD", one / 10 * 78, 0}})) != nullptr;
    }
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        ReleaseExchangeRate();
        // The rate instruments: a market of divisor 10000.
        ASSERT_TRUE(LoadRateMarket(10000, 10000));
        folder = GetUserDataPath(kFolderSetting) + "UserSeting/";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(plat::writeFileAtomic(folder + "WHHL.ini",
                                          "[美元]\r\nk1=USD,美元,0\r\nk2=EUR,欧元,0\r\nk3=HKD,港币\r\n"
                                          "k4=JPY,日元,0,1\r\nk5=HKD,港币,1\r\n[Pos]\r\nCurPos=1\r\n"));
        ASSERT_TRUE(plat::writeFileAtomic(folder + "Symbol.ini", Utf16File(u"[Symbol]\r\nEUR=€\r\nUSD=$\r\n")));
        ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath(kForexRateBlock),
                                          BlockImageOf({CodeInfo(0x8101, "USD"), CodeInfo(0x8101, "EUR"),
                                                        CodeInfo(0x8101, "HKD")})));
        ASSERT_TRUE(page.createView(*child, plat::Rect{0, 0, 400, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
        child->SetFocusView(&page);
    }
    void TearDown() override
    {
        ReleaseExchangeRate();
        page.destroy();
        ChildFrameFixture::TearDown();
    }
    // A 36-byte pushed quote record.
    static std::vector<std::uint8_t> Quote(const char* code, std::int32_t price)
    {
        std::vector<std::uint8_t> r(36, 0);
        CodeInfo(0x8101, code).toBytes(r.data());
        for (int i = 0; i < 4; ++i) r[std::size_t(8 + i)] = std::uint8_t(std::uint32_t(price) >> (8 * i));
        return r;
    }
    double Rate(const CKtExchangeRate& rates, const char* code)
    {
        for (const auto& item : rates.rateItems)
            if (item.code.codeText() == code) return item.current;
        return -1;
    }
    std::string folder;
    RatePage page;
};

TEST_F(ExchangeRate, TheListTakesValuesOfThreePartsAndThePositionAndSymbols)
{
    CKtExchangeRate* rates = EnsureExchangeRate();
    ASSERT_EQ(rates->currencyList.size(), 3u);
    EXPECT_EQ(rates->currencyList[0].code, "USD");
    EXPECT_EQ(rates->currencyList[1].text, "欧元");
    EXPECT_EQ(rates->currencyList[1].key, "k2");
    EXPECT_EQ(rates->currencyList[2].key, "k5");
    EXPECT_EQ(rates->currencyList[2].inverse, 1);
    EXPECT_EQ(rates->displayPosition, 1);
    EXPECT_EQ(rates->GetDisplayCurrency()->code, "EUR");
    EXPECT_EQ(rates->currencyList[1].symbol, "€");
    EXPECT_EQ(rates->currencyList[0].symbol, "$");
    EXPECT_EQ(rates->currencyList[2].symbol, "");
    ASSERT_EQ(rates->rateItems.size(), 3u);
    EXPECT_EQ(rates->rateItems[1].previous, 1.0);
    EXPECT_EQ(rates->rateItems[1].current, 0.0);
}

TEST_F(ExchangeRate, RatesDivideByTheCodesDivisorAndTheCurrentOneNotifiesThePage)
{
    CKtExchangeRate* rates = EnsureExchangeRate();
    // USD is 1 without a division; not the current currency: no notice.
    rates->OnPushedQuote(Quote("USD", 12345).data(), child);
    EXPECT_EQ(Rate(*rates, "USD"), 1.0);
    EXPECT_TRUE(page.ratios.empty());
    // The first quote of the current currency gives the page the rate itself.
    rates->OnPushedQuote(Quote("EUR", 9200).data(), child);
    EXPECT_DOUBLE_EQ(Rate(*rates, "EUR"), 0.92);
    ASSERT_EQ(page.ratios.size(), 1u);
    EXPECT_DOUBLE_EQ(page.ratios[0], 0.92);
    rates->OnPushedQuote(Quote("EUR", 9660).data(), child);
    ASSERT_EQ(page.ratios.size(), 2u);
    EXPECT_NEAR(page.ratios[1], 0.966 / 0.92, 1e-12);
    // Price 0 takes the previous close; an inverse currency is inverted.
    rates->OnPushedQuote(Quote("HKD", 0).data(), child);
    EXPECT_DOUBLE_EQ(Rate(*rates, "HKD"), 1.0 / 7.8);
    // Without a frame, or for an unknown code, nothing moves.
    rates->OnPushedQuote(Quote("EUR", 1).data(), nullptr);
    rates->OnPushedQuote(Quote("JPY", 1).data(), child);
    EXPECT_DOUBLE_EQ(Rate(*rates, "EUR"), 0.966);
    EXPECT_EQ(page.ratios.size(), 2u);
}

TEST_F(ExchangeRate, AChangeFromARateOfZeroIsNotPassedOn)
{
    CKtExchangeRate* rates = EnsureExchangeRate();
    rates->rateItems[1].previous = 0.0;
    rates->OnPushedQuote(Quote("EUR", 9200).data(), child);
    EXPECT_TRUE(page.ratios.empty()) << "an infinite ratio would rescale every price";
    rates->OnPushedQuote(Quote("EUR", 9200).data(), child);
    ASSERT_EQ(page.ratios.size(), 1u);
    EXPECT_DOUBLE_EQ(page.ratios[0], 1.0);
}

// A rate market whose type carries no unit prices in thousandths.
TEST_F(ExchangeRate, ARateMarketWithoutAUnitDividesByAThousand)
{
    ASSERT_TRUE(LoadRateMarket(0, 1000));
    CKtExchangeRate* rates = EnsureExchangeRate();
    rates->OnPushedQuote(Quote("EUR", 920).data(), child);
    EXPECT_DOUBLE_EQ(Rate(*rates, "EUR"), 0.92);
    rates->OnPushedQuote(Quote("HKD", 0).data(), child);
    EXPECT_DOUBLE_EQ(Rate(*rates, "HKD"), 1.0 / 7.8);
}

TEST(ExchangeRateDivisor, SmallDivisorsArePowersOfTenAndNoneIsAThousand)
{
    const struct {
        int unit;
        double d;
    } cases[] = {{2, 100}, {0, 1000}, {-3, 1000}, {1, 10}, {10, 1e10}, {11, 11}, {10000, 10000}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(CKtExchangeRate::RateDivisorOf(c.unit), c.d) << c.unit;
}

TEST_F(ExchangeRate, IconsAreNamedByTheMiddleOfThreeParts)
{
    const std::string images = CKtExchangeRate::GetIconFolder();
    std::filesystem::create_directories(images);
    plat::Bitmap bmp(4, 4);
    bmp.fill(0x0000FF);
    ASSERT_TRUE(plat::Image(bmp).save(images + "/cur_EUR_1.png"));
    ASSERT_TRUE(plat::writeFileAtomic(images + "/plain.png", "not a picture"));
    ASSERT_TRUE(plat::writeFileAtomic(images + "/a_b.png", "x"));
    std::filesystem::create_directories(images + "/x_DIR_y");
    CKtExchangeRate* rates = EnsureExchangeRate();
    const CKtExchangeRate::CurrencyIcon* eur = rates->FindIcon("EUR");
    ASSERT_NE(eur, nullptr);
    EXPECT_FALSE(eur->image.isNull());
    const CKtExchangeRate::CurrencyIcon* unnamed = rates->FindIcon("");
    ASSERT_NE(unnamed, nullptr) << "names without three parts share the empty name";
    EXPECT_TRUE(unnamed->image.isNull());
    EXPECT_EQ(rates->FindIcon("DIR"), nullptr) << "folders are no icons";
}

} // namespace exchange_rate_test
