// The special info page (its content window, title, forwarded records and the news library's
// release) and the search page's classes.
#include "view/pages/ViewSpecial.h"

#include "host/Messages.h"
#include "common/bindings/WicklowBinding.h"
#include "frame/FrameTestSupport.h"
#include "view/pages/ViewSearch.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Resources.h"

#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace viewspecialtest_local {

using frametest::FrameTest;

// Keeps the keys and characters the page is sent.
class ProbePage : public CViewSpecial {
public:
    std::vector<std::pair<plat::MsgId, plat::WParam>> got;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { got.push_back({plat::WM_KEYDOWN, vk}); }
    void onChar(std::uint32_t ch, std::uint32_t, std::uint32_t) override { got.push_back({plat::WM_CHAR, ch}); }
};

// Takes the library's info requests.
class ProbeFrame : public CKtChildFrame {
public:
    std::vector<plat::WParam> requests;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgInfoDataRequest)) {
            requests.push_back(w);
            return 0;
        }
        return CKtChildFrame::onMessage(msg, w, l);
    }
};

// The record the library forwards: the window message at 6, its wParam at 10, lParam at 14.
std::vector<std::uint8_t> Forwarded(plat::MsgId msg, std::int32_t w, std::int32_t l)
{
    std::vector<std::uint8_t> r(32, 0);
    const std::int32_t m = std::int32_t(msg);
    std::memcpy(r.data() + 6, &m, 4);
    std::memcpy(r.data() + 10, &w, 4);
    std::memcpy(r.data() + 14, &l, 4);
    return r;
}

class SpecialPageTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        frame = Open<ProbeFrame>("special", plat::Rect{0, 0, 600, 400});
        ASSERT_NE(frame, nullptr);
        page = std::make_unique<ProbePage>();
        ASSERT_TRUE(page->createChild(*frame, plat::Rect{0, 0, 300, 200}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
    }
    void TearDown() override
    {
        page.reset();
        FrameTest::TearDown();
    }
    plat::LParam Offer(plat::MsgId msg, std::int32_t w, std::int32_t l, plat::WParam as = 0)
    {
        const std::vector<std::uint8_t> record = Forwarded(msg, w, l);
        const plat::WParam tag = as ? as : plat::WParam(plat::registerMessage(kMsgCommData));
        return page->OnCommData(tag, reinterpret_cast<plat::LParam>(record.data()));
    }
    ProbeFrame* frame = nullptr;
    std::unique_ptr<ProbePage> page;
};

TEST_F(SpecialPageTest, EscapeAndCharactersComeBackToThePageAndOtherKeysDoNot)
{
    EXPECT_EQ(Offer(plat::WM_KEYDOWN, 27, 0), 1);
    EXPECT_EQ(Offer(plat::WM_CHAR, 'a', 0), 1);
    EXPECT_EQ(Offer(plat::WM_KEYDOWN, 13, 0), 0);
    EXPECT_EQ(Offer(plat::WM_KEYDOWN, 27, 0, 12345), 0);  // not an "OST Comm Data" record
    EXPECT_EQ(page->got, (std::vector<std::pair<plat::MsgId, plat::WParam>>{{plat::WM_KEYDOWN, 27}, {plat::WM_CHAR, 'a'}}));
    EXPECT_EQ(Offer(plat::registerMessage(kMsgInfoDataRequest), 436, 0), 0);
    EXPECT_EQ(frame->requests, (std::vector<plat::WParam>{436}));
}

TEST_F(SpecialPageTest, TheContentWindowCoversThePageWithItsBorderOutside)
{
    page->send(plat::WM_SIZE, 0, plat::LParam(200 << 16 | 300));  // no content window: nothing to place
    plat::Window content;
    ASSERT_TRUE(content.createChild(*page, plat::Rect{10, 10, 20, 20}, 2));
    page->SetContentWindow(&content);
    page->RecalcPageLayout(plat::Rect{0, 0, 100, 50}, -1);
    EXPECT_EQ(content.rectInParent(), (plat::Rect{-4, -4, 102, 52}));
    page->ReleaseDrawObjects();
    EXPECT_EQ(page->GetContentWindow(), nullptr);
}

TEST_F(SpecialPageTest, TheTitleIsItsStringCutAtTheFirstLineBreak)
{
    EXPECT_EQ(page->GetTitleText(), "");
    plat::resources::addString(61901, "特色资料\n更多");
    page->SetTitleStringId(61901);
    EXPECT_EQ(page->GetTitleText(), "特色资料");
}

TEST_F(SpecialPageTest, WithoutTheNewsLibraryTheReleaseCallsNothingAndFreesTheBinding)
{
    ASSERT_NE(CViewSpecial::GetNewsLibrary(), nullptr);
    EXPECT_FALSE(CViewSpecial::GetNewsLibrary()->IsLoaded());
    EXPECT_EQ(CViewSpecial::GetNewsLibrary()->GetOutData(nullptr, nullptr, 0), 0);
    page->ReleaseDrawObjects();
    EXPECT_FALSE(CViewSpecial::HasNewsLibraryBinding());
    // Destroying the page releases it again, loading and freeing the binding once more.
    page->destroy();
    EXPECT_FALSE(CViewSpecial::HasNewsLibraryBinding());
}

#ifdef ORVEX_FAKE_INFO_PLUGIN
// The stand-in library writes a number through the pointer it is given: the page frees only the
// buffer it made, whatever the library left in its pointer.
TEST_F(SpecialPageTest, WithTheNewsLibraryTheReleaseSendsTheCloseRequestAndUnloadsIt)
{
    std::filesystem::copy_file(ORVEX_FAKE_INFO_PLUGIN, dir / kNewsLibraryName);
    ASSERT_TRUE(CViewSpecial::GetNewsLibrary()->IsLoaded());
    page->ReleaseDrawObjects();
    EXPECT_FALSE(CViewSpecial::HasNewsLibraryBinding());
    page->destroy();  // releases twice more, loading the library each time
    EXPECT_FALSE(CViewSpecial::HasNewsLibraryBinding());
}
#endif

TEST(SearchPageClasses, ThePagesAndPanesAreMadeByName)
{
    newstest::EnsureApp();
    RegisterSearchPageClasses();
    RegisterSpecialPageClass();
    EXPECT_NE(dynamic_cast<CViewSearch*>(plat::ClassRegistry::create<plat::View>("CViewSearch").get()), nullptr);
    EXPECT_NE(dynamic_cast<CKtHtmlView*>(plat::ClassRegistry::create<plat::View>("CViewSearchIndex").get()), nullptr);
    EXPECT_NE(dynamic_cast<CKtHtmlView*>(plat::ClassRegistry::create<plat::View>("CViewSearchContent").get()), nullptr);
    EXPECT_NE(dynamic_cast<CViewSpecial*>(plat::ClassRegistry::create<plat::View>("CViewSpecial").get()), nullptr);
}

} // namespace viewspecialtest_local
