// The tool bar of every child frame: buttons loaded from a tool bar resource whose id becomes
// the bar id; a double-click does not float it. Also the tool bar resources themselves.
#pragma once

#include "controls/ToolBarEx.h"
#include "platform/controls/Resources.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A tool bar resource: image size and the command ids (0 a separator) under the raw type
// "TOOLBAR", its image strip a bitmap of the same id. False when the id is taken.
inline constexpr std::string_view kToolBarResourceType = "TOOLBAR";
bool AddToolBarResource(std::uint32_t id, int imageWidth, int imageHeight,
                        const std::vector<std::uint16_t>& commands, plat::ImageMaker strip);
// Replaces the bar's images and buttons with those of a tool bar resource; false when it is
// missing or malformed (the bar is left as it was).
bool LoadToolBarResource(plat::ToolBarCtrl& bar, std::uint32_t resourceId);

class CKtCJToolBar : public CToolBarEx {
public:
    CKtCJToolBar() = default;

    // Bar id := the resource id; loads the images and buttons, reloads the records and lays
    // the bar out; the load's result (the other steps run either way).
    bool LoadToolBar(std::uint32_t resourceId);
    void DrawGripper(plat::Dc& dc, const plat::Rect& rect) override { CToolBarEx::DrawGripper(dc, rect); }

protected:
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override {}

private:
    bool LoadResource(std::uint32_t resourceId);
};

// The program's export stamp: one instance lives from start-up to exit.
class CKtControlExport {
public:
    virtual ~CKtControlExport() = default;
};
