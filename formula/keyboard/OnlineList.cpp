#include "formula/keyboard/OnlineList.h"

#include "formula/engine/FunExpresion.h"
#include "formula/engine/MapVariabile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>
#include <vector>

namespace formula {

COnlineList::~COnlineList()
{
    if (exists())
        destroy();
}

bool COnlineList::Create(plat::Window& editor, int cx, int cy)
{
    m_editor = &editor;
    const plat::Point at = editor.clientToScreen(plat::Point{0, 0});
    if (!createPopup(editor.id(), plat::Rect{at.x, at.y, at.x + cx, at.y + cy}, plat::WS_POPUP | plat::WS_BORDER))
        return false;
    return m_list.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT | plat::LVS_SINGLESEL |
                             plat::LVS_SORTASCENDING | plat::LVS_NOSORTHEADER | plat::LVS_NOCOLUMNHEADER,
                         clientRect(), *this, 1) &&
           m_list.insertColumn(0, std::string(), plat::LVCFMT_LEFT, cx) >= 0;
}

void COnlineList::onSize(uint32_t, int cx, int cy)
{
    if (m_list.exists())
        m_list.moveWindow(0, 0, cx, cy);
}

int COnlineList::Fill(const std::string& word, int start, int end, int mode)
{
    if (!m_list.exists())
        return 0;
    m_list.deleteAllItems();
    m_start = start;
    m_end = end;
    if (!m_functions)
        return 0;
    // A word with a "." names a formula's output line: no function completes it.
    if (word.find('.') != std::string::npos)
        return 0;
    const std::string prefix = plat::toUpperAscii(word);
    if (mode != 0 && prefix.empty())
        return 0;
    std::vector<std::string> names;
    for (const auto& [key, value] : m_functions->Entries()) {
        const auto* function = dynamic_cast<const CFunExpresion*>(value);
        if (!function || (function->GetId() & 0x8000))
            continue;
        if (plat::toUpperAscii(key).rfind(prefix, 0) == 0 && !(mode != 0 && plat::toUpperAscii(key) == prefix))
            names.push_back(key);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        m_list.insertItem(-1, name);
    if (!names.empty())
        Select(0);
    return static_cast<int>(names.size());
}

int COnlineList::Selected() const { return m_list.exists() ? m_list.getNextItem(-1, plat::LVNI_SELECTED) : -1; }

std::string COnlineList::SelectedName() const
{
    const int at = Selected();
    return at < 0 ? std::string() : m_list.getItemText(at, 0);
}

void COnlineList::Select(int index)
{
    const int count = Count();
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    m_list.setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_list.setItemState(index, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_list.ensureVisible(index);
}

bool COnlineList::OnKey(uint32_t vk)
{
    const int at = Selected();
    const int page = 8;
    switch (vk) {
    case plat::VK_UP: Select(at - 1); return true;
    case plat::VK_DOWN: Select(at + 1); return true;
    case plat::VK_PRIOR: Select(at - page); return true;
    case plat::VK_NEXT: Select(at + page); return true;
    case plat::VK_HOME: Select(0); return true;
    case plat::VK_END: Select(Count() - 1); return true;
    case plat::VK_RETURN: return Pick();
    case plat::VK_ESCAPE: show(plat::SW_HIDE); return true;
    default: return false;
    }
}

bool COnlineList::Pick()
{
    const std::string name = SelectedName();
    CValue* found = nullptr;
    if (name.empty() || !m_editor || !m_functions || !m_functions->Lookup(name, found))
        return false;
    const auto* function = dynamic_cast<const CFunExpresion*>(found);
    if (!function)
        return false;
    std::string text;
    const int caret = function->GetInsertText(text);
    show(plat::SW_HIDE);
    // The word typed so far gives way to the call.
    m_editor->send(plat::EM_SETSEL, static_cast<plat::WParam>(m_start), static_cast<plat::LParam>(m_end));
    InsertTextInfo info;
    info.caretOffset = static_cast<int16_t>(caret);
    info.data = &text;
    m_editor->send(kMsgInsertText, 0, reinterpret_cast<plat::LParam>(&info));
    return true;
}

bool COnlineList::onNotify(plat::WParam, plat::NotifyHeader* header, plat::LParam*)
{
    if (header && header->code == plat::NM_DBLCLK) {
        Pick();
        return true;
    }
    return false;
}

} // namespace formula
