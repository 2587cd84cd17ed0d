// The quote grid fixture with a real main frame and one active child frame of the class the
// fixture names: for the grids and pages whose tests need what the frame itself does with them.
#pragma once

#include "tests/quote/GridTableTestSupport.h"

#include "frame/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "platform/frame/MdiFrame.h"

namespace gridtabletest {

// The current child frame of the grids and pages under test.
class ChildFrameFixture : public GridTableFixture {
protected:
    explicit ChildFrameFixture(const char* frameClass = "CKtChildFrame") : m_frameClass(frameClass) {}
    void SetUp() override
    {
        GridTableFixture::SetUp();
        ASSERT_TRUE(main.createMain("main", {0, 0, 900, 700}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame(m_frameClass, "page", {0, 0, 800, 650}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);
    }
    void TearDown() override
    {
        SetMainFrameWindow(nullptr);
        main.destroy();
        GridTableFixture::TearDown();
    }
    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;

private:
    const char* m_frameClass;
};

} // namespace gridtabletest
