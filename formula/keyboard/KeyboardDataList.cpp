#include "formula/keyboard/KeyboardDataList.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/keyboard/WndKeyboard.h"
#include "formula/manager/FormulaRequestDialog.h"
#include "formula/manager/LibraryState.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"

#include <algorithm>
#include <cstdlib>

namespace formula {

namespace {

constexpr plat::Color kKindColors[] = {0x0000FF, 0, 0xFF0000, 0x808040, 0, 0x000000, 0x000000};
constexpr plat::Color kListWhite = 0xFFFFFF;

std::vector<std::string> SplitFields(const std::string& text, char delimiter)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(delimiter, start), text.size());
        if (end > start)
            fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

} // namespace

// --- the owner-drawn list box ---

void CListBoxKeyboard::MeasureItem(int& height)
{
    const plat::TextMetrics tm = font().metrics();
    height = tm.height + tm.externalLeading;
}

void CListBoxKeyboard::DrawItem(const plat::DrawItemStruct& dis)
{
    if (!dis.dc || getCount() <= 0 || static_cast<int>(dis.itemId) >= getCount())
        return;
    plat::Dc& dc = *dis.dc;
    const bool selected = dis.itemState & plat::ODS_SELECTED;
    if (selected && (dis.itemAction & (plat::ODA_DRAWENTIRE | plat::ODA_SELECT)))
        dc.fillSolidRect(dis.rcItem, plat::getSysColor(plat::COLOR_HIGHLIGHT));
    else if (!selected)
        dc.fillSolidRect(dis.rcItem, kListWhite);
    plat::Color color = 0;
    if (selected) {
        color = plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT);
    } else if (const ListBoxItemData* data = ItemDataOf(static_cast<int>(dis.itemId))) {
        if (data->kind < std::size(kKindColors))
            color = kKindColors[data->kind];
    }
    const plat::Color oldColor = dc.setTextColor(color);
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    dc.selectFont(font());
    plat::Rect r = dis.rcItem;
    r.left += 1;
    dc.drawText(getText(static_cast<int>(dis.itemId)), r,
                plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX);
    dc.setBkMode(oldMode);
    dc.setTextColor(oldColor);
}

bool CListBoxKeyboard::onReflect(plat::MsgId msg, plat::WParam, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_DRAWITEM && l) {
        DrawItem(*reinterpret_cast<const plat::DrawItemStruct*>(l));
        *result = 1;
        return true;
    }
    if (msg == plat::WM_MEASUREITEM && l) {
        MeasureItem(reinterpret_cast<plat::MeasureItemStruct*>(l)->itemHeight);
        *result = 1;
        return true;
    }
    return false;
}

// --- the tables ---

CKeyboardDataList::CKeyboardDataList()
{
    plat::LogFont lf;
    lf.height = 14;
    lf.faceName = "宋体";
    m_font = plat::Font(lf);
    m_tables.instruments = std::make_shared<const std::vector<KeyboardInstrument>>();
    LoadShortcuts();
}

CKeyboardDataList::~CKeyboardDataList()
{
    StopSearch();
    destroy();
}

void CKeyboardDataList::LoadShortcuts()
{
    const std::string folder = GetUserDataPath(kFolderSetting);
    const std::string file = folder + kKeyShortCutFile;
    const std::string style = plat::profile::readString("页面风格", "当前风格", "", folder + kWindowStyleFile);
    if (!style.empty()) {
        for (const std::string& key : plat::profile::keyNames(style, file)) {
            const std::string value = plat::profile::readString(style, key, "", file);
            const std::vector<std::string> fields = SplitFields(value, ';');
            if (fields.size() < 4)
                continue;
            OstDefaultKeyInfo entry;
            entry.code = key;
            entry.name = fields[0];
            entry.params = std::make_unique<FormulaParamInfo>();
            entry.params->first = std::atoi(fields[1].c_str());
            entry.params->second = std::atoi(fields[2].c_str());
            entry.params->market = static_cast<uint16_t>(std::atoi(fields[3].c_str()));
            m_shortcuts.push_back(std::move(entry));
        }
    }
    if (m_shortcuts.empty())
        AddOrRemoveShortcut(".M", "多分钟线(可带参数)", false, kLineMinutes);
    RebuildShortcutSnapshot();
}

void CKeyboardDataList::RebuildShortcutSnapshot()
{
    m_tables.shortcuts = std::make_shared<const std::vector<OstDefaultKeyInfo>>(m_shortcuts);
}

