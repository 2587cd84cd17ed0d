#include "dialogs/blocks/NalTabManageSet.h"

#include "common/TextUtils.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "dialogs/blocks/NalTabPropertySet.h"
#include "dialogs/blocks/TabMarketTypes.h"
#include "formula/engine/FormulaText.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "common/settings/ReportTabPaths.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr const char* kTabSetCaption = "定义常用TAB页";
constexpr const char* kTabStyleSection = "股票风格";
constexpr const char* kTabMarketNameMark = "市场名";
constexpr const char* kTabNoEntryText = "请选择要设置的Tab";
constexpr const char* kTabBoxCaption = "提示";
constexpr const char* kTabAllItem = "全部";
constexpr const char* kTabAllBlocksItem = "所有板块";
constexpr const char* kTabSystemBlocksItem = "系统板块";
constexpr const char* kTabBlockGroupsItem = "板块分类";
constexpr int kTabUserBlockList = 241;
constexpr int kTabBlockFileList = 243;
constexpr int kTabSystemImage = 9;
constexpr std::intptr_t kTabBlockLike = -1;

struct TabSetName {
    const char* display;
    const char* section;
};
constexpr TabSetName kTabSetNames[] = {
    {"沪深股票", "1000"}, {"香港股市", "2000"}, {"国内期货", "4000"}, {"国际指数", "5000"}, {"外汇市场", "8000"},
};

// The five category roots of the tree, and what each adds to a definition.
struct TabCategoryRow {
    const char* word;
    std::uint16_t category;
    const char* k;
    const char* i;
};
constexpr TabCategoryRow kTabCategories[] = {
    {"股票", 0x1000, "1101;", ";1"}, {"港股", 0x2000, "2300;", ";2"}, {"期货", 0x4000, "4100;", ";4"},
    {"外盘", 0x5000, "5100;", ";8"}, {"外汇", 0x8000, "8100;", ";10"},
};
constexpr const char* kTabOtherK = "1101;";

plat::DialogTemplate TabManageTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgNalTabManageSetId;
    t.caption = kTabSetCaption;
    t.rect = {0, 0, 330, 214};
    t.ltext("分类：", 10182, {8, 8, 40, 10});
    t.comboBox(CNalTabManageSet::kSetListId, {48, 6, 90, 120}, plat::CBS_DROPDOWNLIST | plat::CBS_SORT | plat::WS_VSCROLL);
    t.add(plat::DlgItemKind::TreeView, CNalTabManageSet::kTreeId, {}, {8, 24, 130, 162},
          plat::TVS_HASLINES | 0x1 /*TVS_HASBUTTONS*/ | 0x4 /*TVS_LINESATROOT*/ | 0x20 /*TVS_SHOWSELALWAYS*/ | plat::WS_TABSTOP,
          plat::WS_EX_CLIENTEDGE);
    t.pushButton("添加(&A) ->", CNalTabManageSet::kAddId, {144, 30, 62, 14});
    t.pushButton("<- 删除(&R)", CNalTabManageSet::kRemoveId, {144, 50, 62, 14});
    t.pushButton("<- 全部删除(&S)", CNalTabManageSet::kRemoveAllId, {144, 70, 62, 14});
    t.pushButton("全部添加(&B)->", CNalTabManageSet::kAddAllId, {144, 90, 62, 14});
    t.pushButton("上移(&U)", CNalTabManageSet::kUpId, {144, 110, 62, 14});
    t.pushButton("下移(&D)", CNalTabManageSet::kDownId, {144, 130, 62, 14});
    t.pushButton("TAB属性", CNalTabManageSet::kPropertyId, {144, 150, 62, 14});
    t.ltext("已选择的TAB页：", 10181, {212, 8, 100, 10});
    t.add(plat::DlgItemKind::ListBox, CNalTabManageSet::kListId, {}, {212, 24, 110, 162},
          plat::LBS_NOTIFY | plat::WS_VSCROLL | plat::WS_TABSTOP, plat::WS_EX_CLIENTEDGE);
    t.pushButton("还原", CNalTabManageSet::kRestoreId, {8, 192, 50, 14});
    t.pushButton("新建", CNalTabManageSet::kNewSetId, {64, 192, 50, 14});
    t.defPushButton("确认", plat::IDOK, {212, 192, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {272, 192, 50, 14});
    return t;
}

