// What the web view tests share: the browser engine set up before the application, a program
// folder with a main frame and a current child frame, and frames whose page records what it
// is asked to show.
#pragma once

#include "formula/data/FormulaParamInfo.h"
#include "frame/FrameTestSupport.h"
#include "info/news/NewsTestSupport.h"
#include "info/web/SelfMenuManager.h"
#include "view/ViewCutPage.h"
#include "view/core/PageOpenServices.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace webtest {

// A page that keeps the records it is asked to show.
class ShownPage : public CViewCutPage {
public:
    ~ShownPage() override { destroy(); }
    int CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int) override
    {
        if (record) shown.push_back(*record);
        return 0;
    }
    std::vector<formula::FormulaParamInfo> shown;
};

// The frames of view types, each with one shown page; the types asked for are kept.
class PageFrames : public PageOpenServices {
public:
    std::map<int, CKtChildFrame*> frames;
    std::vector<int> asked;
    PageFrame* OpenPageFrame(int viewType, bool) override
    {
        asked.push_back(viewType);
        const auto it = frames.find(viewType);
        return it == frames.end() ? nullptr : it->second;
    }
};

// A menu tracker that records where each menu would open and chooses nothing.
struct TrackedMenu {
    int items = 0;
    int x = 0;
    int y = 0;
    std::uint32_t flags = 0;
    std::string first;
};

class WebTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        frametest::FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        frametest::FrameTest::SetUp();
        child = Open("child", plat::Rect {0, 0, 800, 600});
        ASSERT_NE(child, nullptr);
        SetPageOpenServicesForTests(&pageFrames);
        SetPageMenuTrackerForTests([this](plat::Menu* menu, int x, int y, std::uint32_t flags) {
            TrackedMenu t;
            t.items = menu ? menu->getMenuItemCount() : 0;
            t.first = menu && t.items ? menu->getMenuString(0, plat::MF_BYPOSITION) : std::string();
            t.x = x;
            t.y = y;
            t.flags = flags;
            tracked.push_back(t);
            return 0u;
        });
    }
    void TearDown() override
    {
        SetPageMenuTrackerForTests({});
        SetPageOpenServicesForTests(nullptr);
        pages.clear();
        frametest::FrameTest::TearDown();
    }
    // A frame for the view type whose active page records what it shows.
    ShownPage* AddPageFrame(int viewType)
    {
        CKtChildFrame* frame = Open("frame" + std::to_string(viewType), plat::Rect {0, 0, 600, 400});
        if (!frame) return nullptr;
        auto page = std::make_unique<ShownPage>();
        if (!page->createView(*frame, plat::Rect {0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr)) return nullptr;
        frame->setActiveView(page.get(), false);
        pageFrames.frames[viewType] = frame;
        pages.push_back(std::move(page));
        main.mdiActivate(child);
        return pages.back().get();
    }

    CKtChildFrame* child = nullptr;
    PageFrames pageFrames;
    std::vector<std::unique_ptr<ShownPage>> pages;
    std::vector<TrackedMenu> tracked;
};

} // namespace webtest
