#include "formula/manager/DlgFormulaFind.h"

#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/LibraryState.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/AnimateCtrl.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

#include <cstdio>
#include <memory>

namespace formula {

namespace {

// The box of each scope flag, and the option bit it gives.
constexpr int kScopeBoxes[CDlgFormulaFind::kScopes] = {kIdFindDescription, kIdFindWizard, kIdFindName,
                                                       kIdFindSource,      kIdFindNotes,  kIdFindAll};
constexpr uint16_t kScopeBits[CDlgFormulaFind::kScopes] = {0x400, 0x1000, 0x200, 0x2000, 0x800, 0x3E00};

plat::DialogTemplate FindTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgFormulaFindId;
    t.caption = "公式查找";
    t.rect = {0, 0, 300, 200};
    t.add(plat::DlgItemKind::Animate, kIdFindAnimation, {}, {7, 7, 20, 20});
    t.ltext("查找:", plat::IDC_STATIC, {32, 10, 25, 10});
    t.comboBox(kIdFindKeyword, {60, 8, 160, 80});
    t.pushButton("搜索", kIdFindSearch, {228, 7, 30, 14});
    t.pushButton("停止", kIdFindStop, {262, 7, 30, 14});
    t.checkBox("公式描述", kIdFindDescription, {7, 30, 50, 10});
    t.checkBox("参数精灵", kIdFindWizard, {60, 30, 50, 10});
    t.checkBox("公式名称", kIdFindName, {113, 30, 50, 10});
    t.checkBox("公式内容", kIdFindSource, {7, 42, 50, 10});
    t.checkBox("公式注释", kIdFindNotes, {60, 42, 50, 10});
    t.checkBox("以上全部", kIdFindAll, {113, 42, 50, 10});
    t.add(plat::DlgItemKind::ListView, kIdFindList, {}, {7, 56, 286, 118},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::WS_BORDER | 0x00010000);
    t.ltext("０个对象", kIdFindStatus, {7, 180, 200, 10});
    t.pushButton("关闭", plat::IDCANCEL, {243, 178, 50, 14});
    return t;
}

} // namespace

const char* FindPlaceOfKind(int kind)
{
    switch (kind & 0xF) {
    case 1: return kTreeTech;
    case 2: return kTreeExplorer;
    case 4: return kTreeSystem;
    case 8: return kTreeKColor;
    default: return "";
    }
}

CDlgFormulaFind::CDlgFormulaFind(uint32_t kindFilter, plat::Window* owner)
    : COstBaseDialog(FindTemplate(), owner), m_kindFilter(kindFilter), m_owner(owner ? owner->id() : 0)
{
}

CDlgFormulaFind::~CDlgFormulaFind()
{
    Join();
    destroy();
}

void CDlgFormulaFind::Join()
{
    m_run.store(false);
    if (m_worker.joinable())
        m_worker.join();
}

uint16_t CDlgFormulaFind::MatchOptions() const
{
    uint16_t options = 0;
    for (int i = 0; i < kScopes; ++i)
        if (m_scope[size_t(i)])
            options |= kScopeBits[i];
    return options;
}

void CDlgFormulaFind::RefreshScopeBoxes()
{
    for (int i = 0; i < kScopes; ++i)
        checkDlgButton(kScopeBoxes[i], m_scope[size_t(i)] ? 1 : 0);
}

void CDlgFormulaFind::ToggleScope(Scope scope)
{
    m_scope[scope] = m_scope[scope] ? 0 : 1;
    if (m_scope[scope]) {
        if (scope == kScopeAll)
            for (int i = 0; i < kScopeAll; ++i)
                m_scope[size_t(i)] = 0;
        else
            m_scope[kScopeAll] = 0;
    }
    if (exists())
        RefreshScopeBoxes();
}

