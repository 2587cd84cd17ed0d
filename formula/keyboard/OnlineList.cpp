#include "formula/keyboard/OnlineList.h"

#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDrawParam.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/MapVariabile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListView.h"

#include <algorithm>
#include <vector>

namespace formula {

COnlineList::~COnlineList()
{
    if (exists())
        destroy();
}

int CountMbcsChars(const char* gbk)
{
    if (!gbk)
        return 0;
    int count = 0;
    for (const char* p = gbk; *p; ++p, ++count)
        if (static_cast<unsigned char>(*p) >= 0x80 && p[1])
            ++p;
    return count;
}

bool COnlineList::Create(plat::Window& editor, int cx, int cy)
{
    m_editor = &editor;
    const plat::Point at = editor.clientToScreen(plat::Point{0, 0});
    if (!createPopup(editor.id(), plat::Rect{at.x, at.y, at.x + cx, at.y + cy}, plat::WS_POPUP | plat::WS_BORDER))
        return false;
    if (!m_list.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS,
                       clientRect(), *this, 1))
        return false;
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
    return m_list.insertColumn(0, "请您选择", plat::LVCFMT_CENTER, 10000) >= 0;
}

void COnlineList::onSize(uint32_t, int cx, int cy)
{
    if (m_list.exists())
        m_list.moveWindow(0, 0, cx, cy);
}

void COnlineList::Add(const std::string& text, const CValue* value)
{
    const int at = m_list.insertItem(-1, text);
    if (at >= 0)
        m_list.setItemData(at, reinterpret_cast<std::uintptr_t>(value));
}

int COnlineList::Fill(const std::string& word, int start, int end, int noList)
{
    if (!m_list.exists())
        return 0;
    m_list.deleteAllItems();
    m_start = start;
    m_end = end;
    const std::string upper = plat::toUpperAscii(word);
    const size_t point = upper.rfind('.');
    if (point != std::string::npos) {
        // "NAME." offers the output lines of that technical indicator.
        const std::string name = upper.substr(0, point);
        const CMapVariabile* formulas = SharedFormulaMap();
        for (const auto& [key, value] : formulas ? formulas->Entries() : decltype(formulas->Entries()){}) {
            const auto* entry = value && value->HasFlags(kValueFormula) ? dynamic_cast<const CExpValue*>(value) : nullptr;
            CExpression* formula = entry ? entry->Formula() : nullptr;
            if (!formula || (formula->GetKind() & 0x0F) != 1 || formula->GetName() != name)
                continue;
            std::string text;
            std::vector<std::unique_ptr<CFormulaDrawParam>> lines;
            formula->GetDrawParams(text, lines);
            for (const auto& line : lines)
                if (line && line->name[0])
                    Add(std::string(line->name) + "-绘图", nullptr);
            break;
        }
    } else if (m_functions && !(upper.empty() && noList)) {
        // Sorted by name, so the list reads the same each time.
        std::vector<std::pair<std::string, CValue*>> entries(m_functions->Entries().begin(), m_functions->Entries().end());
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, value] : entries) {
            auto* function = dynamic_cast<CFunExpresion*>(value);
            if (!function || (function->GetId() & 0x8000))
                continue;
            if (upper.empty()) {
                const std::string& brief = function->BriefText();
                Add(brief.empty() ? key : key + "-" + brief, value);
                continue;
            }
            FindRequest request;
            request.search = upper;
            request.flags = kFindName;
            if (value->Find(request))
                Add(key, value);
        }
    }
    if (Count() > 0)
        Select(0);
    return Count();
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
    case plat::VK_ESCAPE:
    case plat::VK_LEFT:
    case plat::VK_RIGHT: show(plat::SW_HIDE); return true;
    default: return false;
    }
}

bool COnlineList::Pick()
{
    if (!m_editor || Count() == 0)
        return false;
    int at = Selected();
    if (at < 0) {
        at = 0;
        Select(0);
    }
    std::string name(plat::trimWhite(m_list.getItemText(at, 0)));
    name.erase(0, name.find_first_not_of(' '));
    const size_t dash = name.find('-');
    if (dash != std::string::npos && dash > 0)
        name.resize(dash);
    const auto* value = reinterpret_cast<const CValue*>(m_list.getItemData(at));
    // A function (or a formula) takes the place of the word typed so far.
    if (value && value->HasFlags(kValueFunction | kValueFormula))
        m_editor->send(plat::EM_SETSEL, static_cast<plat::WParam>(m_start), static_cast<plat::LParam>(m_end));
    InsertTextInfo info;
    info.caretOffset = static_cast<int16_t>(plat::utf8CharCount(name));
    info.data = &name;
    m_editor->send(kMsgInsertText, 0, reinterpret_cast<plat::LParam>(&info));
    show(plat::SW_HIDE);
    m_editor->setFocus();
    return true;
}

void COnlineList::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    if (OnKey(vk))
        return;
    // Any other key is the editor's.
    if (m_editor) {
        m_editor->setFocus();
        m_editor->send(plat::WM_KEYDOWN, vk, plat::makeLParam(static_cast<int>(repeat), static_cast<int>(flags)));
    }
}

void COnlineList::onChar(uint32_t ch, uint32_t repeat, uint32_t flags)
{
    if (m_editor) {
        m_editor->setFocus();
        m_editor->send(plat::WM_CHAR, ch, plat::makeLParam(static_cast<int>(repeat), static_cast<int>(flags)));
    }
}

bool COnlineList::onNotify(plat::WParam, plat::NotifyHeader* header, plat::LParam*)
{
    if (!header)
        return false;
    if (header->code == plat::NM_DBLCLK) {
        Pick();
        return true;
    }
    if (header->code != plat::LVN_KEYDOWN)
        return false;
    // The list moves its own selection; Enter picks, the hiding keys hide, the rest is the editor's.
    const uint32_t vk = reinterpret_cast<const plat::NmLvKeyDown*>(header)->wVKey;
    switch (vk) {
    case plat::VK_UP:
    case plat::VK_DOWN:
    case plat::VK_PRIOR:
    case plat::VK_NEXT:
    case plat::VK_HOME:
    case plat::VK_END:
        return false;
    case plat::VK_RETURN:
    case plat::VK_ESCAPE:
    case plat::VK_LEFT:
    case plat::VK_RIGHT:
        OnKey(vk);
        return true;
    default:
        if (m_editor) {
            m_editor->setFocus();
            m_editor->send(plat::WM_KEYDOWN, vk, 0);
        }
        return true;
    }
}

} // namespace formula
