// A main frame of the program with one child frame, for the tests of controls that sit in the
// program's frames and pages.
#pragma once

#include "tests/controls/grid/InteractionTestSupport.h"

#include "frame/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "platform/frame/MdiFrame.h"

namespace gridtest {

// A main frame with one child frame; the derived fixtures add pages and grids, and take them
// down in DestroyWindows before the frames go.
class ChildFrameFixture : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_TRUE(main.createMain("main", {0, 0, 800, 600}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page", {0, 0, 700, 500}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);  // the current child frame is the active one
    }
    void TearDown() override
    {
        DestroyWindows();
        SetMainFrameWindow(nullptr);
        main.destroy();
        GridFixture::TearDown();
    }
    virtual void DestroyWindows() {}
    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;
};

}  // namespace gridtest
