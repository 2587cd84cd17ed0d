#include "frame/replay/HisMainWnd.h"

#include "frame/ChildFrames.h"
#include "common/AppServices.h"
#include "common/settings/KtConfigBase.h"
#include "dialogs/DlgHisBuySellSetDate.h"
#include "frame/replay/HisFrameWnd.h"
#include "frame/replay/ReplayDays.h"
#include "host/CommandIds.h"
#include "platform/base/Archive.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Screen.h"

namespace {

constexpr plat::Size kReplayDefaultSize{600, 500};
constexpr std::size_t kPlacementBytes = 44;
constexpr std::uint32_t kPlacementShowNormal = 1;
constexpr int kHitClose = 20;

std::unique_ptr<CHisMainWnd>& replayWindowSlot()
{
    static std::unique_ptr<CHisMainWnd> window;
    return window;
}

std::function<bool(int, int&)>& dayChooser()
{
    static std::function<bool(int, int&)> chooser;
    return chooser;
}

std::string& replayProfileOverride()
{
    static std::string path;
    return path;
}

std::string replayProfile()
{
    if (!replayProfileOverride().empty()) return replayProfileOverride();
    const AppServices* app = GetAppServices();
    return app ? app->GetProfileFile() : std::string();
}

// The application profile as a settings file: binary values are kept as hex letters.
class ReplayProfile : public CKtConfigBase {
public:
    explicit ReplayProfile(std::string path) : m_path(std::move(path)) {}
    std::string GetFileName() override { return m_path; }

private:
    std::string m_path;
};

std::string replayCaption()
{
    std::string title = plat::resources::string(kReplayResourceId).value_or(kReplayTitle);
    if (const std::size_t nl = title.find('\n'); nl != std::string::npos) title.resize(nl);
    return title;
}

// The window placement record: length, flags, show command, minimum and maximum position and
// the normal rectangle, eleven 32-bit values.
std::vector<std::uint8_t> placementBytes(const plat::Window& window)
{
    const plat::Rect r = window.windowRect();
    plat::Archive ar;
    ar.writeU32(kPlacementBytes);
    ar.writeU32(0);
    ar.writeU32(kPlacementShowNormal);
    for (int i = 0; i < 4; ++i) ar.writeI32(-1);
    ar.writeI32(r.left);
    ar.writeI32(r.top);
    ar.writeI32(r.right);
    ar.writeI32(r.bottom);
    return ar.take();
}

bool restorePlacement(plat::Window& window)
{
    const std::string profile = replayProfile();
    if (profile.empty()) return false;
    std::vector<std::uint8_t> bytes;
    ReplayProfile config(profile);
    if (!config.GetBinary(kReplayProfileSection, kReplayProfileSection, bytes) || bytes.size() != kPlacementBytes)
        return false;
    plat::Archive ar(bytes.data(), bytes.size());
    std::uint32_t length = 0, flags = 0, show = 0;
    std::int32_t skip = 0;
    plat::Rect r;
    ar.readU32(length), ar.readU32(flags), ar.readU32(show);
    for (int i = 0; i < 4; ++i) ar.readI32(skip);
    ar.readI32(r.left), ar.readI32(r.top), ar.readI32(r.right), ar.readI32(r.bottom);
    if (!ar.ok() || length != kPlacementBytes || r.width() <= 0 || r.height() <= 0) return false;
    // A place kept on a larger screen comes back inside this one, no larger than it.
    if (const plat::Rect area = plat::workArea(); area.width() > 0 && area.height() > 0) {
        const int w = std::min(r.width(), area.width()), h = std::min(r.height(), area.height());
        const int x = std::clamp(r.left, area.left, area.right - w), y = std::clamp(r.top, area.top, area.bottom - h);
        r = plat::Rect{x, y, x + w, y + h};
    }
    window.moveWindow(r);
    return true;
}

void centreReplayWindow(plat::Window& window)
{
    const plat::Size screen = plat::screenSize();
    const int x = std::max(0, (screen.cx - kReplayDefaultSize.cx) / 2);
    const int y = std::max(0, (screen.cy - kReplayDefaultSize.cy) / 2);
    window.moveWindow(plat::Rect{x, y, x + kReplayDefaultSize.cx, y + kReplayDefaultSize.cy});
}

plat::Image drawReplayIcon()
{
    plat::Bitmap bitmap(32, 32);
    bitmap.fill(plat::rgb(0, 0, 96));
    for (int i = 4; i < 28; ++i) {
        bitmap.setPixel(i, 24 - i / 2, plat::rgb(255, 255, 0));
        bitmap.setPixel(i, 28, plat::rgb(200, 200, 200));
    }
    return plat::Image(bitmap);
}

} // namespace

void RegisterReplayResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    namespace res = plat::resources;
    res::addString(kReplayResourceId, kReplayTitle);
    res::addMenu(kReplayResourceId,
                 plat::MenuTemplate{{plat::menuPopup("历史回忆", {plat::menuItem(kCmdReplayPrevDay, "前一日"),
                                                                 plat::menuItem(kCmdReplayNextDay, "后一日"),
                                                                 plat::menuItem(kCmdReplayChooseDay, "自定义")})}});
    res::addIcon(kReplayIconId, drawReplayIcon);
}

CHisMainWnd::CHisMainWnd() = default;

CHisMainWnd::~CHisMainWnd()
{
    if (m_pFrame) m_pFrame->destroy();
}

int CHisMainWnd::onCreate()
{
    if (plat::MdiFrame::onCreate() == -1) return -1;
    if (auto icon = plat::resources::icon(kReplayIconId)) {
        setIcon(*icon, true);
        setIcon(*icon, false);
    }
    m_pFrame = std::make_unique<CHisFrameWnd>();
    if (!m_pFrame->createChild(*this, replayCaption())) {
        m_pFrame.reset();
        return -1;
    }
    m_pFrame->maximize();
    return 0;
}

void CHisMainWnd::onDestroy()
{
    const std::string profile = replayProfile();
    if (!profile.empty()) {
        const std::vector<std::uint8_t> bytes = placementBytes(*this);
        ReplayProfile(profile).WriteBinary(kReplayProfileSection, kReplayProfileSection, bytes.data(), bytes.size());
    }
    if (m_pFrame) m_pFrame->destroy();
    plat::MdiFrame::onDestroy();
}

// The close box only hides the window; the program's shut-down destroys it.
void CHisMainWnd::onClose() { show(plat::SW_HIDE); }

bool CHisMainWnd::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    int step = 0;
    switch (id) {
    case kCmdReplayPrevDay: step = -1; break;
    case kCmdReplayNextDay: step = 1; break;
    case kCmdReplayChooseDay: step = 0; break;
    case kCmdContextHelp: return true;
    default: return plat::MdiFrame::onCommand(id, code, from);
    }
    // The replay window's own current frame.
    CKtChildFrame* current = GetCurrentChildFrame(this);
    if (current && current->GetActivePage()) StepReplayDay(step);
    if (step == 0 || (current && current->GetActivePage())) setFocus();
    return true;
}

void CHisMainWnd::onNcLButtonDown(int hitTest, plat::Point screenPt)
{
    if (hitTest == kHitClose) {
        show(plat::SW_HIDE);
        return;
    }
    plat::MdiFrame::onNcLButtonDown(hitTest, screenPt);
}

CHisMainWnd* GetReplayWindow()
{
    std::unique_ptr<CHisMainWnd>& slot = replayWindowSlot();
    if (slot && !slot->exists()) slot.reset();
    return slot.get();
}

CHisFrameWnd* GetReplayFrame(bool create)
{
    CHisMainWnd* window = GetReplayWindow();
    if (!window && create) {
        RegisterReplayResources();
        auto made = std::make_unique<CHisMainWnd>();
        if (!made->createMain(replayCaption(), plat::Rect{0, 0, kReplayDefaultSize.cx, kReplayDefaultSize.cy},
                              plat::WS_OVERLAPPEDWINDOW))
            return nullptr;
        if (auto menu = plat::resources::menu(kReplayResourceId)) made->setMenu(*menu);
        if (!restorePlacement(*made)) centreReplayWindow(*made);
        replayWindowSlot() = std::move(made);
        window = replayWindowSlot().get();
    }
    return window ? window->GetReplayFrame() : nullptr;
}

void HideReplayWindow()
{
    if (CHisMainWnd* window = GetReplayWindow(); window && window->isVisible()) window->show(plat::SW_HIDE);
}

void CloseReplayWindow()
{
    if (CHisMainWnd* window = GetReplayWindow()) window->destroy();
    replayWindowSlot().reset();
}

void SetReplayDayChooser(std::function<bool(int, int&)> chooser) { dayChooser() = std::move(chooser); }

void StepReplayDay(int step)
{
    CHisFrameWnd* frame = GetReplayFrame(false);
    ReplayRecord* record = frame ? frame->GetReplayRecord() : nullptr;
    if (!record) return;
    int day = record->day;
    if (step == 1 || step == -1) {
        day = StepTradingDay(day, step);
    } else {
        int chosen = day;
        if (dayChooser()) {
            if (!dayChooser()(record->day, chosen)) return;
        } else {
            CDlgHisBuySellSetDate dialog(record->day, GetReplayWindow());
            if (dialog.doModal() != plat::IDOK) return;
            chosen = dialog.GetDay();
        }
        if (chosen == record->day) return;
        day = chosen;
    }
    if (IsDayAfterMarketNow(day)) {
        plat::messageBox(GetReplayWindow(), ReplayRefusal(day));
        return;
    }
    ReplayRecord next = *record;
    next.day = day;
    next.valuePointer = nullptr;
    frame->ShowReplay(&next);
}

void SetReplayProfileForTests(const std::string& path) { replayProfileOverride() = path; }
