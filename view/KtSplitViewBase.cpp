#include "host/Messages.h"
#include "view/KtSplitViewBase.h"

#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/settings/DlgTableSetting.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "host/WorkspaceFrames.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/DeferredDelete.h"
#include "platform/ui/Input.h"
#include "view/core/ContentItem.h"
#include "view/core/ST_SplitterWnd.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kUnitStyleTitleTop = 32;
constexpr int kUnitStyleTitleStrip = 256;
constexpr int kUnitStyleTipColours = 512;
constexpr int kUnitStyleLinkTitles = 1024;
constexpr int kUnitStyleLocked = 2048;
constexpr int kUnitStyleWidthLocked = 0x2000;
constexpr int kUnitStyleHeightLocked = 0x4000;
constexpr int kUnitStyleCodeLink = 0x8000;
constexpr int kUnitStyleFollowList = 0x8000000;
constexpr int kUnitStyle40516 = 0x20000000;
constexpr int kPageStyleContent = 2;
constexpr int kUnitTitleHeight = 21;
constexpr std::uint32_t kLinkDialogTemplate = CDlgTableSetting::kLinkTemplateId;

// The view kinds whose content item keeps its own instrument.
constexpr int kKeepCodeKinds[] = {130, 17, 320, 304};

constexpr const char* kUnitPrompt = "请用鼠标右键选择分析单元！";
constexpr const char* kPromptColourName = "分析单元提示";
constexpr const char* kUnitTitleBackName = "分析单元标题背景";
constexpr const char* kUnitTitleTextName = "分析单元标题文字";
constexpr const char* kActiveUnitName = "活动分析单元边框";
constexpr const char* kInactiveUnitName = "分析单元边框";
constexpr plat::Color kPromptFallback = plat::rgb(0xC0, 0xC0, 0xC0);
constexpr plat::Color kUnitBackFallback = plat::rgb(0, 0, 0);
constexpr plat::Color kTitleBackFallback = plat::rgb(0x30, 0x30, 0x60);
constexpr plat::Color kTitleTextFallback = plat::rgb(0xFF, 0xFF, 0xFF);
constexpr plat::Color kActiveUnitFallback = plat::rgb(0xFF, 0x80, 0x00);
constexpr plat::Color kInactiveUnitFallback = plat::rgb(0x60, 0x60, 0x60);
// The system's tool-tip colours (COLOR_INFOBK, COLOR_INFOTEXT).
constexpr plat::Color kInfoBack = plat::rgb(0xFF, 0xFF, 0xE1);
constexpr plat::Color kInfoText = plat::rgb(0, 0, 0);

std::int16_t g_unitCounter = 1;

plat::Color UnitColour(const char* name, plat::Color fallback)
{
    CPublicData* data = GetPublicData();
    ColorProperty* entry = data ? data->FindColorEntry(name) : nullptr;
    return entry ? entry->crColor : fallback;
}

} // namespace

int CKtSplitViewBase::s_nCtrlForTests = -1;

void CKtSplitViewBase::SetUnitCounter(std::int16_t next) { g_unitCounter = next; }

CKtSplitViewBase::CKtSplitViewBase()
{
    SetViewStyle(kUnitStyleTitleTop);
    Units().MakeUnit(g_unitCounter++);
}

std::vector<CKtSplitViewBase*> CKtSplitViewBase::GetFrameUnits()
{
    std::vector<CKtSplitViewBase*> units;
    PageFrame* frame = GetPageFrame();
    plat::Window* root = frame ? frame->AsWindow() : nullptr;
    if (!root) return units;
    std::function<void(plat::Window*)> walk = [&](plat::Window* w) {
        for (plat::Window* child : w->children()) {
            if (plat::isDeletePending(*child)) continue;
            if (auto* unit = dynamic_cast<CKtSplitViewBase*>(child); unit && unit->exists()) units.push_back(unit);
            walk(child);
        }
    };
    walk(root);
    return units;
}

int CKtSplitViewBase::onCreate()
{
    if (CKtTabManagerView::onCreate() == -1) return -1;
    // One more than the largest number of the frame's units, this one's own included.
    int largest = Units().Number();
    for (CKtSplitViewBase* unit : GetFrameUnits())
        if (unit != this) largest = std::max(largest, unit->Units().Number());
    Units().SetNumber(largest + 1);
    return 0;
}

std::string CKtSplitViewBase::GetTitleText()
{
    auto* inner = dynamic_cast<CViewCutPage*>(GetInnerView());
    if (!inner) return {};
    if (TestViewStyle(kUnitStyleTitleStrip)) {
        char text[64];
        std::snprintf(text, sizeof text, "分析单元：%i", Units().Number());
        return text;
    }
    return inner->GetTitleText();
}

