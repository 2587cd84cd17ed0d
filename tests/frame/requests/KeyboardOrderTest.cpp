// The keyboard lookup's market-type order from Setting/KeyboardOrder.ini and the market tables,
// and the key forwarders that open the lookup from a dialog.
#include "frame/requests/KeyboardOrder.h"

#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "frame/FrameTestSupport.h"
#include "host/KeyboardSpirit.h"
#include "platform/base/Profile.h"
#include "platform/base/RenamesInto.h"
#include "platform/system/Library.h"

#include <gtest/gtest.h>

namespace keyboardordertest_local {

using namespace frametest;

class KeyboardOrderTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        GetPublicData()->GetPageStyle().strName = "经典";
    }
    void TearDown() override
    {
        for (int market : tables) RemoveBourse(market);
        FrameTest::TearDown();
    }
    // A market table with the types (word, instrument count, name) in table order.
    void AddTable(std::uint16_t word, const std::vector<std::tuple<std::uint16_t, int, std::string>>& types)
    {
        CKtBourseInfo* b = FindOrCreateBourse(word);
        b->record().market = word;
        b->record().typeCount = std::int16_t(types.size());
        int first = 0;
        for (std::size_t i = 0; i < types.size(); ++i) {
            MarketTypeEntry& t = b->record().types[i];
            t.market = std::get<0>(types[i]);
            t.count = std::int16_t(std::get<1>(types[i]));
            t.first = std::int16_t(first);
            t.name = std::get<2>(types[i]);
            first += t.count;
        }
        tables.push_back(word);
    }
    static std::vector<std::uint16_t> Types(const KeyboardPositionList& list)
    {
        std::vector<std::uint16_t> out;
        for (const auto& p : list) out.push_back(p->marketType);
        return out;
    }
    std::string OrderFile() const { return (dir / "Setting" / "KeyboardOrder.ini").string(); }
    std::vector<int> tables;
};

} // namespace keyboardordertest_local
using namespace keyboardordertest_local;

TEST_F(KeyboardOrderTest, ATypeWhoseKeyStandsThirdIsListedThird)
{
    // Table order: 0x2101 (first, taken last), 0x2102, 0x2103, 0x2104.
    AddTable(0x2100, {{0x2101, 5, "主板"}, {0x2102, 4, "创业"}, {0x2103, 3, "权证"}, {0x2104, 2, "基金"}});
    WriteFile(dir / "Setting" / "KeyboardOrder.ini", "[经典]\n9999=\n2104=基金\nAAAA=其它\n");
    // The empty value does not count; 2104 stands at index 1, the unknown AAAA at index 2.
    WriteFile(dir / "Setting" / "KeyboardOrder.ini", "[经典]\nAAAA=其它\nBBBB=又一\n2104=基金\n");
    const KeyboardPositionList list = BuildKeyboardOrderList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2]->marketType, 0x2104);
    EXPECT_EQ(Types(list), (std::vector<std::uint16_t>{0x2102, 0x2103, 0x2104, 0x2101}));
    EXPECT_EQ(list[2]->first, 12);
    EXPECT_EQ(list[2]->count, 2);
    // The types met for the first time were written with their names.
    EXPECT_EQ(plat::profile::readString("经典", "2102", "", OrderFile()), "创业");
    EXPECT_EQ(plat::profile::readString("经典", "2101", "", OrderFile()), "主板");
}

TEST_F(KeyboardOrderTest, UnlistedAndEmptyTypesAreLeftOutExceptAtTheFirstPlace)
{
    AddTable(0x2300, {{0x2302, 0, "首位"}, {0x2302, 6, "不列"}, {0x2305, 0, "空的"}, {0x2306, 3, "列出"}});
    const KeyboardPositionList list = BuildKeyboardOrderList();
    EXPECT_EQ(Types(list), (std::vector<std::uint16_t>{0x2306, 0x2302}));
    // The stock exchanges take part, so a typed share code is found; the other tables of a
    // category with 0x1000 but without 0x5000 do not.
    AddTable(0x1100, {{0x1101, 5, "上A"}, {0x1102, 5, "上B"}});
    AddTable(0x3100, {{0x3101, 5, "其它"}});
    EXPECT_EQ(Types(BuildKeyboardOrderList()), (std::vector<std::uint16_t>{0x2306, 0x2302, 0x1102, 0x1101}));
}

