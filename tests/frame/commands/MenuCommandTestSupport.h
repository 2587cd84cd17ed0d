// What the main menu's command tests share: a page that records what reaches it, a figure that
// records its keys, recording command services and a frame that records its session calls.
#pragma once

#include "chart/objects/KtDrawObj.h"
#include "formula/data/DragDataInfo.h"
#include "frame/FrameTestSupport.h"
#include "platform/base/Text.h"
#include "frame/commands/MenuCommandServices.h"
#include "platform/controls/ControlConstants.h"
#include "view/ViewCutPage.h"

#include <string>
#include <tuple>
#include <vector>

namespace menutest {

struct Received {
    plat::MsgId msg;
    plat::WParam w;
    plat::LParam l;
    int swallow;  // the swallow-next-character flag while the message was handled
};

class ProbeFigure : public CKtDrawObj {
public:
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        keys.emplace_back(key, repeat, flags);
        return true;
    }
    int OnHostMessage(std::uintptr_t w, std::intptr_t l) override
    {
        hostMessages.emplace_back(w, l);
        return 1;
    }
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> keys;
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> hostMessages;
};

class ProbePage : public CViewCutPage {
public:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_KEYDOWN || msg == plat::WM_COMMAND || msg == plat::WM_LBUTTONDBLCLK || msg == 0x465)
            received.push_back({msg, w, l, GetSwallowNextChar()});
        // The drawing tools would wait for the mouse in the base view: the probe only records them.
        if (msg == plat::WM_COMMAND && IsDrawingTool(std::uint32_t(w & 0xFFFF))) return 0;
        return CViewCutPage::windowProc(msg, w, l);
    }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override
    {
        return !IsDrawingTool(id) && CViewCutPage::onCommand(id, code, from);
    }
    static bool IsDrawingTool(std::uint32_t id) { return id >= 30140 && id <= 30166; }
    CKtDrawObj* GetSubFigure() override { return figure; }
    CKtDrawObj* GetTrendPane(int kind) override { return kind == 4 ? trendPane : nullptr; }
    CKtDrawObj* trendPane = nullptr;
    void SetIntradayViewType(int type) override
    {
        steps.push_back("intraday " + std::to_string(type));
        SetViewKind(3);
    }
    void RebuildPage() override { steps.push_back("rebuild"); }
    void ShowRightPanel(bool show, int a, int redraw, int b) override
    {
        steps.push_back(std::string("right ") + (show ? "1" : "0"));
    }
    bool RefreshData(int flag) override
    {
        steps.push_back("refresh " + std::to_string(flag));
        return true;
    }
    void RefreshView() override { steps.push_back("refresh view"); }
    std::vector<Received> received;
    std::vector<std::string> steps;
    CKtDrawObj* figure = nullptr;
};

class ProbeHtmlView;

