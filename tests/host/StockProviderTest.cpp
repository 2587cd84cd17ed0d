// The registered stock providers: the free calls hand the provider and their arguments to the
// registered object and give back its answers; without an object, or for a null provider, they
// do nothing and give null, 0 or false, so a pane works before the program registers its frames
// and on a page that has no provider. Also the provider-wide states the panes read.
#include "host/StockProvider.h"

#include "common/instruments/StockUserInfo.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CKtBaseMainFrame {};  // opaque to the host; any object stands for one here
class CKtBase {};

namespace {

class FakeProviders final : public StockProviders {
public:
    struct Call {
        std::string what;
        CKtBaseMainFrame* provider = nullptr;
        void* item = nullptr;
        int value = 0;
    };
    std::vector<Call> calls;
    CKtBaseMainFrame* found = nullptr;
    CKtBaseMainFrame* current = nullptr;
    StockUserInfo* listed = nullptr;
    plat::Window* frame = nullptr;
    CKtBase* figures[2] = {nullptr, nullptr};

    CKtBaseMainFrame* Find(plat::Window*) override { return found; }
    CKtBaseMainFrame* Current() override { return current; }
    bool IsLive(const CKtBaseMainFrame* provider) override { return provider == found; }
    StockUserInfo* EnumerateCodes(CKtBaseMainFrame* provider, const formula::FormulaParamInfo*, int* count,
                                  std::vector<StockUserInfo*>* out, int*) override
    {
        calls.push_back({"enumerate", provider});
        if (out && listed) out->push_back(listed);
        if (count) *count = out ? int(out->size()) : 0;
        return out ? nullptr : listed;
    }
    StockUserInfo* StepStock(CKtBaseMainFrame* provider, const char*, int market, int, bool forward) override
    {
        calls.push_back({"step", provider, nullptr, forward ? market : -market});
        return listed;
    }
    int UpdatePaneView(CKtBaseMainFrame* provider, plat::Window* view, int notRead) override
    {
        calls.push_back({"pane", provider, view, notRead});
        return 5;
    }
    int PageCodes(CKtBaseMainFrame* provider, std::vector<StockUserInfo*>* codes) override
    {
        calls.push_back({"codes", provider});
        if (listed) codes->push_back(listed);
        return int(codes->size());
    }
    int EditFormula(CKtBaseMainFrame* provider, void* item, int kind) override
    {
        calls.push_back({"edit", provider, item, kind});
        return 7;
    }
    bool IsLocalData(CKtBaseMainFrame* provider, void* record) override
    {
        calls.push_back({"local", provider, record});
        return true;
    }
    void RefreshCodeLists(CKtBaseMainFrame* provider) override { calls.push_back({"refresh", provider}); }
    void AddPageCounter(CKtBaseMainFrame* provider, int n) override { calls.push_back({"count", provider, nullptr, n}); }
    plat::WindowId FrameWindow(CKtBaseMainFrame* provider) override
    {
        calls.push_back({"window", provider});
        return 42;
    }
    plat::Window* ChildFrame(CKtBaseMainFrame* provider) override
    {
        calls.push_back({"child", provider});
        return frame;
    }
    CKtBase* UserFigure(CKtBaseMainFrame*, int which) override { return figures[which]; }
    void SetUserFigure(CKtBaseMainFrame* provider, int which, CKtBase* figure) override
    {
        calls.push_back({"figure", provider, figure, which});
        figures[which] = figure;
    }
};

// Every call once on the provider; what the calls gave, in order.
std::vector<std::string> AskEverything(CKtBaseMainFrame* provider)
{
    std::vector<std::string> given;
    std::vector<StockUserInfo*> out;
    int count = -1;
    given.push_back(std::to_string(ProviderEnumerateCodes(provider, nullptr, &count, &out, nullptr) != nullptr));
    given.push_back(std::to_string(count));
    given.push_back(std::to_string(ProviderPageCodes(provider, &out)));
    given.push_back(std::to_string(ProviderEditFormula(provider, nullptr, 3)));
    given.push_back(std::to_string(ProviderIsLocalData(provider, nullptr)));
    ProviderRefreshCodeLists(provider);
    ProviderAddPageCounter(provider, 1);
    given.push_back(std::to_string(ProviderFrameWindow(provider)));
    given.push_back(std::to_string(ProviderChildFrame(provider) != nullptr));
    given.push_back(std::to_string(ProviderIsLive(provider)));
    given.push_back(std::to_string(ProviderUserFigure(provider, 0) != nullptr));
    given.push_back(std::to_string(ProviderStepStock(provider, "600000", 1, 0, false) != nullptr));
    given.push_back(std::to_string(ProviderUpdatePaneView(provider, nullptr, 1)));
    return given;
}

class StockProviderTest : public ::testing::Test {
protected:
    void SetUp() override { SetStockProviders(&fake); }
    void TearDown() override { SetStockProviders(nullptr); }
    FakeProviders fake;
};

} // namespace

