// The text main menu: level headers, the list of a level, choosing, keys and command texts.
#include "view/views/ViewMenuPage.h"

#include "chart/figures/DrawList.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "dialogs/DlgSelStock.h"
#include "host/CommandIds.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceViewKinds.h"
#include "host/KeyBindings.h"
#include "host/KeyInput.h"
#include "platform/frame/MdiChild.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "view/PageFrame.h"
#include "view/ViewCutPage.h"
#include "view/core/KtView.h"
#include "view/resources/ViewMenuResources.h"
#include "common/instruments/MarketGroup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kHeaderBufferChars = 127;
constexpr const char* kFrameTitle = "主菜单";
constexpr const char* kTitleFont = "名称标题文本";
constexpr const char* kTitleColour = "名称文本";
constexpr const char* kListFont = "固定文本";
constexpr const char* kListColour = "固定文本";
constexpr int kPopupId = -1;
constexpr int kTitleGap = 10;
constexpr int kScrollLine = 16;

struct StyleTag {
    const char* tag;
    std::uint32_t bit;
};
constexpr StyleTag kStyleTags[] = {{"CUR", kListMarkCurrent}, {"INV", kListChequered}, {"CDF", kListCellFitsText},
    {"MUL", kListMultiSelect}, {"COL", kListColumnMajor}, {"CEN", kListCentre}, {"VCE", kListMiddle},
    {"RHF", kListRowFitsText}};

std::vector<std::string> SplitTokens(const std::string& text)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t at = text.find(';', start);
        if (at == std::string::npos) {
            if (start < text.size()) tokens.push_back(text.substr(start));
            break;
        }
        tokens.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return tokens;
}

FontProperty* FontEntry(const char* key)
{
    CPublicData* data = GetPublicData();
    return data ? data->FindFontEntry(key) : nullptr;
}

ColorProperty* ColourEntry(const char* key)
{
    CPublicData* data = GetPublicData();
    return data ? data->FindColorEntry(key) : nullptr;
}

CViewCutPage* ActivePageOf(PageFrame* frame) { return frame ? frame->GetActivePage() : nullptr; }

// The active page's active inner page (the multi-chart page's pane), else the page.
CViewCutPage* InnerPageOf(PageFrame* frame)
{
    CViewCutPage* page = ActivePageOf(frame);
    if (!page) return nullptr;
    if (auto* inner = dynamic_cast<CViewCutPage*>(page->GetActiveSubPage())) return inner;
    return page;
}

PageFrame* OpenFrame(int viewType) { return GetWorkspaceViewKinds().OpenViewKindFrame(viewType); }

// Runs the instrument picker over the record; true on OK.
bool PickInstrument(formula::FormulaParamInfo* record, std::uint32_t mode, PageFrame* frame)
{
    CDlgSelStock dialog(frame->AsWindow());
    dialog.m_nOption = mode;
    dialog.m_pRecord = record;
    return dialog.DoModal() == plat::IDOK;
}

} // namespace

std::uint32_t MenuStyleBits(const std::string& token)
{
    std::string upper = token;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    std::uint32_t bits = 0;
    for (const StyleTag& t : kStyleTags)
        if (upper.find(t.tag) != std::string::npos) bits |= t.bit;
    return bits;
}

MenuLevelHeader ParseMenuLevelHeader(const std::string& text, const std::string& previousTitle)
{
    MenuLevelHeader header;
    header.title = previousTitle;
    const std::vector<std::string> tokens = SplitTokens(text.substr(0, kHeaderBufferChars));
    // A header without text gives one column under an empty title.
    if (tokens.empty()) {
        header.columns = 1;
        header.title.clear();
        return header;
    }
    header.columns = std::atoi(tokens[0].c_str());
    if (tokens.size() < 2) return header;
    header.rows = std::atoi(tokens[1].c_str());
    if (tokens.size() < 3) return header;
    header.style = MenuStyleBits(tokens[2]);
    header.title = tokens.size() < 4 ? std::string("   ") : tokens[3];
    return header;
}

CViewMenuPage::CViewMenuPage() = default;

CViewMenuPage::~CViewMenuPage()
{
    RemoveAllDrawObjects();
    destroy();
}

