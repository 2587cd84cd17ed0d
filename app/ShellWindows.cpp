#include "app/ShellWindows.h"

#include "app/bars/DlgToolBarInfoTree.h"
#include "app/bars/TitlePanelMaker.h"
#include "app/title/MainFrmTopTitle.h"
#include "app/title/TitleServices.h"
#include "dialogs/DlgPrompt.h"
#include "app/mainframe/KtStatusWnd.h"
#include "info/browser/HtmlInfoDlg.h"
#include "info/dialogs/NalPrompList.h"
#include "frame/bars/DialogBarRegistry.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <memory>

namespace {

// A notice pop-up showing the text, owned by the caller.
std::unique_ptr<plat::Window> makePrompt(plat::Window& owner, const std::string& text)
{
    auto prompt = std::make_unique<CDlgPrompt>(&owner, nullptr, text);
    prompt->ShowPrompt(plat::SW_SHOW);
    return prompt;
}

// The title buttons' notices are files: their text is shown.
std::unique_ptr<plat::Window> makeFilePrompt(plat::Window& owner, const std::string& path)
{
    std::string bytes;
    if (!plat::readFile(path, bytes))
        return nullptr;
    return makePrompt(owner, plat::textFileToUtf8(bytes));
}

} // namespace

void ConnectShellWindows()
{
    SetNoticePopupFactory(makeFilePrompt);
    InstallFrameBarFactory();
    SetInfoTipPopupMaker([](plat::Window& owner, const std::string& text) { return makePrompt(owner, text); });
    SetInfoTreeBarHandlers(
        [](plat::ControlBar& bar, int page) {
            if (auto* tree = dynamic_cast<CDlgToolBarInfoTree*>(&bar)) tree->SelectTab(page);
        },
        [](CMainFrame& frame) -> plat::ControlBar* { return CreateLeftDockBar(frame); });
    // The title bar's panels are hypertext dialogs (only the left bar's panel tests clicks for
    // express downloads).
    SetHypertextWindowFactory([](plat::Window& parent, const std::string& page, int face, int kind) {
        auto dlg = std::make_unique<CHtmlInfoDlg>(&parent, nullptr, page, face, kind, CHtmlInfoDlg::kPanelTemplate, 1);
        if (!dlg->exists()) return std::unique_ptr<plat::Window>();
        return std::unique_ptr<plat::Window>(std::move(dlg));
    });
    // The hypertext status strips are title panels on their pages. The title-button panels of
    // the top and left bars are not made here: no button file ships for them.
    SetTitlePanelMaker([](plat::Window& parent, const TitlePanelSpec& spec) {
        TitlePanel panel;
        if (spec.kind != kTitlePanelHypertext) return panel;
        auto title = std::make_unique<CMainFrmTopTitle>(spec.kind, spec.orientation, spec.pageName, spec.sourceKind,
                                                        spec.displayKind, spec.noLeftWidth);
        if (!title->createChild(parent, plat::Rect{}, spec.id, plat::WS_CHILD | plat::WS_VISIBLE)) return panel;
        CMainFrmTopTitle* made = title.get();
        panel.htmlWindow = [made] { return made->GetHypertextView(); };
        panel.window = std::move(title);
        return panel;
    });
    SetPromptListRunner(RunPromptList);
}
