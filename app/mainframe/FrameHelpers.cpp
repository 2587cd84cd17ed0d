#include "app/mainframe/FrameHelpers.h"

#include "frame/ChildFrames.h"
#include "app/KtControlApp.h"
#include "app/mainframe/MainFrame.h"
#include "controls/OstMenu.h"
#include "frame/KtChildFrame.h"
#include "platform/controls/FolderDialog.h"
#include "platform/controls/Dialog.h"
#include "platform/frame/View.h"
#include "view/ViewCutPage.h"

#include <optional>

namespace {

constexpr const char* kSubTitleSection = "system";
constexpr const char* kSubTitleNameOnlyKey = "子标题不显示页面名称";

// Read once on first use; a change needs a restart.
std::optional<int> g_subTitleNameOnly;

} // namespace

std::string MakeFrameSubTitle(const std::string& title, const std::string& name, bool nameOnly)
{
    if (nameOnly || title.empty()) return name;
    if (name.empty()) return {};
    return title + "-" + name;
}

void GetFrameSubTitle(std::string name, int keep)
{
    CKtChildFrame* frame = GetCurrentChildFrame(nullptr);
    if (!frame) return;
    if (keep == 0 && name.empty())
        if (CViewCutPage* page = frame->GetActivePage()) name = page->text();
    if (!g_subTitleNameOnly) {
        CKtControlApp* app = GetKtControlApp();
        g_subTitleNameOnly = app ? app->GetProfileInt(kSubTitleSection, kSubTitleNameOnlyKey, 0) : 0;
    }
    const std::string subTitle = MakeFrameSubTitle(frame->GetFrameTitle(), name, *g_subTitleNameOnly != 0);
    if (CMainFrame* main = GetMainFrame()) {
        frame->SetSubTitle(subTitle);
        main->drawMenuBar();
    }
}

void ResetFrameSubTitleOptionForTests() { g_subTitleNameOnly.reset(); }

std::string BrowseForFolder(const std::string& title, int)
{
    plat::FolderDialog dialog(title, {}, GetMainFrame());
    if (dialog.doModal() != plat::IDOK || dialog.folder().empty()) return {};
    return dialog.folder() + "/";
}

int CopyMenuTree(std::vector<std::unique_ptr<COstMenu>>& owners, plat::Menu* target,
                 const plat::Menu* source, int depth)
{
    if (!target || !source) return 0;
    if (depth == -1) owners.clear();
    for (int pos = 0; pos < source->getMenuItemCount(); ++pos) {
        const std::string text = source->getMenuString(std::uint32_t(pos), plat::MF_BYPOSITION);
        const int id = source->getMenuItemId(pos);
        if (id == -1) {
            const plat::Menu* sub = source->getSubMenu(pos);
            if (!sub) continue;
            auto copy = std::make_unique<COstMenu>();
            CopyMenuTree(owners, copy.get(), sub, 1);
            target->appendPopup(text, *copy);
            owners.push_back(std::move(copy));
        } else if (id == 0) {
            target->appendSeparator();
        } else {
            target->appendMenu(plat::MF_STRING, std::uint32_t(id), text);
        }
    }
    return 1;
}
