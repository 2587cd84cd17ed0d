#include "controls/ACEdit.h"

#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "controls/ControlHost.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"

namespace {

// Bourses the search passes over: sector indices and the reserved table.
constexpr std::uint16_t kSectorIndexBourse = 0x1400;
constexpr std::uint16_t kReservedBourse = 0xF000;

} // namespace

CACEdit::CACEdit() = default;

CACEdit::~CACEdit()
{
    destroy();
}

void CACEdit::Setup()
{
    if (!exists()) return;
    const plat::Rect box = windowRect();
    m_List.CreateList(plat::Rect{box.left, box.top + kListTop, box.left + kListRight, box.top + kListBottom});
    if (className() == "Edit") m_nWindowKind = 1;
    SetSearchMode(kSearchModeShowOnKey);
    m_List.BindEdit(this);
    if (CPublicData* pd = GetPublicData())
        if (FontProperty* entry = pd->FindFontEntry(kSearchFontName))
            if (const plat::Font* f = entry->GetFont()) setFont(*f);
    m_crText = kTextColour;
    m_crBack = kBackColour;
    m_brBack = kBackColour;
    setColors(m_crText, m_crBack);
    setText(kSearchHint);
    invalidate();
    DrawFrame();
}

void CACEdit::SetSearchMode(int mode)
{
    if (m_nWindowKind == -1) Setup();
    m_nSearchMode = mode == kSearchModeShowOnKey ? kSearchModeShowOnKey | kSearchModeNavigate : mode;
}

void CACEdit::DrawFrame()
{
    setFrameColor(GetFrameColour());
}

void CACEdit::NotifyParent(plat::WParam what)
{
    if (plat::Window* p = parent()) p->send(kSearchBoxMessage, what, plat::LParam(controlId()));
}

bool CACEdit::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_COMMAND) return false;
    switch (plat::hiWord(w)) {
    case plat::EN_SETFOCUS: OnSetFocusReflect(); return true;
    case plat::EN_KILLFOCUS: OnKillFocusReflect(); return true;
    case plat::EN_CHANGE: OnChangeReflect(); return true;
    default: return false;
    }
}

void CACEdit::OnSetFocusReflect()
{
    m_bHighlight = true;
    DrawFrame();
    setText(std::string());
    // The formula library's keyboard lookup opens below the box, aimed at the current page.
    KeyboardLookupRecord lookup;
    const plat::Rect box = windowRect();
    lookup.rect = plat::Rect{box.left, box.bottom, box.right, box.bottom};
    plat::Window* frame = HostCurrentChildFrame();
    lookup.target = frame ? frame->id() : id();
    lookup.flags = kLookupFlagPlaced | kLookupFlagTarget;
    ExpressRequest request;
    request.data = &lookup;
    request.kind = kExpressKindKeyboardLookup;
    request.value = kExpressLookupValue;
    if (CApiCompile* api = ApiCompileInstance()) api->OpenExpress(kExpressCodeLookup, &request);
}

void CACEdit::OnKillFocusReflect()
{
    m_bHighlight = false;
    DrawFrame();
    setText(kSearchHint);
}

std::vector<std::string> CACEdit::CollectMatches(const std::string& text)
{
    std::vector<std::string> out;
    const std::string upper = plat::toUpperAscii(text);
    for (CKtBourseInfo* bourse : AllBourses()) {
        if (!bourse) continue;
        const std::uint16_t key = bourse->classWord();
        if (key == kSectorIndexBourse || key == kReservedBourse || bourse->GetStockCount() <= 0) continue;
        for (int i = 0; i < bourse->GetStockCount(); ++i) {
            const StockUserInfo* record = bourse->GetStockAt(i);
            if (!record) continue;
            const std::string code = record->key.codeText();
            const std::string name = record->GetName();
            if (code.find(upper) != std::string::npos || name.find(upper) != std::string::npos)
                out.push_back(code + " " + name);
        }
    }
    return out;
}

void CACEdit::CollectMatches()
{
    m_List.Candidates() = CollectMatches(m_strTyped);
}

void CACEdit::OnChangeReflect()
{
    if (!m_bSearchEnabled) return;
    m_List.Candidates().clear();
    m_strTyped = text();
    if (m_strTyped.empty()) {
        m_List.HideList();
        return;
    }
    CollectMatches();
    if (!m_List.Candidates().empty()) {
        m_List.ShowMatches();
        m_List.SetSelectedIndex(0);
    } else {
        m_List.HideList();
    }
    NotifyParent(kSearchNotifyUpdate);
}

bool CACEdit::IsNavigationKey(std::uint32_t key) const
{
    switch (key) {
    case plat::VK_UP:
    case plat::VK_DOWN:
    case plat::VK_PRIOR:
    case plat::VK_NEXT:
    case plat::VK_HOME:
    case plat::VK_END:
        return true;
    default:
        return false;
    }
}

bool CACEdit::OnSearchKey(std::uint32_t key, bool fromList)
{
    if (key == plat::VK_ESCAPE) {
        m_List.HideList();
        return true;
    }
    if (key == plat::VK_RETURN) {
        const std::string entry = m_List.SelectedText();
        setText(entry);
        m_List.HideList();
        const int end = int(plat::utf8CharCount(entry));
        setSel(end, end, false);
        return true;
    }
    if (!IsNavigationKey(key)) return false;
    const bool shown = m_List.exists() && m_List.isVisible();
    if (!shown && (m_nSearchMode & kSearchModeShowOnKey)) {
        m_strTyped = text();
        if (m_strTyped.empty()) {
            m_List.ShowCurrent();
            return true;
        }
    }
    if (shown && (m_nSearchMode & kSearchModeNavigate)) {
        const std::string nav = fromList ? m_List.SelectedText() : m_List.StepSelection(key);
        m_strTyped = nav;
        m_List.RevealSelection();
        const int at = int(plat::utf8CharCount(nav));
        setSel(at, at, true);  // the edit keeps the caret within its own text
        setModified(true);
        NotifyParent(kSearchNotifyKey);
        return true;
    }
    return false;
}

void CACEdit::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (OnSearchKey(vk, false)) return;
    COstEdit::onKeyDown(vk, repeat, flags);
}

bool CACEdit::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && msg.window == id() &&
        (msg.wParam == plat::VK_ESCAPE || msg.wParam == plat::VK_RETURN) && m_List.exists() && m_List.isVisible())
        if (OnSearchKey(std::uint32_t(msg.wParam), false)) return true;
    return COstEdit::preTranslateMessage(msg);
}

void CACEdit::onMouseMove(std::uint32_t flags, plat::Point p)
{
    if (!m_bHighlight) {
        m_bHighlight = true;  // a leave notice follows when the pointer goes
        DrawFrame();
    }
    defaultProc();
}

void CACEdit::onMouseLeave()
{
    m_bHighlight = false;
    DrawFrame();
}

void CACEdit::onDestroy()
{
    m_List.destroy();
    COstEdit::onDestroy();
}

plat::LParam CACEdit::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    // The same message coming in, with 0x100 as its second parameter: take the list's entry.
    if (msg == kSearchBoxMessage && l == plat::LParam(kSearchNotifyKey)) {
        OnSearchKey(plat::VK_DOWN, true);  // the list's current entry becomes the text to navigate
        return 0;
    }
    return COstEdit::onMessage(msg, w, l);
}
