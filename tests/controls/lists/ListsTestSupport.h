// What the list-control tests share: a program folder with the scheme folders, known system
// colours, and an owner window that records the cell-information requests of its lists.
#pragma once

#include "controls/lists/ColorManager.h"
#include "controls/lists/GfxListCtrl.h"
#include "controls/ControlTestHost.h"
#include "platform/base/Profile.h"
#include "platform/paint/Screen.h"

#include <QImage>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace liststest {

inline constexpr plat::Color kHighlight = plat::rgb(10, 40, 200);
inline constexpr plat::Color kHighlightText = plat::rgb(250, 250, 0);
inline constexpr plat::Color kGrayText = plat::rgb(200, 0, 0);
inline constexpr plat::Color kWindowText = plat::rgb(1, 2, 3);

// A program folder holding Setting/ and Exchange/FaceDir/, known colours, no scheme name yet.
class ListTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        std::filesystem::create_directories(dir / "Exchange" / "FaceDir");
        plat::setSysColor(plat::COLOR_HIGHLIGHT, kHighlight);
        plat::setSysColor(plat::COLOR_HIGHLIGHTTEXT, kHighlightText);
        plat::setSysColor(plat::COLOR_GRAYTEXT, kGrayText);
        plat::setSysColor(plat::COLOR_WINDOWTEXT, kWindowText);
        CColorManager::ForgetSchemeName();
        // Lists made with the fixture, before the test's folder and colours, take them now.
        theColorManager.LoadColors();
        CBackground::BroadcastSchemeChange();
    }
    void TearDown() override
    {
        CColorManager::ForgetSchemeName();
        ControlTest::TearDown();
    }
    std::string path(const std::string& relative) const { return (dir / relative).string(); }
};

// The owner of the lists under test: records GFXM_CELLINFO and answers through a hook.
class CellInfoOwner : public plat::Window {
public:
    struct Request {
        int kind, row, columnId;
        std::string text;
    };
    std::vector<Request> requests;
    std::function<plat::LParam(LXHDREX&)> answer;
    std::vector<int> notifications;

    bool Make(int w = 500, int h = 300)
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{0, 0, w, h};
        return create(p);
    }

protected:
    bool onNotify(plat::WParam, plat::NotifyHeader* header, plat::LParam*) override
    {
        notifications.push_back(header->code);
        return false;
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam, plat::LParam l) override
    {
        if (msg != GFXM_CELLINFO || !l)
            return 0;
        auto* info = reinterpret_cast<LXHDREX*>(l);
        requests.push_back({info->kind, info->row, info->columnId, info->text});
        return answer ? answer(*info) : 0;
    }
};

// A report list in the owner whose rows the list draws itself.
inline bool CreateReportList(plat::ListView& list, plat::Window& owner, plat::Rect rect = plat::Rect{0, 0, 450, 250})
{
    return list.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::WS_VISIBLE, rect, owner, 7, 0);
}

// Column records for SetupList: headings "c1".."cn", the given width each.
inline std::vector<std::unique_ptr<ColParam>> MakeColumns(int n, int width = 60, int flags = 0)
{
    std::vector<std::unique_ptr<ColParam>> out;
    for (int i = 1; i <= n; ++i) {
        auto c = std::make_unique<ColParam>();
        c->heading = "c" + std::to_string(i);
        c->width = width;
        c->columnFlags = flags;
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace liststest