void CViewMenuPage::SplitItemText(const std::string& text, std::string* display, std::string* command)
{
    const std::size_t at = text.find('?');
    if (display) *display = at == std::string::npos ? text : text.substr(0, at);
    if (command) *command = at == std::string::npos ? std::string() : text.substr(at + 1);
}

void CViewMenuPage::SetFrameTitle(CViewMenuPage* view)
{
    if (!view) return;
    if (auto* frame = dynamic_cast<PageFrame*>(view->parentFrame())) frame->SetFrameTitle(kFrameTitle);
}

void CViewMenuPage::onInitialUpdate()
{
    setScrollSizes(plat::MM_TEXT, plat::Size{0, 0});
    SetFrameTitle(this);
    RegisterViewMenuResources();
    m_root.LoadMenu(kIdrMenuTextMain);
    m_pLevel = nullptr;
    m_path.clear();
    BuildLevel(0);
}

void CViewMenuPage::BuildLevel(int selection)
{
    if (!m_pLevel) m_pLevel = &m_root;
    const MenuLevelHeader header =
        ParseMenuLevelHeader(m_pLevel->getMenuString(0, plat::MF_BYPOSITION), m_strTitle);
    m_strTitle = header.title;
    RemoveAllDrawObjects();
    m_pList.reset();
    plat::Rect rc = exists() ? clientRect() : plat::Rect{};
    if (exists()) {
        setScrollSizes(plat::MM_TEXT, plat::Size{rc.width(), rc.height()});
        invalidate(false);
    }
    DPtoLPRect(&rc);
    {
        plat::Dc measure;
        if (FontProperty* font = FontEntry(kTitleFont))
            if (font->GetFont()) measure.selectFont(*font->GetFont());
        const plat::TextMetrics tm = measure.getTextMetrics();
        rc.top += tm.height + tm.externalLeading + kTitleGap;
    }
    ColorProperty* colour = ColourEntry(kListColour);
    m_pList = std::make_unique<CDrawList>(rc, header.columns, header.rows, FontEntry(kListFont),
        colour ? &colour->crColor : nullptr, header.style);
    std::vector<std::string> texts;
    for (int pos = 1; pos < m_pLevel->getMenuItemCount(); ++pos) {
        std::string display;
        SplitItemText(m_pLevel->getMenuString(std::uint32_t(pos), plat::MF_BYPOSITION), &display, nullptr);
        texts.push_back(display);
    }
    AddDrawObject(m_pList.get());
    m_pList->LoadItems(texts, this);
    m_pList->SelectItem(selection, this);
}

int CViewMenuPage::ActivateSelection()
{
    const int index = m_pList ? m_pList->GetCurrentItem() : -1;
    if (index < 0 || !m_pLevel) return 0;
    const int pos = index + 1;
    const int id = m_pLevel->getMenuItemId(pos);
    if (id == kPopupId) {
        if (plat::Menu* sub = m_pLevel->getSubMenu(pos)) {
            m_path.push_back(unsigned(pos));
            m_pLevel = sub;
            BuildLevel(0);
        }
        return 1;
    }
    if (id == 0) return 1;
    std::string command;
    SplitItemText(m_pLevel->getMenuString(std::uint32_t(pos), plat::MF_BYPOSITION), nullptr, &command);
    const std::uint32_t cmd = std::uint32_t(id);
    if (cmd >= kFrameCommandFirst && cmd <= kCmdLinkLast) {
        WorkspaceRunCommand(cmd);
    } else if (!command.empty()) {
        RunMenuCommand(command);
    } else if (cmd == kCmdAppExit) {
        WorkspaceRunCommand(cmd);
    } else {
        OpenMenuCommandFrame(cmd);
    }
    return 1;
}

void CViewMenuPage::OpenMenuCommandFrame(std::uint32_t id)
{
    PageFrame* frame = OpenFrame(-1);
    if (!frame) return;
    plat::Window* window = frame->AsWindow();
    if (id != 0) window->send(plat::WM_COMMAND, id, 0);
    if (window->exists())
        if (auto* child = dynamic_cast<plat::MdiChild*>(window)) child->activate();
}

