// A main frame with a recording page frame for the title button and panel tests.
#pragma once

#include "TitleTestSupport.h"
#include "frame/ChildFrames.h"
#include "host/Messages.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "formula/data/DragDataInfo.h"
#include "frame/ChildFrame.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace titletest {

struct DragRequest {
    plat::WParam w = 0;
    std::int32_t request = 0;
    std::string text;
    std::uint32_t code = 0;  // the first four bytes of the code field
};

// Records the "Compile Drag Data" requests, message 1124 and the layouts it is asked to open.
class TitleChild : public CChildFrame {
public:
    std::vector<DragRequest> drags;
    std::vector<plat::LParam> notifies;
    std::vector<std::pair<std::string, int>> layouts;
    bool layoutOpens = true;

    CKtChildFrame* OpenLayout(const std::string& name, int flag) override
    {
        layouts.emplace_back(name, flag);
        return layoutOpens ? this : nullptr;
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == 1124) {
            notifies.push_back(l);
            return 9;
        }
        if (msg == plat::registerMessage(kMsgCompileDragData) && l) {
            const auto* info = reinterpret_cast<const formula::DragDataInfo*>(l);
            DragRequest r;
            r.w = w;
            r.request = info->request;
            r.text = info->GetText();
            r.code = std::uint32_t(info->code[0]) | (std::uint32_t(info->code[1]) << 8) |
                     (std::uint32_t(info->code[2]) << 16) | (std::uint32_t(info->code[3]) << 24);
            drags.push_back(r);
            return 0;
        }
        return CChildFrame::onMessage(msg, w, l);
    }
};

class TitleFrameTest : public TitleTest {
protected:
    void SetUp() override
    {
        TitleTest::SetUp();
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        child = dynamic_cast<TitleChild*>(frame.createChildFrame("TitleChild", "page", {0, 0, 400, 300}));
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(GetCurrentChildFrame(), child);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        plat::test::resetInjectedState();
        if (frame.exists()) frame.destroy();
        plat::App::processEvents(0);
        TitleTest::TearDown();
    }
    CMainFrame frame;
    TitleChild* child = nullptr;
};

} // namespace titletest