void CKeyboardDataList::RebuildInstrumentSnapshot()
{
    auto list = std::make_shared<std::vector<KeyboardInstrument>>();
    for (const KtStockPosition& range : m_ranges) {
        if (!range.bourse)
            continue;
        const int64_t end = std::min<int64_t>(int64_t(range.first) + range.count, range.bourse->GetStockCount());
        for (int64_t i = std::max(0, range.first); i < end; ++i) {
            const StockUserInfo* stock = range.bourse->GetStockAt(static_cast<int>(i));
            if (!stock)
                continue;
            KeyboardInstrument entry;
            entry.key = stock->key;
            entry.code = stock->key.codeText();
            entry.name = stock->GetName();
            entry.abbrev = std::string(plat::utf8FirstChars(stock->pinyinText(), 4));
            entry.initials = GetPinyinInitials(entry.name);
            entry.line = MakeInstrumentLine(entry);
            list->push_back(std::move(entry));
        }
    }
    m_tables.instruments = std::move(list);
}

std::shared_ptr<const std::vector<KeyboardFormula>> CKeyboardDataList::FormulaSnapshot() const
{
    auto list = std::make_shared<std::vector<KeyboardFormula>>();
    CMapVariabile* map = SharedFormulaMap();
    if (!map)
        return list;
    for (const auto& [key, value] : map->Entries()) {
        if (!value || !value->HasFlags(kValueFormula))
            continue;
        const auto* entry = dynamic_cast<const CExpValue*>(value);
        const CExpression* formula = entry ? entry->Formula() : nullptr;
        if (!formula || (formula->GetKind() & 0x0F) != 1 || formula->HasStyle(kStyleNotInLookup))
            continue;
        KeyboardFormula f;
        f.name = formula->GetName();
        f.describe = formula->GetDescription();
        f.initials = GetPinyinInitials(f.describe);
        f.kind = formula->GetKind();
        list->push_back(std::move(f));
    }
    // The table is a hash map: its order is made steady here.
    std::sort(list->begin(), list->end(), [](const KeyboardFormula& a, const KeyboardFormula& b) { return a.name < b.name; });
    return list;
}

void CKeyboardDataList::OnExpressRequest(int selector, const ExpressRequest& request)
{
    if (selector == 0x500) {
        m_ranges.clear();
        if (const auto* list = static_cast<const std::vector<KtStockPosition*>*>(request.data))
            for (const KtStockPosition* range : *list)
                if (range)
                    m_ranges.push_back(*range);
        RebuildInstrumentSnapshot();
        return;
    }
    if (const auto* item = static_cast<const PageHotKeyItem*>(request.data))
        AddOrRemoveShortcut(item->m_strKey, "$" + item->m_strPage, RequestExtra1(request) != 0, kLineShortcut);
}

void CKeyboardDataList::AddOrRemoveShortcut(const std::string& code, const std::string& name, bool remove, int kind)
{
    const std::string c = plat::toUpperAscii(plat::trimWhite(code));
    const std::string n = plat::toUpperAscii(plat::trimWhite(name));
    const int found = FindShortcut(c, n);
    if (remove) {
        if (found < 0)
            return;
        m_shortcuts.erase(m_shortcuts.begin() + found);
    } else {
        if (found >= 0)
            return;
        OstDefaultKeyInfo entry;
        entry.code = c;
        entry.name = n;
        entry.kind = kind;
        m_shortcuts.push_back(std::move(entry));
    }
    RebuildShortcutSnapshot();
}