int CViewMenuPage::LevelUp()
{
    if (m_path.empty()) return 0;
    const unsigned p = m_path.back();
    m_path.pop_back();
    plat::Menu* menu = &m_root;
    for (unsigned pos : m_path) {
        plat::Menu* sub = menu->getSubMenu(int(pos));
        if (!sub) break;
        menu = sub;
    }
    m_pLevel = menu;
    BuildLevel(int(p) - 1);
    return 1;
}

void CViewMenuPage::DrawView(plat::Dc* dc)
{
    if (!dc) return;
    plat::Rect rc = clientRect();
    DPtoLPRect(&rc);
    plat::Font old;
    FontProperty* font = FontEntry(kTitleFont);
    const bool selected = font && font->GetFont();
    if (selected) old = dc->selectFont(*font->GetFont());
    if (ColorProperty* colour = ColourEntry(kTitleColour)) dc->setTextColor(colour->crColor);
    dc->setBkMode(plat::TRANSPARENT);
    const plat::TextMetrics tm = dc->getTextMetrics();
    plat::Rect band{rc.left, rc.top + kTitleGap, rc.right, rc.top + kTitleGap + tm.height + tm.externalLeading};
    dc->drawText(m_strTitle, band, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    if (selected) dc->selectFont(old);
}

int CViewMenuPage::OnViewKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (const int used = CKtBaseView::PassKeyToObjects(key, repeat, flags)) return used;
    const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0;
    plat::Size scroll{0, 0};
    const int page = exists() ? clientRect().height() : 0;
    switch (KeyCommandFor(KeyContext::Menu, key)) {
    case KeyCommand::Open:
        if (!WorkspaceHasFrame()) return 1;
        if (!GetKeyInputBuffer().empty()) return 0;
        return ActivateSelection();
    case KeyCommand::Back:
        return LevelUp();
    case KeyCommand::PagePrev: scroll.cy = -page; break;
    case KeyCommand::PageNext: scroll.cy = page; break;
    case KeyCommand::Last:
        scroll.cx = 1 << 20;
        if (ctrl) scroll = plat::Size{-(1 << 20), 1 << 20};
        break;
    case KeyCommand::First:
        scroll.cx = -(1 << 20);
        if (ctrl) scroll.cy = -(1 << 20);
        break;
    default:
        // The arrows scroll a line: the view's own moves.
        switch (key) {
        case plat::VK_LEFT: scroll.cx = -kScrollLine; break;
        case plat::VK_UP: scroll.cy = -kScrollLine; break;
        case plat::VK_RIGHT: scroll.cx = kScrollLine; break;
        case plat::VK_DOWN: scroll.cy = kScrollLine; break;
        default: return 0;
        }
    }
    OnScrollBy(scroll, true);
    return 1;
}

int CViewMenuPage::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    const KeyCommand command = KeyCommandFor(KeyContext::Menu, key);
    if (command == KeyCommand::ToChartPage) {
        if (PageFrame* frame = OpenFrame(-1))
            if (plat::Window* view = frame->GetActiveViewEx()) return int(view->send(plat::WM_KEYDOWN, key, 0));
        return CKtBaseView::OnKeyDown(key, repeat, flags);
    }
    if (command == KeyCommand::Trade) {
        if (!WorkspaceHasFrame()) return 0;
        WorkspaceRunCommand(kCmdTrade);
    }
    // The base offers the key to the objects, which is OnViewKey here.
    if (const int used = OnViewKey(key, repeat, flags)) return used;
    return CKtBaseView::OnKeyDown(key, repeat, flags);
}

void CViewMenuPage::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    CKtBaseView::OnLButtonDown(flags, x, y);
    if (GetDrawObjectList()->size() != 1 || !m_pList) return;
    plat::Point p{x, y};
    DPtoLPPoint(&p);
    m_nHitCode = m_pList->HitTest(p.x, p.y, this, 0, 0);
    if (m_nHitCode) m_pList->SendEnter(this);
}

std::uint8_t* CViewMenuPage::BuildRequest(StockUserInfo**, std::uint8_t, int* outLength, int, int,
    std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    if (outLength) *outLength = 0;
    return nullptr;
}