plat::Rect CKtSplitViewBase::GetInnerRect()
{
    plat::Rect rc = CKtTabManagerView::GetInnerRect();
    if (GetInnerView() && TestViewStyle(kUnitStyleTitleStrip)) rc.top += kUnitTitleHeight;
    // Room for the unit frame when the frame holds more than one unit.
    if (GetFrameUnits().size() > 1) rc = plat::Rect{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    return rc;
}

std::string CKtSplitViewBase::GetShownPrompt() { return GetInnerView() ? std::string() : kUnitPrompt; }

void CKtSplitViewBase::onDraw(plat::Dc& dc)
{
    // The unit draws in pixels: prompt, title strip and its frame.
    dc.setMapMode(plat::MM_TEXT);
    dc.setWindowOrg(0, 0);
    dc.setViewportOrg(0, 0);
    const plat::Rect client = clientRect();
    if (GetInnerSplitter()) return;
    if (!GetInnerView()) {
        dc.fillSolidRect(client, kUnitBackFallback);
        plat::Rect text = client;
        dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColor(UnitColour(kPromptColourName, kPromptFallback));
        dc.drawText(kUnitPrompt, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    } else if (TestViewStyle(kUnitStyleTitleStrip)) {
        const bool tip = TestViewStyle(kUnitStyleTipColours) != 0;
        plat::Rect strip{client.left, client.top, client.right, client.top + kUnitTitleHeight};
        dc.fillSolidRect(strip, tip ? kInfoBack : UnitColour(kUnitTitleBackName, kTitleBackFallback));
        dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColor(tip ? kInfoText : UnitColour(kUnitTitleTextName, kTitleTextFallback));
        dc.drawText(GetTitleText(), strip, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    if (GetFrameUnits().size() > 1) {
        PageFrame* frame = GetPageFrame();
        const bool active = frame && GetInnerView() && frame->GetActiveViewEx() == GetInnerView();
        const plat::Color c = active ? UnitColour(kActiveUnitName, kActiveUnitFallback)
                                     : UnitColour(kInactiveUnitName, kInactiveUnitFallback);
        dc.fillSolidRect(plat::Rect{client.left, client.top, client.right, client.top + 1}, c);
        dc.fillSolidRect(plat::Rect{client.left, client.bottom - 1, client.right, client.bottom}, c);
        dc.fillSolidRect(plat::Rect{client.left, client.top, client.left + 1, client.bottom}, c);
        dc.fillSolidRect(plat::Rect{client.right - 1, client.top, client.right, client.bottom}, c);
    }
}

void CKtSplitViewBase::ReleaseSizeLocks()
{
    if (ST_SplitterWnd* inner = GetInnerSplitter()) inner->ResetMinSizes();
}

int CKtSplitViewBase::OnSplitCommand(int arg)
{
    if (auto* inner = dynamic_cast<CViewCutPage*>(GetInnerView())) return inner->OnSplitCommand(arg);
    return CViewCutPage::OnSplitCommand(arg);
}

int CKtSplitViewBase::InsertUnit(bool contentBelow)
{
    if (auto* inner = dynamic_cast<CViewCutPage*>(GetInnerView())) return inner->InsertUnit(contentBelow);
    return CViewCutPage::InsertUnit(contentBelow);
}

void CKtSplitViewBase::DeleteUnit()
{
    if (auto* inner = dynamic_cast<CViewCutPage*>(GetInnerView())) inner->DeleteUnit();
    else CViewCutPage::DeleteUnit();
}

plat::LParam CKtSplitViewBase::OnCommData(plat::WParam w, plat::LParam l)
{
    if (auto* inner = dynamic_cast<CViewCutPage*>(GetInnerView())) return inner->OnCommData(w, l);
    CViewCutPage::OnCommData(w, l);
    return -1;
}

int CKtSplitViewBase::RouteInnerCommand(int code, void* data)
{
    static const plat::MsgId dragData = plat::registerMessage(kMsgCompileDragData);
    auto* inner = dynamic_cast<CViewCutPage*>(GetInnerView());
    if (code == kDragQuery && inner) return int(inner->send(dragData, plat::WParam(code), reinterpret_cast<plat::LParam>(data)));
    return CKtTabManagerView::RouteInnerCommand(code, data);
}

bool CKtSplitViewBase::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (OnUnitCommand(id)) return true;
    return CKtTabManagerView::onCommand(id, code, from);
}

bool CKtSplitViewBase::ToggleUnitStyle(int bit)
{
    if (TestViewStyle(bit)) RemoveViewStyle(bit, true);
    else AddViewStyle(bit, true);
    return TestViewStyle(bit) != 0;
}

bool CKtSplitViewBase::LockUnitSize(bool width)
{
    auto* splitter = dynamic_cast<ST_SplitterWnd*>(parent());
    if (!splitter) return false;
    int size = 0;
    const int bit = width ? kUnitStyleWidthLocked : kUnitStyleHeightLocked;
    const std::uint32_t flags = TestViewStyle(bit) ? std::uint32_t(bit) : 0u;
    return splitter->LockPaneSize(this, &size, flags, width);
}

void CKtSplitViewBase::RunLinkSettings()
{
    const std::vector<CKtSplitViewBase*> units = GetFrameUnits();
    for (CKtSplitViewBase* unit : units) unit->AddViewStyle(kUnitStyleTitleStrip | kUnitStyleLinkTitles, true);
    AddViewStyle(kUnitStyleTipColours, true);
    {
        CDlgTableSetting dialog(this, kLinkDialogTemplate);  // the pane whose related pages are chosen
        dialog.DoModal();
    }
    RemoveViewStyle(kUnitStyleTipColours, true);
    for (CKtSplitViewBase* unit : GetFrameUnits()) unit->RemoveViewStyle(kUnitStyleTitleStrip | kUnitStyleLinkTitles, true);
}

bool CKtSplitViewBase::IsCtrlHeld() const
{
    if (s_nCtrlForTests >= 0) return s_nCtrlForTests != 0;
    return plat::getKeyState(plat::VK_CONTROL) < 0;
}

bool CKtSplitViewBase::OnUnitCommand(std::uint32_t id)
{
    const bool unitCommand = id == kCmdCloseTab || id == kCmdLinkSettings || id == kCmdLockUnit || id == kCmdLockWidth ||
                             id == kCmdLockHeight || id == kCmdCodeLink || id == kCmdFollowList || id == kCmdUnitLast;
    if (!unitCommand && !FindContentItem(id)) return false;
    if (GetInnerSplitter() || !IsPlainPage()) return true;
    if (PageFrame* frame = GetPageFrame()) frame->AddPageCounter(1);
    switch (id) {
    case kCmdCloseTab: {
        const int saved = TestViewStyle(kUnitStyleWidthLocked | kUnitStyleHeightLocked);
        RemoveViewStyle(kUnitStyleWidthLocked | kUnitStyleHeightLocked, false);
        LockUnitSize(true);
        LockUnitSize(false);
        if (saved) AddViewStyle(saved, false);
        CloseActiveTab();
        invalidate();
        return true;
    }
    case kCmdLinkSettings: RunLinkSettings(); return true;
    case kCmdLockUnit: ToggleUnitStyle(kUnitStyleLocked); return true;
    case kCmdLockWidth:
        ToggleUnitStyle(kUnitStyleWidthLocked);
        LockUnitSize(true);
        return true;
    case kCmdLockHeight:
        ToggleUnitStyle(kUnitStyleHeightLocked);
        LockUnitSize(false);
        return true;
    case kCmdCodeLink: ToggleUnitStyle(kUnitStyleCodeLink); return true;
    case kCmdFollowList: ToggleUnitStyle(kUnitStyleFollowList); return true;
    case kCmdUnitLast: ToggleUnitStyle(kUnitStyle40516); return true;
    default: return InsertContentItem(id);
    }
}

void CKtSplitViewBase::OnRButtonDown(std::uint32_t flags, int x, int y)
{
    m_menuCode = CodeInfo{};
    if (PageFrame* frame = CurrentPageFrame())
        if (const StockUserInfo* stock = frame->GetCurrentCode()) m_menuCode = stock->key;
    CKtTabManagerView::OnRButtonDown(flags, x, y);
}

void CKtSplitViewBase::OnRButtonUp(std::uint32_t flags, int x, int y)
{
    PageFrame* frame = CurrentPageFrame();
    if (IsSpecialState() || !frame) {
        CKtTabManagerView::OnRButtonUp(flags, x, y);
        return;
    }
    // The frame hands the chosen item to its active unit: this one.
    frame->ActivateView(this, true);
    TrackPopup(nullptr, 0, 0, CopyContentMenu(), frame->AsWindow());
    m_menuCode = CodeInfo{};
}

bool CKtSplitViewBase::InsertContentItem(std::uint32_t id)
{
    if (GetInnerView() && !IsCtrlHeld()) CloseActiveTab();
    ContentItem* item = FindContentItem(id);
    if (!item || item->viewClass.empty()) return true;
    const std::string title = item->name;  // the view kinds' short titles come with the tab titles
    CViewCutPage* page = AddInnerPage(item->viewClass, title, true, -1);
    if (!page) return true;
    page->ContainerRecord().SetContentItem(int(item->id));
    page->onInitialUpdate();
    formula::FormulaParamInfo record = item->request;
    page->AddViewStyle(kPageStyleContent, false);
    const int kind = record.first;
    const bool keepsCode = std::find(std::begin(kKeepCodeKinds), std::end(kKeepCodeKinds), kind) != std::end(kKeepCodeKinds);
    if (!keepsCode) {
        CodeInfo current = m_menuCode;
        if (current.market == 0)
            if (PageFrame* frame = CurrentPageFrame())
                if (const StockUserInfo* stock = frame->GetCurrentCode()) current = stock->key;
        if (current.market != 0) {
            record.market = current.market;
            std::copy(std::begin(current.code), std::end(current.code), record.code);
        }
    }
    page->CreateViewObjects(&record, 1, 0, 0, 0);
    UpdateTabStrip(kTabViewStyleStrip);
    WorkspaceRefreshCodeLists();
    return true;
}