int CKeyboardDataList::FindShortcut(const std::string& code, const std::string& name) const
{
    for (size_t i = 0; i < m_shortcuts.size(); ++i)
        if (plat::equalsNoCase(m_shortcuts[i].code, code) && plat::equalsNoCase(m_shortcuts[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// --- the window ---

bool CKeyboardDataList::Create(uint32_t style, const plat::Rect& rect, CWndKeyboard& parent, uint32_t id)
{
    m_owner = &parent;
    return create(style, rect, parent, id, plat::WS_EX_CLIENTEDGE);
}

int CKeyboardDataList::onCreate()
{
    setFont(m_font);
    int height = 0;
    MeasureItem(height);
    setItemHeight(height);
    return CListBoxKeyboard::onCreate();
}

plat::Size CKeyboardDataList::PreferredSize()
{
    const plat::TextMetrics tm = m_font.metrics();
    return plat::Size{plat::getSystemMetrics(plat::SM_CXVSCROLL) + 4 * plat::getSystemMetrics(plat::SM_CYEDGE) + 16 +
                          19 * tm.aveCharWidth,
                      10 * tm.height};
}

const ListBoxItemData* CKeyboardDataList::ItemDataOf(int row) const
{
    if (!m_shown || row < 0 || row >= static_cast<int>(m_shown->lines.size()))
        return nullptr;
    return &m_shown->lines[row].data;
}

void CKeyboardDataList::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    if (vk == plat::VK_RETURN) {
        Deliver(m_owner && m_owner->Edit() ? m_owner->Edit()->CommittedText() : std::string());
        return;
    }
    if ((vk == plat::VK_LEFT || vk == plat::VK_RIGHT) && m_owner &&
        m_owner->send(kMsgKeyboardKey, vk, reinterpret_cast<plat::LParam>(this)))
        return;
    // The moving keys are the list's own, also when the edit field hands one over by message.
    const int count = getCount();
    if (count > 0 && (vk == plat::VK_UP || vk == plat::VK_DOWN || vk == plat::VK_PRIOR || vk == plat::VK_NEXT ||
                      vk == plat::VK_HOME || vk == plat::VK_END)) {
        plat::Rect item;
        const int height = getItemRect(0, &item) && item.height() > 0 ? item.height() : 1;
        const int page = std::max(1, clientRect().height() / height - 1);
        const int at = getCurSel();
        int to = at < 0 ? 0 : at;
        switch (vk) {
        case plat::VK_UP: to = at < 0 ? 0 : to - 1; break;
        case plat::VK_DOWN: to = at < 0 ? 0 : to + 1; break;
        case plat::VK_PRIOR: to -= page; break;
        case plat::VK_NEXT: to += page; break;
        case plat::VK_HOME: to = 0; break;
        default: to = count - 1; break;
        }
        setCurSel(std::clamp(to, 0, count - 1));
        return;
    }
    CListBoxKeyboard::onKeyDown(vk, repeat, flags);
}

void CKeyboardDataList::onChar(uint32_t ch, uint32_t repeat, uint32_t flags)
{
    if (m_owner && m_owner->send(kMsgKeyboardKey, ch, reinterpret_cast<plat::LParam>(this)))
        return;
    CListBoxKeyboard::onChar(ch, repeat, flags);
}

void CKeyboardDataList::onLButtonDblClk(uint32_t flags, plat::Point p)
{
    Deliver(m_owner && m_owner->Edit() ? m_owner->Edit()->CommittedText() : std::string());
    if (m_owner)
        m_owner->send(kMsgKeyboardKey, plat::VK_RETURN, reinterpret_cast<plat::LParam>(this));
}

// --- the search ---

int CKeyboardDataList::StartSearch(const std::string& typed)
{
    const bool singleSpace = m_owner && m_owner->Place().singleSpace;
    const std::string text = singleSpace ? std::string(" ") : typed;
    if (!singleSpace && plat::equalsNoCase(text, m_searchText))
        return 0;
    m_searchText = text;
    const uint64_t pass = ++m_pass;
    {
        std::lock_guard lock(m_mutex);
        m_job.reset();
        // An empty text keeps the lines that show.
        if (!text.empty()) {
            KeyboardSnapshot snapshot = m_tables;
            snapshot.formulas = FormulaSnapshot();
            m_job = Job{pass, text, m_mode, std::move(snapshot)};
        }
    }
    if (text.empty())
        return 1;
    m_wake.notify_one();
    if (!m_running.load() && exists()) {
        if (m_worker.joinable())
            m_worker.join();
        m_stop = false;
        m_running = true;
        m_worker = std::thread(&CKeyboardDataList::WorkerLoop, this, id());
    }
    return 1;
}

void CKeyboardDataList::StopSearch()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_job.reset();
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
}

// The worker reads only its job; its lines reach the list as a posted payload, and the list
// shows them only when no newer text was asked for meanwhile.
void CKeyboardDataList::WorkerLoop(plat::WindowId list)
{
    try {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop.load() || m_job.has_value(); });
                if (m_stop.load())
                    break;
                job = std::move(*m_job);
                m_job.reset();
            }
            const auto abandon = [this, &job] {
                return m_stop.load(std::memory_order_relaxed) || m_pass.load(std::memory_order_relaxed) != job.pass;
            };
            std::optional<KeyboardPassResult> result = RunKeyboardPass(job.snapshot, job.mode, job.text, abandon);
            if (!result)
                continue;
            result->pass = job.pass;
            plat::postMessage(list, kMsgKeyboardPass, 0,
                              plat::Payload(std::make_unique<KeyboardPassResult>(std::move(*result))));
        }
    } catch (...) {
        // A failed pass ends the worker; the next search starts another.
    }
    m_running = false;
}

