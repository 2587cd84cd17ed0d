#include "app/ProgramStateUpgrade.h"

#include "app/ProgramStateLine.h"
#include "frame/ChildFrames.h"
#include "common/FolderBuilder.h"
#include "frame/download/UpgradeCheck.h"
#include "platform/base/FileStamp.h"
#include "platform/base/Path.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/ActiveWindow.h"
#include "platform/ui/Window.h"

#include <optional>

void DescribeUpgradeState(std::string& out)
{
    // Asked at every write of the state: the folder's stamp answers while nothing came or went.
    // Its path asked for again only in another program folder: each ask makes sure of the folder
    // on the disk, a look at it for every picture.
    static std::optional<plat::FileExistsCheck> list;
    static std::string programDir;
    if (const std::string dir = GetProgramDir(); !list || dir != programDir) {
        programDir = dir;
        list.emplace(GetUserDataPath(4) + kClientVersionFile);
    }
    AddStateLine(out, "upgradelist", list->exists() ? "1" : "0");
    AddStateLine(out, "upgradeworker", std::to_string(GetUpgradeWorkerStarts()));
    std::string box;
    const plat::Window* active = plat::Window::fromId(plat::activeWindow());
    const plat::MdiFrame* main = GetMainFrameWindow();
    // Any window of the program but the main one: its caption, then its texts.
    if (active && (!main || active->id() != main->id())) {
        box = active->text();
        for (const plat::Window* child : active->children())
            if (!child->text().empty()) box += "|" + child->text();
    }
    AddStateLine(out, "boxtext", box);
}