void CViewMenuPage::OnScrollSizeHook(plat::Size size, int mode)
{
    if (mode == 2) {
        setScrollSizes(plat::MM_TEXT, size);
        return;
    }
    if (mode != 1) return;
    plat::Rect logical{0, 0, size.cx, size.cy};
    DPtoLPRect(&logical);
    for (CKtDrawObj* object : std::vector<CKtDrawObj*>(*GetDrawObjectList()))
        if (object) object->ResizeTo(plat::Point{logical.width(), logical.height()}, this);
}

bool CViewMenuPage::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id >= kPageAnalysisFirst && id <= kMenuPageCommandLast) {
        OpenMenuCommandFrame(id);
        return true;
    }
    return CKtBaseView::onCommand(id, code, from);
}

// ===== command texts =====

int RunMenuCommand(const std::string& command)
{
    if (command.empty()) return 0;
    PageFrame* frame = CurrentPageFrame();
    if (!frame) return 0;
    const std::vector<std::string> tokens = SplitTokens(command);
    // A command text without a token does nothing.
    if (tokens.empty() || tokens[0].empty()) return 0;
    formula::FormulaParamInfo record;
    const int kind = std::atoi(tokens[0].c_str());
    record.first = kind;
    const bool hasParam = tokens.size() > 1 && !tokens[1].empty();
    const int param = hasParam ? std::atoi(tokens[1].c_str()) : 0;
    bool success = false;
    CViewCutPage* target = nullptr;
    switch (kind) {
    case 36:
    case 96:
        record.second = hasParam ? (param & 0xFFFF) : 0x30;
        success = PickInstrument(&record, CDlgSelStock::kSingleStock, frame);
        break;
    case 105:
        success = PickInstrument(&record, CDlgSelStock::kSingleStock, frame);
        break;
    case 130: {
        record.second = hasParam ? (param | 0x8000) : 0x8100;
        record.market = 0x1101;
        CDlgSelStockType dialog(nullptr);
        if (dialog.DoModal() != plat::IDOK) break;
        if (auto* view = dynamic_cast<CKtView*>(frame->GetMainFrame())) record = *view->GetCurrentCode();
        record.second = 0x8100;
        record.market = std::uint16_t(dialog.m_nMarket);
        ClearSubMarkets(&record);
        ExpandMarketGroup(&record);
        success = true;
        break;
    }
    case 132:
        record.second = hasParam ? (param | 0x100) : 0x84;
        record.market = 0x1101;
        target = InnerPageOf(OpenFrame(kCmdMultiStock));
        if (!target) return 0;
        success = true;
        break;
    case 256:
        record.second = hasParam ? (param | 0x8000) : 0x8100;
        record.market = 0x1101;
        if (!PickInstrument(&record, CDlgSelStock::kBlockMode, frame)) break;
        std::memset(record.code, 0, sizeof record.code);
        target = InnerPageOf(OpenFrame(kCmdMultiStock));
        if (!target) return 0;
        success = true;
        break;
    case 272:
        record.second = hasParam ? (param | 0x100) : 0x140;
        record.market = 0x1101;
        if (!PickInstrument(&record, CDlgSelStock::kBlockMode, frame)) break;
        target = (record.second & 0xFF) == 0x4A ? InnerPageOf(OpenFrame(kCmdMultiStock))
                                                : ActivePageOf(OpenFrame(kViewReport));
        if (!target) return 0;
        success = true;
        break;
    case 80:
        if (!hasParam) break;
        record.second = param;
        target = ActivePageOf(OpenFrame(kViewInfo));
        if (!target) return 0;
        success = true;
        break;
    default:
        break;
    }
    if (!success) {
        if (kind < 16 || kind > 34) return 0;
        StockUserInfo* index = GetIndexStock(kind);
        if (!index) return 0;
        record.market = index->key.market;
        std::copy(std::begin(index->key.code), std::end(index->key.code), record.code);
    }
    if (!target) target = ActivePageOf(OpenFrame(-1));
    if (!target) return 0;
    target->CreateViewObjects(&record, 1, 1, 0, 0);
    target->RecalcPageLayout(plat::Rect{}, -1);
    if (kind != 80) target->RequestPageData();
    return 1;
}
