// What the container and split-unit tests share: an inner page that records the instruments
// it is given, registered by class name, and a frame with a unit as its main page.
#pragma once

#include "frame/FrameTestSupport.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/View.h"
#include "platform/ui/DeferredDelete.h"
#include "view/KtSplitViewBase.h"

#include <memory>
#include <string>
#include <vector>

namespace containertest {

inline constexpr const char* kProbePageClass = "CTabProbePage";

class ProbePage : public CViewCutPage {
public:
    ~ProbePage() override { destroy(); }
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override
    {
        shown.push_back(stock);
        kinds.push_back(flags);
        return CViewCutPage::ShowStock(stock, flags, value, further);
    }
    int RouteInnerCommand(int code, void* data) override
    {
        routed.push_back(code);
        return 77;
    }
    std::vector<int> routed;
    std::vector<const StockUserInfo*> shown;
    std::vector<std::uint32_t> kinds;
};

// A frame whose main page is a split unit the frame keeps.
class UnitFrameTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        plat::ClassRegistry::add<plat::View, ProbePage>(kProbePageClass);
        CKtSplitViewBase::SetCtrlStateForTests(0);
        frame = Open("units", plat::Rect{0, 0, 820, 660});
        ASSERT_NE(frame, nullptr);
        root = MakeUnit(*frame, frame->clientRect());
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        CKtSplitViewBase::SetCtrlStateForTests(-1);
        plat::flushDeferredDeletes();
        plat::ClassRegistry::remove(kProbePageClass);
        FrameTest::TearDown();
    }
    CKtSplitViewBase* MakeUnit(CKtChildFrame& owner, const plat::Rect& rect)
    {
        auto unit = std::make_unique<CKtSplitViewBase>();
        if (!unit->createView(owner, rect, plat::AFX_IDW_PANE_FIRST, nullptr)) return nullptr;
        unit->onInitialUpdate();
        return owner.adopt(std::move(unit));
    }
    ProbePage* AddPage(CKtTabManagerView& unit, const std::string& title)
    {
        return dynamic_cast<ProbePage*>(unit.AddInnerPage(kProbePageClass, title, true, -1));
    }
    CKtChildFrame* frame = nullptr;
    CKtSplitViewBase* root = nullptr;
};

} // namespace containertest