plat::DialogTemplate NewTabTemplate()
{
    plat::DialogTemplate t;
    t.id = CNewTabDlg::kDialogId;
    t.caption = "输入";
    t.rect = {0, 0, 180, 54};
    t.editText(CNewTabDlg::kNameId, {10, 10, 160, 12});
    t.defPushButton("确定", plat::IDOK, {34, 32, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {96, 32, 50, 14});
    return t;
}

// A caption becomes an ini key and a "caption=definition" line: "=" and line breaks can't be
// part of it.
bool UsableTabCaption(const std::string& caption)
{
    return !caption.empty() && caption.find_first_of("=\r\n") == std::string::npos;
}

// The category a market set's display name stands for: its first market word, else the high
// four bits of the name read as a hexadecimal number; 0 for neither.
const TabCategoryRow* TabCategoryOfSet(const std::string& name)
{
    for (const TabCategoryRow& row : kTabCategories)
        if (name.find(row.word) != std::string::npos) return &row;
    if (name.empty()) return nullptr;
    char* end = nullptr;
    const unsigned long value = std::strtoul(name.c_str(), &end, 16);
    const unsigned category = (end && *end == '\0') ? unsigned(value & 0xF000) : 0u;
    for (const TabCategoryRow& row : kTabCategories)
        if (row.category == category) return &row;
    return nullptr;
}

} // namespace

// ===== CNalTabManageSet =====

CNalTabManageSet::CNalTabManageSet(plat::Window* parent) : COstBaseDialog(TabManageTemplate(), parent)
{
    bindControl(kTreeId, m_tree);
    bindControl(kListId, m_list);
    bindControl(kSetListId, m_comboSets);
}

CNalTabManageSet::~CNalTabManageSet()
{
    destroy();
    m_ayRecords.clear();
}

void CNalTabManageSet::describeModal(plat::ModalRequest& req) const { req.className = "CNalTabManageSet"; }

std::string CNalTabManageSet::SectionOfSet(const std::string& displayName)
{
    for (const TabSetName& s : kTabSetNames)
        if (displayName == s.display) return s.section;
    return displayName;
}

std::string CNalTabManageSet::DisplayOfSection(const std::string& section)
{
    for (const TabSetName& s : kTabSetNames)
        if (section == s.section) return s.display;
    return section;
}

bool CNalTabManageSet::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    if (plat::Window* hidden = item(kAddAllId)) hidden->show(plat::SW_HIDE);
    if (m_nMode == kModeMarketSets) {
        FillMarketSetList();
    } else {
        for (int id : {kSetListId, kRestoreId, kNewSetId})
            if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
    }
    BuildTree();
    LoadTabList();
    if (plat::Window* property = item(kPropertyId)) property->enable(false);
    return true;
}

void CNalTabManageSet::AddMarketSetNames(const std::vector<std::string>& sections)
{
    for (const std::string& s : sections)
        if (s != kTabStyleSection) m_comboSets.addString(DisplayOfSection(s));
}

int CNalTabManageSet::FindCurrentSet() const
{
    if (m_strCategory.empty()) return -1;
    return m_comboSets.findString(0, m_strCategory);
}

void CNalTabManageSet::FillMarketSetList()
{
    m_comboSets.resetContent();
    std::vector<std::string> sections;
    const bool fromUser = IniGetKeyNames(nullptr, sections, GetReportTabUsrIniPath()) && !sections.empty();
    if (!fromUser) IniGetKeyNames(nullptr, sections, GetReportTabIniPath());
    AddMarketSetNames(sections);
    int found = FindCurrentSet();
    if (found < 0 && fromUser) {
        std::vector<std::string> defaults;
        if (IniGetKeyNames(nullptr, defaults, GetReportTabIniPath()) && !defaults.empty()) {
            m_comboSets.resetContent();
            AddMarketSetNames(defaults);
            found = FindCurrentSet();
        }
    }
    if (found >= 0) {
        m_comboSets.setCurSel(found);
    } else if (m_comboSets.getCount() > 0) {
        m_comboSets.setCurSel(0);
        m_strCategory = m_comboSets.getLBText(0);
    }
}