void CKeyboardDataList::ShowPass(std::unique_ptr<KeyboardPassResult> result)
{
    resetContent();
    m_shown = std::move(result);
    for (size_t i = 0; i < m_shown->lines.size(); ++i) {
        addString(m_shown->lines[i].text);
        setItemData(static_cast<int>(i), i);
    }
    setCurSel(m_shown->selected);
}

plat::LParam CKeyboardDataList::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgKeyboardPass) {
        std::unique_ptr<KeyboardPassResult> result = takePayload<KeyboardPassResult>();
        if (result && result->pass == m_pass.load())
            ShowPass(std::move(result));
        return 0;
    }
    return CListBoxKeyboard::onMessage(msg, w, l);
}

// --- delivery ---

void CKeyboardDataList::Send(int32_t code, plat::LParam l)
{
    m_record.request = code;
    const plat::WindowId target = m_owner ? m_owner->Target() : Library().mainWindow;
    if (target)
        plat::sendMessage(target, plat::registerMessage(kMsgCompileDragData), static_cast<plat::WParam>(code), l);
}

// The lengths the pages read as numbers: one, two or four digits.
bool CKeyboardDataList::IsTypedNumber(const std::string& text)
{
    if (text.size() != 1 && text.size() != 2 && text.size() != 4)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CKeyboardDataList::Deliver(const std::string& committed)
{
    if (m_owner)
        m_owner->HideAfterChoice();
    m_record.Clear();
    const auto record = reinterpret_cast<plat::LParam>(&m_record);
    if (committed.size() > 2 && committed.compare(0, 2, ".M") == 0 && committed[2] >= '1' && committed[2] <= '9') {
        m_record.SetText(committed);
        Send(kDragMinutePeriod, record);
        return;
    }
    if (getCount() <= 0)
        return;
    int row = getCurSel();
    if (row < 0)
        row = 0;
    const ListBoxItemData* data = ItemDataOf(row);
    if (!data)
        return;
    const KeyboardSnapshot& tables = m_shown->snapshot;
    switch (data->kind) {
    case kLineInstrument:
        // A typed number is the page's own command (a quick number, a function key), not the
        // instrument that happens to match it: the text goes, without a code.
        if (IsTypedNumber(committed)) {
            m_record.SetText(committed);
            Send(kDragInstrument, record);
            break;
        }
        if (data->index >= 0 && tables.instruments && data->index < static_cast<int>(tables.instruments->size())) {
            uint8_t code[CodeInfo::kImageSize];
            (*tables.instruments)[data->index].key.toBytes(code);
            m_record.SetCode(code);
        }
        Send(kDragInstrument, record);
        break;
    case kLineFormula: {
        if (!tables.formulas || data->index < 0 || data->index >= static_cast<int>(tables.formulas->size()))
            return;
        // Sent only while the formula still exists: the line holds its name, not its address.
        const KeyboardFormula& f = (*tables.formulas)[data->index];
        CMapVariabile* map = SharedFormulaMap();
        CValue* found = nullptr;
        auto* entry = map && map->LookupTyped(f.name, f.kind, found) ? dynamic_cast<CExpValue*>(found) : nullptr;
        if (CExpression* formula = entry ? entry->Formula() : nullptr)
            Send(kDragLookupFormula, reinterpret_cast<plat::LParam>(formula));
        if (m_owner)
            m_owner->HideAfterChoice();
        break;
    }
    case kLineShortcutParams:
        if (tables.shortcuts && data->index >= 0 && data->index < static_cast<int>(tables.shortcuts->size())) {
            m_record.SetParams((*tables.shortcuts)[data->index].params.get());
            Send(kDragShortcutParams, record);
        }
        break;
    case kLineShortcut: {
        const std::string line(plat::trimWhite(getText(row)));
        const size_t dollar = line.find('$');
        m_record.SetText(dollar == std::string::npos ? line : line.substr(dollar + 1));
        Send(kDragShortcutPage, record);
        break;
    }
    default:
        break; // the ".M" entry sends nothing
    }
}

} // namespace formula
