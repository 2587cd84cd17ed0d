#include "host/CommandIds.h"
#include "quote/right/DefMassData.h"

#include "common/settings/PublicData.h"
#include "controls/OstButton.h"
#include "host/DialogOpeners.h"
#include "host/KeyBindings.h"
#include "host/PageAccess.h"
#include "host/WorkspacePages.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "quote/GridTableInfo.h"
#include "quote/reports/GridMassData.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t kButtonStyle = 0x5000000B;  // WS_CHILD | WS_VISIBLE | BS_OWNERDRAW
constexpr int kButtonDrawStyle = 1;
constexpr const char* kButtonTip = "大单级别设置";
constexpr const char* kLegendFont = "图元内文本";
constexpr const char* kLegendBack = "背景";
constexpr const char* kLegendFormat = " >= %i手 < %i手的大单";
constexpr int kLegendIndent = 20;
constexpr int kLegendBand = 20;
constexpr std::uint32_t kMassGridStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP;

// The keys that open or page the table's rows are the active page's.
bool IsPageKey(std::uint32_t key)
{
    switch (KeyCommandFor(KeyContext::Table, key)) {
    case KeyCommand::Open: case KeyCommand::OpenChart: case KeyCommand::TradeDetail: case KeyCommand::PriceTable:
    case KeyCommand::PagePrev: case KeyCommand::PageNext: case KeyCommand::First: case KeyCommand::Last:
        return true;
    default:
        return false;
    }
}

} // namespace

CDefMassData::CDefMassData() = default;

CDefMassData::~CDefMassData() { DestroyGrid(); }

CGridMassData* CDefMassData::GetMassGrid() const { return dynamic_cast<CGridMassData*>(GetGrid()); }

void CDefMassData::DestroyGrid()
{
    if (m_pButton) m_pButton->destroy();
    m_pButton.reset();
    CDefRightBase::DestroyGrid();
}

CKtGridCtrl* CDefMassData::CreateGrid()
{
    if (GetGrid()) return GetGrid();
    return InstallGrid(std::make_unique<CGridMassData>());
}

CKtGridCtrl* CDefMassData::InstallGrid(std::unique_ptr<CGridMassData> grid)
{
    if (!grid || !exists()) return nullptr;
    CGridMassData* made = grid.get();
    if (!made->Create(plat::Rect{}, this, kMassPanelGridId, kMassGridStyle)) return nullptr;
    AdoptGrid(std::move(grid));
    GridTableInfo info;
    info.fixedRows = 1;
    info.countWord = 1;
    made->SetupTable(&info);
    return made;
}

int CDefMassData::onCreate()
{
    if (CDefRightBase::onCreate() < 0) return -1;
    auto button = std::make_unique<COstButton>();
    if (button->create({}, kButtonStyle, plat::Rect{1, 0, 16, 16}, *this, kMassSettingsButtonId)) {
        button->m_nBorderStyle = kButtonDrawStyle;
        button->SetTooltipText(kButtonTip);
        // A missing bitmap hides the button.
        button->LoadBitmaps(kMassSettingsBitmap);
        m_pButton = std::move(button);
    }
    return 0;
}

bool CDefMassData::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id >= kMassSettingsFirst && id <= kMassSettingsLast) {
        OnSettingsCommand(id);
        return true;
    }
    return CDefRightBase::onCommand(id, code, from);
}

bool CDefMassData::OnSettingsCommand(std::uint32_t)
{
    CGridMassData* grid = GetMassGrid();
    if (!grid) return false;
    MassOrderClass copy = grid->GetOrderClass();
    std::string answer;
    const std::string levels = std::to_string(copy.begin) + " " + std::to_string(copy.end);
    if (OpenDialog("CDlgMassSetting " + levels, this, true, &answer) != plat::IDOK) return false;
    int lower = 0, upper = 0;
    if (std::sscanf(answer.c_str(), "%d %d", &lower, &upper) != 2) return false;
    grid->SetLevels(std::int16_t(lower), std::int16_t(upper));
    grid->SaveLevels();
    grid->RequestRowData(-1, -1, 2, 0);
    invalidate();
    return true;
}

plat::LParam CDefMassData::OnParentMsg(plat::WParam w, plat::LParam l)
{
    CGridMassData* grid = GetMassGrid();
    if (grid && l && reinterpret_cast<plat::Window*>(w) == static_cast<plat::Window*>(grid)) {
        auto* record = reinterpret_cast<plat::Msg*>(l);
        const auto key = static_cast<std::uint32_t>(record->wParam);
        if (IsPageKey(key)) {
            plat::Window* page = PageWindowOf(WorkspaceCurrentPage());
            if (!page) return 0;
            page->send(plat::WM_KEYDOWN, key, 0);
            return 1;
        }
        // The arrows page the list instead of moving the focus row.
        if (key == plat::VK_UP || key == plat::VK_DOWN) {
            record->wParam = key == plat::VK_UP ? plat::VK_PRIOR : plat::VK_NEXT;
            return 0;
        }
        return CDefRightBase::OnParentMsg(w, l);
    }
    auto* request = reinterpret_cast<PanelRequestRecord*>(l);
    if (grid && request && w == kRightTabMassData && request->panelId == std::int32_t(kRightTabMassData)) {
        std::int16_t length = 0;
        const std::uint8_t serial = std::uint8_t(request->index ? *request->index : 0);
        std::unique_ptr<std::uint8_t[]> packet = grid->BuildRequest(request->stock, serial, &length, false);
        if (request->lengthOut) *request->lengthOut = packet ? length : 0;
        return reinterpret_cast<plat::LParam>(packet.release());
    }
    return CDefRightBase::OnParentMsg(w, l);
}

void CDefMassData::LayoutGrid(plat::Rect rect)
{
    CKtGridCtrl* grid = GetGrid();
    if (!grid || !grid->exists()) return;
    rect.top += kMassLegendHeight;
    grid->moveWindow(rect, true);
}

std::string CDefMassData::GetLegendText() const
{
    const CGridMassData* grid = GetMassGrid();
    if (!grid) return {};
    char text[96];
    std::snprintf(text, sizeof text, kLegendFormat, int(grid->GetLowerLevel()) * 100, int(grid->GetUpperLevel()) * 100);
    return text;
}

void CDefMassData::DrawExtra(plat::Dc& dc, const plat::Rect& client)
{
    if (!GetMassGrid()) return;
    const std::string text = GetLegendText();
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry(kLegendFont) : nullptr;
    ColorProperty* back = data ? data->FindColorEntry(kLegendBack) : nullptr;
    const plat::Color background = back ? back->crColor : plat::rgb(0, 0, 0);
    std::optional<plat::Font> old;
    if (font && font->GetFont()) old = dc.selectFont(*font->GetFont());
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(plat::rgb(255 - plat::redOf(background), 255 - plat::greenOf(background),
                              255 - plat::blueOf(background)));
    plat::Rect area = client;
    area.left += kLegendIndent;
    dc.fillSolidRect(plat::Rect{area.left, area.top, area.right, area.top + kLegendBand}, background);
    dc.drawText(text, area, 0);
    if (old) dc.selectFont(*old);
}
