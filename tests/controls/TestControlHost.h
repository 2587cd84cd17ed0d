// A control host for the tests of the control library: no frames, pages or tables, a main tool
// bar the test may set, and the settings lines handed to it. It stands in while it lives.
#pragma once

#include "controls/ControlHost.h"

#include <string>
#include <vector>

namespace controlstest {

class TestControlHost : public ControlHost {
public:
    TestControlHost() : previous_(GetControlHost()) { SetControlHost(this); }
    ~TestControlHost() override { SetControlHost(previous_); }
    TestControlHost(const TestControlHost&) = delete;
    TestControlHost& operator=(const TestControlHost&) = delete;

    plat::MdiFrame* MainFrame() override { return nullptr; }
    plat::Window* ProgramMainFrame() override { return nullptr; }
    plat::ToolBar* MainToolBar() override { return toolBar; }
    plat::Window* CurrentChildFrame() override { return nullptr; }
    bool IsChildFrame(const plat::Window*) override { return false; }
    bool SwitchFocusView(plat::Window*, plat::Window*) override { return false; }
    plat::Window* FindParentPage(const plat::Window*) override { return nullptr; }
    bool IsPage(const plat::Window*) override { return false; }
    void GetPageViewRect(plat::Window*, plat::Rect*) override {}
    void PageDPtoLP(plat::Window*, plat::Rect*) override {}
    void PageDPtoLP(plat::Window*, plat::Point*) override {}
    void PageLPtoDP(plat::Window*, plat::Rect*) override {}
    bool IsPageZoomable(plat::Window*) override { return false; }
    void ActivatePageOnClick(plat::Window*) override {}
    bool PageKeepsGridPages(plat::Window*) override { return false; }
    void OpenActivePageDetail(int, const StockUserInfo&) override {}
    void RecalcTableLayout(plat::Window*) override {}
    CMyScrollBar* TableScrollBar(plat::Window*, int, plat::Window*) override { return nullptr; }
    std::string FilterMenuCfgPath() override { return {}; }
    int WriteSettingValue(const std::string& key, const std::string& value, int fileKind) override
    {
        settingLines.push_back({key, value, fileKind});
        return 1;
    }

    struct SettingLine {
        std::string key;
        std::string value;
        int fileKind;
    };
    plat::ToolBar* toolBar = nullptr;
    std::vector<SettingLine> settingLines;

private:
    ControlHost* previous_;
};

}  // namespace controlstest