TEST(StockProviderUnregistered, EveryCallGivesNothing)
{
    ASSERT_EQ(GetStockProviders(), nullptr);
    plat::Window view;
    CKtBaseMainFrame provider;
    CKtBase figure;
    EXPECT_EQ(ProviderOf(&view), nullptr);
    EXPECT_EQ(CurrentProvider(), nullptr);
    EXPECT_EQ(AskEverything(&provider), (std::vector<std::string>{"0", "-1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    ProviderSetUserFigure(&provider, 1, &figure);
    EXPECT_EQ(ProviderUserFigure(&provider, 1), nullptr);
}

TEST_F(StockProviderTest, TheCallsReachTheRegisteredObjectWithTheirProvider)
{
    CKtBaseMainFrame provider;
    StockUserInfo stock;
    plat::Window frame;
    fake.found = &provider;
    fake.listed = &stock;
    fake.frame = &frame;
    plat::Window view;
    EXPECT_EQ(ProviderOf(&view), &provider);
    EXPECT_EQ(AskEverything(&provider), (std::vector<std::string>{"0", "1", "2", "7", "1", "42", "1", "1", "0", "1", "5"}));
    std::vector<std::string> asked;
    for (const auto& call : fake.calls) {
        EXPECT_EQ(call.provider, &provider) << call.what;
        asked.push_back(call.what);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"enumerate", "codes", "edit", "local", "refresh", "count", "window",
                                               "child", "step", "pane"}));
    EXPECT_EQ(fake.calls[2].value, 3);
    EXPECT_EQ(fake.calls[fake.calls.size() - 2].value, -1);  // backward, market 1
    EXPECT_EQ(fake.calls.back().value, 1);
}

TEST_F(StockProviderTest, ANullProviderIsNeverHandedOn)
{
    EXPECT_EQ(AskEverything(nullptr), (std::vector<std::string>{"0", "-1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    ProviderSetUserFigure(nullptr, 0, nullptr);
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(StockProviderTest, TheUserFiguresArePublishedOnTheProvider)
{
    CKtBaseMainFrame provider;
    CKtBase figure;
    ProviderSetUserFigure(&provider, 1, &figure);
    EXPECT_EQ(ProviderUserFigure(&provider, 1), &figure);
    EXPECT_EQ(ProviderUserFigure(&provider, 0), nullptr);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].value, 1);
}

TEST(StockProviderStates, TheRefreshFlagHoldsForTheScopeOnly)
{
    EXPECT_EQ(IsRefreshingCodeLists(), 0);
    {
        CodeListRefreshScope scope(1);
        EXPECT_EQ(IsRefreshingCodeLists(), 1);
    }
    EXPECT_EQ(IsRefreshingCodeLists(), 0);
}

TEST(StockProviderStates, TheLastDragRecordIsACopyAndNullClearsIt)
{
    formula::DragDataInfo record;
    record.Clear();
    const std::uint8_t code[] = {0x01, 0x11, '6', '0', '0', '0', '0', '0'};
    record.SetCode(code);
    SetLastDragData(&record);
    record.Clear();
    EXPECT_NE(GetLastDragData().code[2], 0);
    SetLastDragData(nullptr);
    EXPECT_EQ(GetLastDragData().code[2], 0);
}

TEST(StockProviderStates, TheCodeRequestWordsAreTheRecordsFirstTwo)
{
    formula::FormulaParamInfo request;
    request.first = 5;
    request.second = std::int32_t(kCodeListBlock | 0x12);
    EXPECT_EQ(CodeRequestKind(request), 5);
    EXPECT_EQ(CodeRequestFlags(request) & kCodeListKindMask, kCodeListBlock);
}