bool CDlgFormulaFind::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (plat::Window* parentWindow = plat::Window::fromId(m_owner)) {
        const plat::Rect p = parentWindow->windowRect(), r = windowRect();
        const int w = r.right - r.left, h = r.bottom - r.top;
        moveWindow((p.left + p.right - w) / 2, (p.top + p.bottom - h) / 2, w, h);
    }
    if (auto* animation = itemAs<plat::AnimateCtrl>(kIdFindAnimation))
        animation->stop();
    auto* combo = itemAs<plat::ComboBox>(kIdFindKeyword);
    if (combo)
        combo->setEditSel(0, -1);
    if (auto* list = itemAs<plat::ListView>(kIdFindList)) {
        list->setExtendedStyle((list->getExtendedStyle() | plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES |
                                plat::LVS_EX_TWOCLICKACTIVATE | plat::LVS_EX_UNDERLINEHOT) &
                               ~plat::LVS_EX_ONECLICKACTIVATE);
        list->insertColumn(0, "", plat::LVCFMT_LEFT, 25);
        list->insertColumn(1, "名称", plat::LVCFMT_LEFT, 65);
        list->insertColumn(2, "描述", plat::LVCFMT_LEFT, 130);
        list->insertColumn(3, "位置", plat::LVCFMT_LEFT, 60);
    }
    setDlgItemText(kIdFindStatus, "０个对象");
    SetSearching(false);
    m_scope.fill(0);
    m_scope[kScopeAll] = 1;
    RefreshScopeBoxes();
    if (combo)
        combo->setFocus();
    return false;
}

void CDlgFormulaFind::SetSearching(bool on)
{
    m_searching = on;
    if (plat::Window* search = item(kIdFindSearch))
        search->enable(!on);
    if (plat::Window* stop = item(kIdFindStop))
        stop->enable(on);
    if (auto* animation = itemAs<plat::AnimateCtrl>(kIdFindAnimation)) {
        if (on)
            animation->play(0, -1, -1);
        else
            animation->stop();
    }
}