TEST_F(KeyboardOrderTest, NewTypesAreAppendedWithTheirNames)
{
    WriteFile(dir / "Setting" / "KeyboardOrder.ini", "[经典]\n2402=旧\n");
    AddTable(0x2400, {{0x2401, 2, "甲"}, {0x2402, 2, "乙"}, {0x2403, 2, "丙"}});
    AddTable(0x2500, {{0x2501, 2, "丁"}, {0x2502, 2, "戊"}});
    KeyboardPositionList list;
    // The new keys of every table in one rewrite of the file.
    EXPECT_EQ(plattest::renamesInto((dir / "Setting").string(), "KeyboardOrder.ini",
                                    [&] { list = BuildKeyboardOrderList(); }),
              1);
    EXPECT_EQ(Types(list), (std::vector<std::uint16_t>{0x2402, 0x2403, 0x2401, 0x2502, 0x2501}));
    const auto keys = plat::profile::keyNames("经典", OrderFile());
    EXPECT_EQ(keys, (std::vector<std::string>{"2402", "2403", "2401", "2502", "2501"}));
    EXPECT_EQ(plat::profile::readString("经典", "2403", "", OrderFile()), "丙");
    EXPECT_EQ(plat::profile::readString("经典", "2501", "", OrderFile()), "丁");
    // Known to the file now: the next build writes nothing.
    EXPECT_EQ(plattest::renamesInto((dir / "Setting").string(), "KeyboardOrder.ini",
                                    [&] { list = BuildKeyboardOrderList(); }),
              0);
}

class KeyForwardTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(fake.Load());
        ASSERT_TRUE(dialog.create(plat::CreateParams{}));
    }
    void TearDown() override
    {
        dialog.destroy();
        FrameTest::TearDown();
    }
    int Lookups() { return fake.Count(); }
    std::string LastText()
    {
        ExpressRequest request;
        KeyboardLookupRecord lookup;
        if (!fake.Last(nullptr, &request, &lookup) || !request.text) return "";
        return request.text;
    }
    FakeQuillon fake;
    plat::Window dialog;
};

TEST_F(KeyForwardTest, CharactersAreTheirTextKeypadKeysTheirDigits)
{
    struct Case {
        plat::MsgId message;
        plat::WParam code;
        const char* text;  // null: not opened
    };
    const Case cases[] = {
        {plat::WM_CHAR, 'A', "A"},   {plat::WM_KEYDOWN, 101, "5"}, {plat::WM_CHAR, '*', nullptr},
        {plat::WM_CHAR, 'a', "a"},   {plat::WM_CHAR, 'p', "p"},    {plat::WM_KEYDOWN, 112, nullptr},
        {plat::WM_CHAR, 8, nullptr}, {plat::WM_CHAR, 27, nullptr}, {plat::WM_KEYUP, 'A', nullptr},
        {plat::WM_CHAR, 0x4E2D, "中"},
    };
    for (const Case& c : cases) {
        const int before = Lookups();
        plat::Msg msg;
        msg.message = c.message;
        msg.wParam = c.code;
        const std::intptr_t r = ForwardKeyToKeyboardSpirit(&dialog, &msg);
        if (!c.text) {
            EXPECT_EQ(r, 0) << c.code;
            EXPECT_EQ(Lookups(), before) << c.code;
            continue;
        }
        EXPECT_NE(r, 0) << c.code;
        ASSERT_EQ(Lookups(), before + 1) << c.code;
        EXPECT_EQ(LastText(), c.text) << c.code;
    }
    // The keypad key's message now carries its digit.
    plat::Msg keypad;
    keypad.message = plat::WM_KEYDOWN;
    keypad.wParam = 96;
    ForwardKeyToKeyboardSpirit(&dialog, &keypad);
    EXPECT_EQ(keypad.wParam, plat::WParam('0'));
    EXPECT_EQ(ForwardKeyToKeyboardSpirit(nullptr, &keypad), 0);
    EXPECT_EQ(ForwardKeyToKeyboardSpirit(&dialog, nullptr), 0);
}

TEST_F(KeyForwardTest, TheKeyboardOrderGoesToTheLookupAsItsOwnRequest)
{
    LoadKeyboardOrder();
    ASSERT_EQ(Lookups(), 1);
    int code = 0;
    ExpressRequest request;
    fake.Last(&code, &request, nullptr);
    EXPECT_EQ(code, 0x500);
    EXPECT_EQ(request.kind, 0x500);
}