// What the commands asked of the rest of the program, in order.
struct RecordingMenuServices : MenuCommandServices {
    std::vector<std::string> calls;
    int dialogAnswer = plat::IDCANCEL;
    int sessionState = -1;
    PasswordBlock passwordFill{};
    int RunDialog(const std::string& dialogClass, plat::Window*) override
    {
        calls.push_back("dialog " + dialogClass);
        return dialogAnswer;
    }
    void ShowWindow(const std::string& windowClass, plat::Window*) override { calls.push_back("window " + windowClass); }
    int RunChangePassword(PasswordBlock& block, plat::Window*) override
    {
        calls.push_back("password " + std::string(reinterpret_cast<const char*>(block.data())));
        for (std::size_t i = 64; i < block.size(); ++i) block[i] = passwordFill[i];
        return dialogAnswer;
    }
    int RunDataDownload(plat::Window*, int mode) override
    {
        calls.push_back("download " + std::to_string(mode));
        return plat::IDOK;
    }
    void PostAppThreadMessage(plat::MsgId msg) override { calls.push_back("thread " + std::to_string(msg)); }
    bool OpenUrl(const std::string& url) override
    {
        calls.push_back("url " + url);
        return urlOpens;
    }
    bool urlOpens = true;
    bool StartProgram(const std::string& program, std::string* error) override
    {
        calls.push_back("start " + program);
        if (!programStarts && error) *error = "missing";
        return programStarts;
    }
    // The names asked for, in order; the first is found in the folder named here (empty: none is).
    std::string FindProgram(const std::vector<std::string>& names) override
    {
        std::string call = "find";
        for (const std::string& name : names) call += " " + name;
        calls.push_back(call);
        return programFolder.empty() || names.empty() ? std::string() : programFolder + names.front();
    }
    std::string programFolder = "/opt/tools/";
    bool programStarts = false;
    int StockSessionState() override { return sessionState; }
    void RunStockBatch() override { calls.push_back("batch"); }
    void ClearBourseTable() override { calls.push_back("clear markets"); }
    int RunCommSettings() override
    {
        calls.push_back("comm settings");
        return commSettingsAnswer;
    }
    int commSettingsAnswer = -1;
    void OpenInfoBrowser(plat::Window*, const std::string& title, const std::vector<InfoIndexRecord>& records,
                         int kind) override
    {
        calls.push_back("browser " + title + " " + std::to_string(records.size()) + " " + std::to_string(kind));
    }
    void RunMenuAction(const std::string& action) override { calls.push_back("action " + action); }
};

// A frame whose session and request calls are recorded.
class SessionFrame : public CKtChildFrame {
public:
    int PostRequest(void* request, int size, int flags, int kind) override
    {
        const auto* b = static_cast<const std::uint8_t*>(request);
        posted.emplace_back(std::vector<std::uint8_t>(b, b + size), flags, kind);
        return 1;
    }
    int Login(int kind) override
    {
        calls.push_back("login");
        return 0;
    }
    int Logout(int kind) override
    {
        calls.push_back("logout " + std::to_string(kind));
        return 0;
    }
    void ReloadAfterDownload() override { calls.push_back("reload"); }
    void ReleaseTrendFiles() override { ++trendReleases; }
    int trendReleases = 0;
    plat::LParam OnMainRequest(plat::WParam w, plat::LParam l) override
    {
        mainRequests.push_back(w);
        return 0;
    }
    // "Compile Drag Data" reaching the frame: wParam, the record's request code and its text.
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l) override
    {
        if (const auto* info = reinterpret_cast<const DragDataInfo*>(l))
            dragged.emplace_back(w, info->request, plat::fromGbk(info->text));
        return CKtChildFrame::OnCompileDragData(w, l);
    }
    // Characters relayed to the frame, which its keyboard lookup takes.
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override
    {
        chars.push_back(ch);
        CKtChildFrame::onChar(ch, repeat, flags);
    }
    std::vector<std::uint32_t> chars;
    std::vector<std::tuple<std::vector<std::uint8_t>, int, int>> posted;
    std::vector<std::string> calls;
    std::vector<plat::WParam> mainRequests;
    std::vector<std::tuple<plat::WParam, int, std::string>> dragged;
};

// A frame with one probe page as its active view.
class MenuCommandTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        frametest::FrameTest::SetUp();
        SetMenuCommandServicesForTests(&menuServices);
        frame = Open<SessionFrame>("commands", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        // The first frame's start may have shown its own boxes; the commands' boxes count.
        plat::App::processEvents(0);
        boxes.clear();
    }
    void TearDown() override
    {
        if (page.exists()) page.destroy();
        SetMenuCommandServicesForTests(nullptr);
        frametest::FrameTest::TearDown();
    }
    void ShowPage(int kind)
    {
        ASSERT_TRUE(page.createChild(*frame, plat::Rect{0, 0, 400, 300}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
        page.SetViewKind(kind);
        frame->setActiveView(&page, false);
    }
    void Command(std::uint32_t id) { frame->send(plat::WM_COMMAND, id, 0); }
    RecordingMenuServices menuServices;
    SessionFrame* frame = nullptr;
    ProbePage page;
};

} // namespace menutest
