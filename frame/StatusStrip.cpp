#include "frame/StatusStrip.h"

#include "frame/ChildFrames.h"
#include "frame/bars/DialogBarRegistry.h"
#include "app/bars/DlgToolBarStatus.h"
#include "app/mainframe/KtStatusWnd.h"
#include "platform/frame/MdiFrame.h"
#include "quote/KtExchangeRate.h"

namespace {

constexpr std::uint32_t kStatusStripDialog = kDialogBarTemplate;
constexpr std::uint32_t kStatusStripStyle = 0x8230;

} // namespace

int CreateStatusStrip(plat::MdiFrame* frame)
{
    if (!frame) frame = GetMainFrameWindow();
    if (!frame) return 0;
    BarMap* map = GetBarMapOf(frame);
    if (map && !map->count(kStatusStripBarKey)) {
        auto bar = std::make_unique<CDlgToolBarStatus>();
        if (bar->Create(frame, kStatusStripDialog, kStatusStripStyle, kStatusStripDialog)) {
            CDlgToolBarStatus* raw = frame->adopt(std::move(bar));
            (*map)[kStatusStripBarKey] = raw;
            g_pStatusWnd = raw->CreateStatusChildren(&g_pStatusWnd);
        }
    }
    EnsureExchangeRate();
    return 1;
}
