// Request owner words: unique among the windows of the process, echoed answers find their
// window, and a late answer after the window went finds nothing.
#include "CommTestSupport.h"

#include "common/comm/RequestHeader.h"
#include "data/comm/RequestOwner.h"
#include "platform/ui/Window.h"

#include <memory>
#include <set>
#include <vector>

using namespace commtest;

namespace {

// A window that asks for data, as a grid or a tree page does; it lets its word go as soon as
// the window is destroyed, before the object itself is deleted.
class AskingWindow : public plat::Window, public RequestOwner {
public:
    std::vector<std::uint8_t> Request() const
    {
        std::vector<std::uint8_t> r(kRequestWithCodeSize, 0);
        r[kReqType] = std::uint8_t(kRequestQuoteList);
        r[kReqType + 1] = std::uint8_t(kRequestQuoteList >> 8);
        EXPECT_TRUE(StampRequest(r.data(), r.size()));
        return r;
    }

protected:
    void onDestroy() override { ReleaseOwnerWord(); }
};

// The server echoes the request header in its answer.
std::vector<std::uint8_t> AnswerTo(const std::vector<std::uint8_t>& request)
{
    std::vector<std::uint8_t> answer(request.begin(), request.begin() + kRequestHeaderSize);
    answer.resize(64, 0x11);
    return answer;
}

class RequestOwnerTest : public CommSuite {};

TEST_F(RequestOwnerTest, TwoWindowsNeverTakeEachOthersAnswers)
{
    const std::size_t before = CountRequestOwners();
    AskingWindow grid, tree;
    ASSERT_TRUE(grid.create({}));
    ASSERT_TRUE(tree.create({}));
    EXPECT_NE(grid.GetOwnerWord(), 0u);
    EXPECT_NE(grid.GetOwnerWord(), tree.GetOwnerWord());
    EXPECT_EQ(CountRequestOwners(), before + 2);

    const auto forGrid = AnswerTo(grid.Request());
    const auto forTree = AnswerTo(tree.Request());
    EXPECT_EQ(GetRequestOwnerWord(forGrid.data(), forGrid.size()), grid.GetOwnerWord());
    EXPECT_TRUE(grid.IsOwnAnswer(forGrid.data(), forGrid.size()));
    EXPECT_FALSE(grid.IsOwnAnswer(forTree.data(), forTree.size()));
    EXPECT_TRUE(tree.IsOwnAnswer(forTree.data(), forTree.size()));
    EXPECT_EQ(FindAnswerOwner(forGrid.data(), forGrid.size()), static_cast<RequestOwner*>(&grid));
    EXPECT_EQ(FindAnswerOwner(forTree.data(), forTree.size()), static_cast<RequestOwner*>(&tree));
}

TEST_F(RequestOwnerTest, LateAnswersFindNothing)
{
    const std::size_t before = CountRequestOwners();
    std::vector<std::uint8_t> fromDestroyed, fromDeleted;
    std::uint32_t destroyedWord = 0;
    auto other = std::make_unique<AskingWindow>();
    {
        AskingWindow window;
        ASSERT_TRUE(window.create({}));
        fromDestroyed = AnswerTo(window.Request());
        destroyedWord = window.GetOwnerWord();
        window.destroy();
        // Destroyed but not yet deleted: the word is gone already.
        EXPECT_EQ(window.GetOwnerWord(), 0u);
        EXPECT_FALSE(window.IsOwnAnswer(fromDestroyed.data(), fromDestroyed.size()));
        EXPECT_FALSE(window.StampRequest(fromDestroyed.data(), fromDestroyed.size()));
    }
    EXPECT_EQ(FindRequestOwner(destroyedWord), nullptr);
    EXPECT_EQ(FindAnswerOwner(fromDestroyed.data(), fromDestroyed.size()), nullptr);
    {
        // An owner deleted without a destroy handler lets its word go in its destructor.
        RequestOwner part;
        fromDeleted = AnswerTo(std::vector<std::uint8_t>(kRequestHeaderSize, 0));
        ASSERT_TRUE(part.StampRequest(fromDeleted.data(), fromDeleted.size()));
    }
    EXPECT_EQ(FindAnswerOwner(fromDeleted.data(), fromDeleted.size()), nullptr);
    // A window made afterwards never gets an old word back.
    AskingWindow later;
    EXPECT_NE(later.GetOwnerWord(), destroyedWord);
    EXPECT_FALSE(later.IsOwnAnswer(fromDestroyed.data(), fromDestroyed.size()));
    EXPECT_FALSE(other->IsOwnAnswer(fromDestroyed.data(), fromDestroyed.size()));
    other.reset();
    EXPECT_EQ(CountRequestOwners(), before + 1);
}

TEST_F(RequestOwnerTest, WordsAreUniqueAndShortHeadersCarryNone)
{
    std::vector<std::unique_ptr<RequestOwner>> owners;
    std::set<std::uint32_t> words;
    for (int i = 0; i < 500; ++i) {
        owners.push_back(std::make_unique<RequestOwner>());
        words.insert(owners.back()->GetOwnerWord());
    }
    EXPECT_EQ(words.size(), owners.size());
    EXPECT_EQ(words.count(0u), 0u);

    std::vector<std::uint8_t> shortOne(kRequestHeaderSize - 1, 0);
    EXPECT_FALSE(owners[0]->StampRequest(shortOne.data(), shortOne.size()));
    EXPECT_EQ(shortOne, std::vector<std::uint8_t>(kRequestHeaderSize - 1, 0)) << "nothing written";
    EXPECT_EQ(GetRequestOwnerWord(shortOne.data(), shortOne.size()), 0u);
    EXPECT_EQ(FindAnswerOwner(nullptr, 0), nullptr);
    EXPECT_EQ(FindRequestOwner(0), nullptr);

    // The word lies little-endian at offset 4 and nothing else of the header changes.
    std::vector<std::uint8_t> header(kRequestHeaderSize, 0xEE);
    ASSERT_TRUE(SetRequestOwnerWord(header.data(), header.size(), 0x12345678u));
    EXPECT_EQ((std::vector<std::uint8_t>(header.begin() + 3, header.begin() + 9)),
              (std::vector<std::uint8_t>{0xEE, 0x78, 0x56, 0x34, 0x12, 0xEE}));
    EXPECT_EQ(GetRequestOwnerWord(header.data(), header.size()), 0x12345678u);
}

} // namespace
