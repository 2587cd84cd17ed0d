// The market's own layout names by page kind and page style family, and the offer of a new
// page for a name the page attributes do not know.
#include "view/core/MarketPageName.h"

#include "common/settings/PublicData.h"
#include "common/instruments/CodeInfo.h"
#include "view/core/PageWorkTestSupport.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace marketpagenametest_local {

constexpr int kNoCode = -1;
constexpr int kStyleA = 4, kStyleB = 2, kStyleC = 128;

struct NameCase {
    int market; // kNoCode: no code given
    int kind;
    int style;
    const char* name; // nullptr: no market page
};

} // namespace marketpagenametest_local
using namespace marketpagenametest_local;

TEST(MarketPageName, NamesByMarketKindAndFamily)
{
    const NameCase cases[] = {
        // Index codes of the stock exchanges never get one.
        {0x1100, 30013, kStyleA, nullptr},
        {0x1100, 30013, kStyleB, nullptr},
        {0x1100, 30013, kStyleC, nullptr},
        {0x120E, 30012, kStyleC, nullptr},
        // Hong Kong warrants.
        {0x2003, 30013, kStyleB, "股证分时页"},
        {0x2003, 30012, kStyleC, "港股技术"},
        {0x2003, 30013, kStyleC, "股证实时"},
        {0x2003, 30013, kStyleA, "股证大利市"},
        // The Hong Kong index is one page.
        {0x2300, 30013, kStyleA, "港股指数"},
        {0x2300, 30012, kStyleB, "港股指数"},
        {0x2300, 30013, kStyleC, "港股指数"},
        {0x2101, 30012, kStyleB, "港股技术页"},
        {0x2101, 30013, kStyleC, "港股实时"},
        // Gold futures.
        {0x4401, 30012, kStyleC, "黄金期货分时"},
        {0x4401, 30013, kStyleC, "黄金期货分时"},
        {0x4401, 30012, kStyleB, "期货技术页"},
        {0x4401, 30013, kStyleB, "期货分时页"},
        {0x4402, 30012, kStyleC, "期货技术"},
        {0x4101, 30013, kStyleA, "期货大利市"},
        {0x5101, 30013, kStyleC, "期货分时"},
        {0x8101, 30013, kStyleA, "外汇大利市"},
        {0x8101, 30012, kStyleB, "外汇技术页"},
        {0x8101, 30012, kStyleC, "外汇技术"},
        {0x1101, 30012, kStyleA, "技术分析图"},
        {0x1101, 30012, kStyleB, "股票技术页"},
        {0x1101, 30013, kStyleC, "股票分时"},
        // No code.
        {kNoCode, 30013, kStyleA, "股票大利市"},
        {kNoCode, 30013, kStyleB, "期货分时页"},
        {kNoCode, 30013, kStyleC, "股票分时"},
        {kNoCode, 30012, kStyleB, "期货技术页"},
        {kNoCode, 30012, kStyleC, "期货技术"},
        // The other kinds.
        {0x1101, 30014, kStyleA, "个股资料图"},
        {0x1101, 26201, kStyleB, "报价页"},
        {0x1101, 28402, kStyleC, "成交明细"},
        {0x1101, 28407, kStyleA, "分价图"},
        {0x1101, 28407, kStyleB, "分价页"},
        {0x1101, 30014, kStyleC, "资料"},
        // The multi-chart page has none.
        {0x1101, 29856, kStyleA, nullptr},
        {0x1101, 29856, kStyleB, nullptr},
        {kNoCode, 29856, kStyleC, nullptr},
        // Bits 4|1 family A, 2|1 family B, 1 alone none.
        {0x1101, 30012, 4 | 1, "技术分析图"},
        {0x1101, 30012, 2 | 1, "股票技术页"},
        {0x1101, 30012, 1, nullptr},
        {kNoCode, 30013, 1 | 128, nullptr},
    };
    for (const NameCase& c : cases) {
        const CodeInfo code(std::uint16_t(c.market), "000001");
        std::string name = "untouched";
        const int r = GetMarketPageNameForStyle(c.market == kNoCode ? nullptr : &code, c.kind, c.style, name);
        const std::string label = std::to_string(c.market) + "/" + std::to_string(c.kind) + "/" + std::to_string(c.style);
        if (!c.name) {
            EXPECT_EQ(r, 0) << label;
            EXPECT_EQ(name, "untouched") << label;
        } else {
            EXPECT_EQ(r, 1) << label;
            EXPECT_EQ(name, c.name) << label;
        }
    }
}

TEST(MarketPageName, TheCurrentStyleIdChoosesTheFamily)
{
    PageStyleInfo& style = GetPublicData()->GetPageStyle();
    const int saved = style.nStyleId;
    const CodeInfo gold(0x4401, "AU0001");
    std::string name;
    style.nStyleId = 0x80;
    EXPECT_EQ(GetMarketPageName(&gold, 30012, name), 1);
    EXPECT_EQ(name, "黄金期货分时");
    style.nStyleId = 0x82;
    EXPECT_EQ(GetMarketPageName(&gold, 30012, name), 1);
    EXPECT_EQ(name, "期货技术页");
    style.nStyleId = 0x81;
    name.clear();
    EXPECT_EQ(GetMarketPageName(&gold, 30012, name), 0);
    EXPECT_TRUE(name.empty());
    style.nStyleId = saved;
}

namespace marketpagenametest_local {
class EnsurePage : public pagework::PageWorkTest {};
} // namespace marketpagenametest_local

TEST_F(EnsurePage, AnUnknownNameIsOfferedAsANewPageAndStillAnswered)
{
    PageStyleInfo& style = GetPublicData()->GetPageStyle();
    const int saved = style.nStyleId;
    style.nStyleId = 0x80;
    const CodeInfo hk(0x2101, "00005 ");
    std::string name;
    EXPECT_EQ(EnsureMarketPage(&hk, 30013, name), 1);
    EXPECT_EQ(name, "港股实时");
    EXPECT_EQ(services.offers, (std::vector<std::string>{"港股实时"}));

    // A page the attributes file knows is not offered again.
    const std::filesystem::path file = GetPageInfoSetting().GetFileName();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[港股技术]\nViewType=26043\n";
    EXPECT_EQ(EnsureMarketPage(&hk, 30012, name), 1);
    EXPECT_EQ(name, "港股技术");
    EXPECT_EQ(services.offers.size(), 1u);

    // No name: nothing offered.
    const CodeInfo index(0x1100, "1A0001");
    EXPECT_EQ(EnsureMarketPage(&index, 30013, name), 0);
    EXPECT_EQ(services.offers.size(), 1u);
    style.nStyleId = saved;
}

TEST_F(EnsurePage, FindAnswersOnlyAPageTheAttributesKnowAndOffersNothing)
{
    PageStyleInfo& style = GetPublicData()->GetPageStyle();
    const int saved = style.nStyleId;
    style.nStyleId = 0x80;
    const CodeInfo stock(0x1101, "600000");
    std::string name = "unchanged";
    EXPECT_EQ(FindMarketPage(&stock, 30012, name), 0);
    EXPECT_EQ(name, "unchanged");
    EXPECT_TRUE(services.offers.empty());

    const std::filesystem::path file = GetPageInfoSetting().GetFileName();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[股票技术]\nViewType=26043\n";
    EXPECT_EQ(FindMarketPage(&stock, 30012, name), 1);
    EXPECT_EQ(name, "股票技术");
    EXPECT_EQ(FindMarketPage(&stock, 30013, name), 0);  // 股票分时 is not known
    EXPECT_TRUE(services.offers.empty());
    style.nStyleId = saved;
}
