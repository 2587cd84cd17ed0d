// The page registry: system pages by name and id, the view class map and the page attribute
// record's own operations.
#include "view/core/PageRegistry.h"

#include "view/core/PageInfo.h"
#include "view/ViewTestSupport.h"

#include "common/TempProgramDir.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/View.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace page_registry_test {

TEST(PageRegistry, SystemPagesByNameAndId)
{
    EXPECT_EQ(SystemPageViewType("主菜单.qte"), 30191);
    EXPECT_FALSE(IsSystemPageName("主菜单.qte", nullptr));  // no extension removed there
    EXPECT_TRUE(IsSystemPageName("level2走势", nullptr));
    EXPECT_EQ(SystemPageViewType("技术分析"), -1);
    EXPECT_EQ(SystemPageViewType("没有的页面"), 0);
    EXPECT_EQ(SystemPageName(26043), "拆分页面");
    EXPECT_EQ(SystemPageName(12345), "");
    PageInfo info;
    info.m_strName = "动态显示牌";
    EXPECT_TRUE(IsSystemPage(&info, nullptr));
    EXPECT_FALSE(IsSystemPage(nullptr, nullptr));
}

TEST(PageRegistry, TheListTextHoldsEveryPageInListOrder)
{
    SystemPageName(0);  // fills the table
    std::string list;
    EXPECT_FALSE(IsSystemPageName("自选", &list));
    ASSERT_EQ(list.rfind("以下为系统页面名称:\r\n", 0), 0u);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = list.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(list.substr(at, end - at));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[1], "   ( 1)、数据搜索页面");
    EXPECT_EQ(lines[2], "   ( 2)、报表分析");
    EXPECT_EQ(lines[20], "   (20)、Vantor股票池");
    // A match still lists every row.
    EXPECT_TRUE(IsSystemPageName("报表分析", &list));
    EXPECT_NE(list.find("(20)、Vantor股票池"), std::string::npos);
}

TEST(PageRegistry, ViewClassesMatchExactly)
{
    const PageViewClass* quote = FindViewClass("CViewQuote");
    ASSERT_NE(quote, nullptr);
    EXPECT_STREQ(quote->name, "CViewQuote");
    EXPECT_EQ(FindViewClass("cviewquote"), nullptr);
    EXPECT_EQ(FindViewClass(""), nullptr);
    const PageViewClass* finance = FindViewClass("CViewFinanceAnalysis");
    ASSERT_NE(finance, nullptr);
    EXPECT_FALSE(finance->creatable);
    EXPECT_EQ(CreatePageView(finance), nullptr);
    EXPECT_NE(FindViewClass("CViewExternExePage"), nullptr);

    // A class of the map is made through the class registry once it is registered there.
    struct QuoteStandIn : plat::View {};
    EXPECT_EQ(CreatePageView(quote), nullptr);
    plat::ClassRegistry::add<plat::View, QuoteStandIn>("CViewQuote");
    const std::unique_ptr<plat::View> made = CreatePageView(quote);
    plat::ClassRegistry::remove("CViewQuote");
    EXPECT_NE(dynamic_cast<QuoteStandIn*>(made.get()), nullptr);
    EXPECT_EQ(CreatePageView(nullptr), nullptr);
}

TEST(PageInfoRecord, OpenTypesMatchByField)
{
    struct Case {
        const char* text;
        int market;
        bool match;
        int count;
    };
    const Case cases[] = {
        {"4352", 0x1101, true, 1}, {"4352", 0x1100, true, 1}, {"4352", 0x1201, false, 1},
        {"4096", 0x1F0F, true, 1}, {"4096", 0x4101, false, 1}, {"0", 0x8100, true, 1},
        {"", 0x4101, true, 1},     {"4352,", 0x4101, true, 2}, {"abc", 0x2203, true, 1},
        {"4352,4608", 0x1201, true, 2},
    };
    for (const Case& c : cases) {
        PageInfo info;
        EXPECT_EQ(info.ParseOpenTypes(c.text), c.count) << c.text;
        EXPECT_EQ(info.MatchesMarket(c.market), c.match) << c.text << " " << c.market;
    }
    PageInfo none;
    EXPECT_TRUE(none.MatchesMarket(0x1201));
    EXPECT_EQ(none.SetOpenTypes("4352,").m_arOpenTypes, (std::vector<std::int32_t>{4352, 0}));
}

TEST(PageInfoRecord, DefaultsCopyAndPath)
{
    TempProgramDir dir;
    PageInfo info;
    EXPECT_EQ(info.m_nViewType, 26043);
    EXPECT_EQ(info.m_bShowInMainMenu, 1);
    EXPECT_EQ(info.m_nStyleMask, 0xFFFF);
    EXPECT_EQ(info.m_sizeMin, (PageSize{600, 400}));
    EXPECT_EQ(info.m_bAutoScale, 1);

    PageInfo other;
    other.m_strName = "自选";
    other.m_nGroup = 3;
    other.m_arOpenTypes = {4352};
    other.m_strCaption = "别人的标题";
    other.m_bAskSave = 1;
    info.m_strCaption = "我的标题";
    info.CopyFrom(nullptr);
    EXPECT_EQ(info.m_strName, "");
    info.CopyFrom(other);
    EXPECT_EQ(info.m_strName, "自选");
    EXPECT_EQ(info.m_nGroup, 3);
    EXPECT_EQ(info.m_arOpenTypes, other.m_arOpenTypes);
    EXPECT_EQ(info.m_strCaption, "我的标题");
    EXPECT_EQ(info.m_bAskSave, 0);
    EXPECT_EQ(info.GetPageFilePath(".qte"), dir / "SelfDir/自选.qte");
    EXPECT_TRUE(info.CanOverwrite());
}

TEST(PageInfoRecord, TheSaveQuestion)
{
    viewtest::EnsureApp();
    PageInfo info;
    info.m_strName = "我的页面";
    const int before = plat::modalRequestCount();
    EXPECT_EQ(info.PromptSavePage(nullptr), 0);  // nothing to ask
    EXPECT_EQ(plat::modalRequestCount(), before);

    info.m_bAskSave = 1;
    std::string asked;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        asked = r.text + "|" + r.caption;
        EXPECT_EQ(r.type, plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
        return plat::IDNO;
    });
    EXPECT_EQ(info.PromptSavePage(nullptr), 1);
    EXPECT_EQ(asked, "确定是否保存？|提示");
    EXPECT_EQ(info.PromptSavePage(nullptr), 1);  // asks nothing after a No
    EXPECT_EQ(plat::modalRequestCount(), before + 1);

    PageInfo yes;
    yes.m_strName = "我的页面";
    yes.m_bAskSave = 1;
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDYES; });
    EXPECT_EQ(yes.PromptSavePage(nullptr), 0);

    PageInfo system;
    system.m_strName = "拆分页面";
    system.m_bAskSave = 1;
    SystemPageName(0);
    const int count = plat::modalRequestCount();
    EXPECT_EQ(system.PromptSavePage(nullptr), 0);
    EXPECT_EQ(plat::modalRequestCount(), count);
}

} // namespace page_registry_test