void CNalTabManageSet::BuildTree()
{
    m_tree.deleteAllItems();
    LoadBlockImages(m_images);
    m_tree.setImageList(&m_images);
    const auto add = [&](const std::string& text, std::intptr_t data, plat::TreeItem parent, int image = 0) {
        const plat::TreeItem item = m_tree.insertItem(text, image, image, parent);
        m_tree.setItemData(item, std::uintptr_t(data));
        return item;
    };
    const auto addBlocks = [&](plat::TreeItem parent, int kind) {
        std::vector<std::string> names;
        EnumBlocks(kind, &names);
        for (const std::string& name : names) add(name, kTabBlockLike, parent);
    };
    const plat::TreeItem all = add(kTabAllItem, kTabBlockLike, plat::TVI_ROOT);
    const plat::TreeItem allBlocks = add(kTabAllBlocksItem, kTabBlockLike, plat::TVI_ROOT);
    const plat::TreeItem system = add(kTabSystemBlocksItem, kTabBlockLike, plat::TVI_ROOT);
    const plat::TreeItem user = add(kFavouriteBlock, kTabBlockLike, plat::TVI_ROOT);
    std::vector<plat::TreeItem> categories;
    for (const TabCategoryRow& row : kTabCategories) categories.push_back(add(row.word, row.category, plat::TVI_ROOT));

    add(kFavouriteBlock, kTabBlockLike, all);
    add(kTabSystemBlocksItem, kTabBlockLike, all);
    for (const TabMarketType& type : CollectTabMarketTypes(0)) add(type.name, type.market, all);
    addBlocks(all, kTabBlockFileList);

    add(kFavouriteBlock, kTabBlockLike, allBlocks);
    add(kTabSystemBlocksItem, kTabBlockLike, allBlocks);
    addBlocks(allBlocks, kTabBlockFileList);

    if (CPublicData* settings = GetPublicData()) {
        std::vector<std::string> groups;
        settings->GetSectionKeys(nullptr, &groups, BlockDefPath());
        for (const std::string& group : groups) {
            if (group == kUserBlockSection) continue;
            const plat::TreeItem node = add(group, kTabBlockLike, system, kTabSystemImage);
            std::vector<std::string> keys;
            settings->GetSectionKeys(group.c_str(), &keys, BlockDefPath());
            for (const std::string& key : keys) add(key, kTabBlockLike, node, kTabSystemImage);
        }
    }

    addBlocks(user, kTabUserBlockList);

    for (std::size_t c = 0; c < categories.size(); ++c)
        for (const TabMarketType& type : CollectTabMarketTypes(kTabCategories[c].category))
            add(type.name, type.market, categories[c]);
}

void CNalTabManageSet::LoadPairs(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    m_list.resetContent();
    for (const auto& [captionIn, definition] : pairs) {
        std::vector<std::string> fields;
        formula::TokenizeToArray(definition, ";", fields);
        if (fields.size() < 3) continue;
        std::string caption = captionIn;
        if (caption.find(kTabMarketNameMark) != std::string::npos && fields[2].find(',') == std::string::npos) {
            const std::string name = MarketTypeNameOf(std::uint16_t(std::strtoul(fields[2].c_str(), nullptr, 16)));
            if (!name.empty()) caption = name;
        }
        auto record = std::make_unique<ItemTemp>();
        record->m_strDefinition = definition;
        const int at = m_list.addString(caption);
        m_list.setItemData(at, reinterpret_cast<std::uintptr_t>(record.get()));
        m_ayRecords.push_back(std::move(record));
    }
}

void CNalTabManageSet::LoadFromFile(const std::string& section, bool defaultOnly)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    CPublicData* settings = GetPublicData();
    if (settings && !section.empty()) {
        std::string file = GetReportTabUsrIniPath();
        std::vector<std::string> keys;
        if (defaultOnly || !settings->GetSectionKeys(section.c_str(), &keys, file) || keys.empty()) {
            keys.clear();
            file = GetReportTabIniPath();
            settings->GetSectionKeys(section.c_str(), &keys, file);
        }
        for (const std::string& key : keys) {
            std::string value;
            if (settings->ReadIniString(section, key, value, file)) pairs.emplace_back(key, value);
        }
    }
    LoadPairs(pairs);
}