bool CDlgFormulaFind::StartSearch()
{
    m_run.store(true);
    auto* combo = itemAs<plat::ComboBox>(kIdFindKeyword);
    const std::string keyword = combo ? combo->text() : std::string();
    if (keyword.empty()) {
        plat::messageBox(this, kFindNoKeyword, "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
        return false;
    }
    m_options = MatchOptions();
    if (!m_options) {
        plat::messageBox(this, kFindNoScope, "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
        return false;
    }
    if (combo && combo->findStringExact(-1, keyword) < 0)
        combo->insertString(0, keyword);
    Join();
    auto* list = itemAs<plat::ListView>(kIdFindList);
    if (!list)
        return false;
    list->deleteAllItems();
    m_rows.clear();
    // The worker reads a copy made here: the UI thread may change the formulas meanwhile.
    CMapVariabile* map = SharedFormulaMap();
    std::vector<FormulaFindEntry> snapshot = map ? TakeFindSnapshot(*map, m_options) : std::vector<FormulaFindEntry>();
    m_run.store(true);
    SetSearching(true);
    const plat::WindowId me = id();
    const plat::WParam search = ++m_search;
    m_worker = std::thread([me, search, snapshot = std::move(snapshot), keyword, options = uint32_t(m_options),
                            filter = m_kindFilter, &run = m_run] {
        FindInSnapshot(
            snapshot, keyword, options, filter, run,
            [me, search](const FormulaFindEntry& entry) {
                plat::postMessage(me, kMsgFindStatus, search, std::make_unique<std::string>("正在查找 --" + entry.name));
            },
            [me, search](const FormulaFindEntry& entry, const std::string& line) {
                auto row = std::make_unique<FormulaFindRow>();
                row->key = entry.key;
                row->name = FoundName(line);
                row->description = FoundDescription(line);
                row->kind = entry.kind;
                plat::postMessage(me, kMsgFindRow, search, std::move(row));
            });
        plat::postMessage(me, kMsgFindDone, search, 0);
    });
    return true;
}

void CDlgFormulaFind::AddRow(const FormulaFindRow& row)
{
    auto* list = itemAs<plat::ListView>(kIdFindList);
    if (!list)
        return;
    const int index = list->insertItem(list->getItemCount(), std::to_string(list->getItemCount() + 1));
    if (index < 0)
        return;
    m_rows.push_back(row);
    list->setItemData(index, m_rows.size() - 1);
    if (index % 2 == 0)
        list->setItemState(index, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    list->setItemText(index, 1, row.name);
    list->setItemText(index, 2, row.description);
    list->setItemText(index, 3, FindPlaceOfKind(row.kind));
}

CExpression* CDlgFormulaFind::FormulaOfRow(int row) const
{
    const auto* list = itemAs<plat::ListView>(kIdFindList);
    if (!list || row < 0 || row >= list->getItemCount())
        return nullptr;
    const size_t at = list->getItemData(row);
    CMapVariabile* map = SharedFormulaMap();
    CValue* found = nullptr;
    if (at >= m_rows.size() || !map || !map->Lookup(m_rows[at].key, found))
        return nullptr;
    auto* entry = dynamic_cast<CExpValue*>(found);
    return entry ? entry->Formula() : nullptr;
}

void CDlgFormulaFind::ActivateRow(int row)
{
    CExpression* formula = FormulaOfRow(row);
    plat::Window* owner = plat::Window::fromId(m_owner);
    if (!formula || !owner)
        return;
    plat::sendMessage(m_owner, plat::registerMessage(kMsgCompileDragData), kDragSelect,
                      reinterpret_cast<plat::LParam>(formula));
    if (!exists() || !plat::isWindow(m_owner) || owner->isZoomed() || owner->isIconic())
        return;
    // Beside the owner, kept inside the desktop's right edge.
    const plat::Rect o = owner->windowRect(), r = windowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int right = plat::workArea().right;
    int left = o.right;
    if (left + w > right)
        left = right - w;
    moveWindow(left, r.top, w, h);
}

void CDlgFormulaFind::onChar(uint32_t ch, uint32_t repeat, uint32_t flags)
{
    (void)ch, (void)repeat, (void)flags;
    StartSearch();
}

bool CDlgFormulaFind::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    for (int i = 0; i < kScopes; ++i)
        if (static_cast<int>(id) == kScopeBoxes[i]) {
            ToggleScope(static_cast<Scope>(i));
            return true;
        }
    switch (id) {
    case kIdFindSearch: StartSearch(); return true;
    case kIdFindStop: StopSearch(); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgFormulaFind::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == static_cast<uint32_t>(kIdFindList) && header->code == plat::LVN_ITEMACTIVATE) {
        ActivateRow(reinterpret_cast<const plat::NmItemActivate*>(header)->iItem);
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CDlgFormulaFind::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if ((msg == kMsgFindStatus || msg == kMsgFindRow || msg == kMsgFindDone) && w != m_search)
        return 0; // from a search that has been stopped for another
    switch (msg) {
    case kMsgFindStatus:
        if (const auto* text = reinterpret_cast<const std::string*>(l))
            setDlgItemText(kIdFindStatus, *text);
        return 0;
    case kMsgFindRow:
        if (const auto* row = reinterpret_cast<const FormulaFindRow*>(l))
            AddRow(*row);
        return 0;
    case kMsgFindDone: {
        if (m_worker.joinable())
            m_worker.join(); // it has posted its last message
        char text[64];
        std::snprintf(text, sizeof text, "找到 %d 个对象", static_cast<int>(m_rows.size()));
        setDlgItemText(kIdFindStatus, text);
        SetSearching(false);
        return 0;
    }
    default: return COstBaseDialog::onMessage(msg, w, l);
    }
}

bool CDlgFormulaFind::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_RETURN) {
        plat::Window* combo = item(kIdFindKeyword);
        plat::Window* at = plat::Window::fromId(msg.window);
        if (combo && at && (at == combo || at->parent() == combo)) {
            StartSearch();
            return true;
        }
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

void CDlgFormulaFind::onDestroy()
{
    Join();
    COstBaseDialog::onDestroy();
}

void CDlgFormulaFind::onCancel() { destroy(); }

} // namespace formula
