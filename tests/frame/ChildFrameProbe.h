// What the tests read and set on a child frame beside its own interface: the commands it
// received, its counters and the state no program code reads back.
#pragma once

#include "frame/KtChildFrame.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ChildFrameProbe {
    using Frame = CKtChildFrame;
    // The commands the frame received, in order (what grids and controls send it).
    static const std::vector<std::uint32_t>& GetReceivedCommands(const Frame& f) { return f.m_receivedCommands; }
    static void ClearReceivedCommands(Frame& f) { f.m_receivedCommands.clear(); }
    // The page and address commands recorded, in order, and the programs started with their ids.
    static const std::vector<std::string>& GetRecordedCommands(const Frame& f) { return f.m_commands.m_recordedCommands; }
    static const std::vector<std::pair<std::string, int>>& GetStartedPrograms(const Frame& f) { return f.m_commands.m_startedPrograms; }
    static int GetCodeListRefreshes(const Frame& f) { return f.m_nCodeListRefreshes; }
    static const std::string& GetLastLayout(const Frame& f) { return f.m_lastLayout; }
    static const std::string& GetSubTitle(const Frame& f) { return f.m_strSubTitle; }
    static const std::vector<formula::CExpression*>& GetDroppedFormulas(const Frame& f) { return f.m_droppedFormulas; }
    // The pages SwitchFocusPage moved the focus to, in order.
    static const std::vector<plat::WindowId>& GetSwitchedPages(const Frame& f) { return f.m_switchedPages; }
    static void SetPageResizeAttributes(Frame& f, bool canResize, bool autoScale)
    {
        f.m_bCanResizeWindow = canResize;
        f.m_bAutoScalePage = autoScale;
    }
    static std::uint32_t GetFrameState(const Frame& f) { return f.m_dwFrameState; }
    static int GetPageOpenedCount(const Frame& f) { return f.m_nPageOpened; }
    static int GetFocusHistorySize(const Frame& f) { return int(f.m_arFocusHistory.size()); }
    // n = 0: the latest earlier focus view; null past the history or for a view that is gone.
    static plat::Window* GetFocusHistory(const Frame& f, int n)
    {
        if (n < 0 || n >= int(f.m_arFocusHistory.size())) return nullptr;
        return plat::Window::fromId(f.m_arFocusHistory[f.m_arFocusHistory.size() - 1 - std::size_t(n)]);
    }
    static int GetSplitSide(const Frame& f) { return f.m_nSplitSide; }
    static const std::vector<int>& GetPreparedLoginTypes(const Frame& f) { return f.m_session.m_preparedLoginTypes; }
    // A prompt file is being fetched (the worker has not answered yet).
    static bool IsPromptFetching(const Frame& f) { return f.m_bPromptFetching; }
    // The last notice the session showed (a refusal or a failed connect).
    static const std::string& GetSessionNotice(const Frame& f) { return f.m_session.m_strSessionNotice; }
    // The connection tip a failed connect shows once per login (null until then).
    static CKtDataTip* GetConnectionTip(const Frame& f) { return f.m_session.m_connectionTip.get(); }
    static CViewCutPage* GetMainPage(const Frame& f) { return f.m_pMainPage; }
    // The frame's home-page view, which takes 30012, 30013 and 30038 without a page.
    static void SetHtmlView(Frame& f, plat::View* view) { f.m_htmlView = view ? view->id() : 0; }
    static int GetLayoutSettingsFlag(const Frame& f, int n) { return f.m_commands.m_layoutSettings[n & 1]; }
};