void CNalTabManageSet::LoadTabList()
{
    if (m_nMode == kModeCallerList) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const std::string& line : m_tabLines) {
            std::vector<std::string> parts;
            if (SplitStringToArray(line, "=", parts) < 2) continue;
            pairs.emplace_back(parts[0], parts[1]);
        }
        LoadPairs(pairs);
        return;
    }
    LoadFromFile(SectionOfSet(m_strCategory), false);
}

bool CNalTabManageSet::AppendEntry(const std::string& caption, const std::string& definition)
{
    if (!UsableTabCaption(caption)) return false;
    auto record = std::make_unique<ItemTemp>();
    record->m_strDefinition = definition;
    const int at = m_list.addString(caption);
    m_list.setItemData(at, reinterpret_cast<std::uintptr_t>(record.get()));
    m_ayRecords.push_back(std::move(record));
    m_list.setCurSel(at);
    return true;
}

std::string CNalTabManageSet::EntryDefinition(int index) const
{
    const auto* record = reinterpret_cast<const ItemTemp*>(m_list.getItemData(index));
    return record ? record->m_strDefinition : std::string();
}

void CNalTabManageSet::SetEntry(int index, const std::string& caption, ItemTemp* record)
{
    m_list.deleteString(index);
    m_list.insertString(index, caption);
    m_list.setItemData(index, reinterpret_cast<std::uintptr_t>(record));
}

void CNalTabManageSet::FetchCurrentSet()
{
    if (m_nMode != kModeMarketSets) return;
    const int sel = m_comboSets.getCurSel();
    if (sel >= 0) m_strCategory = m_comboSets.getLBText(sel);
}

void CNalTabManageSet::OnAdd()
{
    const plat::TreeItem selected = m_tree.getSelectedItem();
    if (!selected) return;
    const std::string t = m_tree.getItemText(selected);
    const auto n = std::intptr_t(m_tree.getItemData(selected));
    if (!m_tree.getParentItem(selected))
        for (const TabCategoryRow& row : kTabCategories)
            if (t == row.word) return;
    if (t == kTabAllBlocksItem || t == kTabBlockGroupsItem) return;
    const int present = m_list.findString(-1, t);
    if (present >= 0) {
        m_list.setCurSel(present);
        return;
    }
    if (!UsableTabCaption(t)) return;
    FetchCurrentSet();
    const TabCategoryRow* row = TabCategoryOfSet(m_strCategory);
    const std::string k = row ? row->k : kTabOtherK;
    const std::string j = row ? row->word : "";
    const std::string i = row ? row->i : "";
    std::string definition;
    if (t == kTabAllItem) definition = "82;8100;" + k + j + i;
    else if (t == kFavouriteBlock) definition = "82;300;;40";
    else if (t == kTabSystemBlocksItem) definition = "82;200;" + k + j + ";20";
    else if (n == kTabBlockLike) definition = "82;200;" + k + t;
    else definition = "82;8100;" + TabMarketHex(unsigned(n)) + ";" + j;
    AppendEntry(t, definition);
}

void CNalTabManageSet::OnRemove()
{
    const int i = m_list.getCurSel();
    if (i < 0) return;
    m_list.deleteString(i);
    const int n = m_list.getCount();
    if (n == 0) return;
    m_list.setCurSel(i + 1 < n ? i + 1 : (i + 1 == n ? i : i - 1));
}

void CNalTabManageSet::OnMove(bool up)
{
    const int i = m_list.getCurSel();
    if (i < 0) return;
    const int j = up ? i - 1 : i + 1;
    if (j < 0 || j >= m_list.getCount()) return;
    const std::string a = m_list.getText(i);
    const std::string b = m_list.getText(j);
    auto* ra = reinterpret_cast<ItemTemp*>(m_list.getItemData(i));
    auto* rb = reinterpret_cast<ItemTemp*>(m_list.getItemData(j));
    SetEntry(i, b, rb);
    SetEntry(j, a, ra);
    m_list.setCurSel(j);
}

void CNalTabManageSet::OnEditEntry()
{
    const int i = m_list.getCurSel();
    if (i < 0) {
        plat::messageBox(this, kTabNoEntryText, kTabBoxCaption, plat::MB_OK);
        return;
    }
    auto* record = reinterpret_cast<ItemTemp*>(m_list.getItemData(i));
    if (!record) return;
    NalTabPropertySet dialog(this);
    dialog.m_strCaption = m_list.getText(i);
    dialog.m_strDefinition = record->m_strDefinition;
    if (dialog.DoModal() == plat::IDOK) record->m_strDefinition = dialog.m_strDefinition;
}

