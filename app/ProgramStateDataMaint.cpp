#include "app/ProgramStateDataMaint.h"

#include "app/OpenPromptThread.h"
#include "app/ProgramStateLine.h"
#include "dialogs/DlgPrompt.h"
#include "dialogs/datamaint/DownloadData.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

namespace {

// The rows the picture names: the market types of the first exchanges are enough to pick one.
constexpr int kShownRows = 12;

CDataBuildData* FindBuildPage(plat::Window& parent, int depth = 0)
{
    if (depth > 4) return nullptr;
    for (plat::Window* child : parent.children()) {
        if (!child || !child->isVisible()) continue;
        if (auto* page = dynamic_cast<CDataBuildData*>(child)) return page;
        if (CDataBuildData* page = FindBuildPage(*child, depth + 1)) return page;
    }
    return nullptr;
}

} // namespace

void DescribeDataMaintState(std::string& out)
{
    for (plat::WindowId id : StateTopLevelWindows()) {
        plat::Window* window = plat::Window::fromId(id);
        // Only the data sheet holds the page: the main window's many children are not walked
        // (nor are hidden windows cast).
        if (!window || !window->isVisible()) continue;
        auto* sheet = dynamic_cast<CDownloadData*>(window);
        if (!sheet) continue;
        CDataBuildData* page = FindBuildPage(*sheet);
        if (!page || !page->m_list.exists()) continue;
        COstListCtrlBase& list = page->m_list;
        for (int row = 0; row < list.getItemCount() && row < kShownRows; ++row) {
            plat::Rect r;
            if (!list.getItemRect(row, &r, plat::LVIR_BOUNDS) || r.top >= list.clientRect().bottom) break;
            const plat::Point at = list.clientToScreen(plat::Point{r.left + 20, (r.top + r.bottom) / 2});
            plat::LvItem item;
            item.mask = plat::LVIF_IMAGE;
            item.iItem = row;
            const bool checked = list.getItem(item) && item.iImage == 1;
            AddStateLine(out, "buildrow", list.getItemText(row, 0) + "|" + std::to_string(at.x) + "," +
                                              std::to_string(at.y) + (checked ? "|checked" : ""));
        }
        break;
    }
    for (int mode : {0, 1}) {
        COpenPromptThread* thread = GetNoticeThread(mode);
        CDlgPrompt* notice = thread ? thread->GetNotice() : nullptr;
        if (notice && notice->exists() && notice->isVisible()) AddStateLine(out, "notice", notice->GetText());
    }
}