void CNalTabManageSet::OnRestore()
{
    if (m_comboSets.getCurSel() < 0) return;
    FetchCurrentSet();
    LoadFromFile(SectionOfSet(m_strCategory), true);
}

void CNalTabManageSet::OnNewSet()
{
    CNewTabDlg dialog(this);
    if (dialog.DoModal() != plat::IDOK) return;
    int at = m_comboSets.findString(-1, dialog.m_strName);
    if (at < 0) at = m_comboSets.addString(dialog.m_strName);
    m_comboSets.setCurSel(at);
    FetchCurrentSet();
    LoadTabList();
}

void CNalTabManageSet::OnOK()
{
    FetchCurrentSet();
    if (m_nMode == kModeCallerList) {
        m_tabLines.clear();
        for (int i = 0; i < m_list.getCount(); ++i) m_tabLines.push_back(m_list.getText(i) + "=" + EntryDefinition(i));
        COstBaseDialog::OnOK();
        return;
    }
    // One rewrite of the section; a caption given twice keeps its first place and its last
    // definition, as key-by-key writing would.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < m_list.getCount(); ++i) {
        const std::string caption = m_list.getText(i);
        const std::string definition = EntryDefinition(i);
        if (definition.empty()) continue;
        bool replaced = false;
        for (auto& entry : entries)
            if (plat::equalsNoCase(entry.first, caption)) {
                entry.second = definition;
                replaced = true;
            }
        if (!replaced) entries.emplace_back(caption, definition);
    }
    const std::string section = SectionOfSet(m_strCategory);
    if (!section.empty()) plat::profile::replaceSection(section, entries, GetReportTabUsrIniPath());
    COstBaseDialog::OnOK();
}

bool CNalTabManageSet::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kAddId:
        if (code == plat::BN_CLICKED) OnAdd();
        return true;
    case kRemoveId:
        if (code == plat::BN_CLICKED) OnRemove();
        return true;
    case kRemoveAllId:
        if (code == plat::BN_CLICKED) m_list.resetContent();
        return true;
    case kUpId:
    case kDownId:
        if (code == plat::BN_CLICKED) OnMove(id == std::uint32_t(kUpId));
        return true;
    case kPropertyId:
        if (code == plat::BN_CLICKED) OnEditEntry();
        return true;
    case kRestoreId:
        if (code == plat::BN_CLICKED) OnRestore();
        return true;
    case kNewSetId:
        if (code == plat::BN_CLICKED) OnNewSet();
        return true;
    case kListId:
        if (code == plat::LBN_DBLCLK) OnRemove();
        if (code == plat::LBN_SETFOCUS)
            if (plat::Window* property = item(kPropertyId)) property->enable(true);
        return true;
    case kSetListId:
        if (code == plat::CBN_SELCHANGE) {
            FetchCurrentSet();
            LoadTabList();
        }
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CNalTabManageSet::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kTreeId)) {
        if (header->code == plat::NM_DBLCLK) OnAdd();
        if (header->code == plat::NM_SETFOCUS)
            if (plat::Window* property = item(kPropertyId)) property->enable(false);
        return false;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

// ===== CNewTabDlg =====

CNewTabDlg::CNewTabDlg(plat::Window* parent) : COstBaseDialog(NewTabTemplate(), parent) { bindControl(kNameId, m_edit); }

void CNewTabDlg::describeModal(plat::ModalRequest& req) const { req.className = "CNewTabDlg"; }

void CNewTabDlg::doDataExchange(plat::DataExchange& dx) { plat::ddxText(dx, kNameId, m_strName); }

bool CNewTabDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    gotoDlgCtrl(&m_edit);
    m_edit.setSel(0, -1);
    return false;
}

void CNewTabDlg::OnOK()
{
    if (!updateData(true)) return;
    // The name becomes a section of ReportTabUsr.ini: one that can't be a section keeps the
    // dialog open.
    if (m_strName.empty() || !IsValidIniName(m_strName)) return;
    COstBaseDialog::OnOK();
}
