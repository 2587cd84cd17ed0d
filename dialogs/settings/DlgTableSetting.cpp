#include "dialogs/settings/DlgTableSetting.h"

#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/FolderBuilder.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "controls/grid/ColumnDictionary.h"
#include "dialogs/settings/DlgTableColSetting.h"
#include "dialogs/settings/StyleTemplate.h"
#include "formula/engine/Expression.h"
#include "host/CommandIds.h"
#include "host/PageAccess.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "info/AskInputText.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"
#include "quote/KtGridTable.h"
#include "quote/pages/GridTableReport.h"
#include "view/KtSplitViewBase.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

int g_nTableSettingMode = int(CDlgTableSetting::kTemplateId);

constexpr int kFirstPropertyId = 10000;
constexpr int kLastPropertyId = 10502;
constexpr std::uint16_t kSequenceId = 10073;
constexpr std::uint16_t kRadarId = 10075;
constexpr std::uint16_t kCodeId = 10058;
constexpr std::uint16_t kNameId = 10047;
constexpr const char* kQuoteFieldsGroup = "股票行情字段";
constexpr const char* kCustomGroup = "自定义";
constexpr const char* kSystemGroups[] = {"股票", "期货", "财务"};
constexpr std::uint16_t kStarMapSkippedIds[] = {10058, 10047, 10068, 10073, 10075, 10074, 10125};
constexpr const char* kStarMapGroups[] = {"股票行情字段", "股票扩展行情", "股本数据", "财务数据"};

constexpr std::uint16_t kRankingSkippedIds[] = {10047, 10058, 10073, 10075, 10074, 11080, 11081, 10125};
constexpr int kMaxRankItems = 49;
constexpr const char* kRankSection = "排名菜单项目";
constexpr const char* kAxisXSection = "星空图X";
constexpr const char* kAxisYSection = "星空图Y";
// The formula library's "choose a technical indicator" request; the choice comes back in record.
constexpr std::int32_t kExpressKindChooseIndicator = 0x801;
constexpr std::int32_t kNewFieldCellMask = 0x1000075;

bool FormulaLibraryBound() { return BoundApiCompile() != nullptr; }

// Ranking records by column id, from the list's load or a name edit until an OK.
std::map<int, std::unique_ptr<RankMenuItemRecord>>& RankingCache()
{
    static std::map<int, std::unique_ptr<RankMenuItemRecord>> cache;
    return cache;
}

RankMenuItemRecord& CachedRecord(int id)
{
    auto& slot = RankingCache()[id];
    if (!slot) {
        slot = std::make_unique<RankMenuItemRecord>();
        slot->columnId = id;
    }
    return *slot;
}

// A name field as UTF-8: up to its 32 bytes or its first zero.
std::string NameOf(const char (&field)[32])
{
    return plat::fromGbk(std::string_view(field, strnlen(field, sizeof field)));
}

// Cut at 32 GBK bytes on a character boundary, zero-padded.
void SetName(char (&field)[32], const std::string& utf8)
{
    std::memset(field, 0, sizeof field);
    const std::string gbk = plat::toGbk(utf8);
    const std::string_view cut = plat::gbkCut(gbk, sizeof field);
    std::memcpy(field, cut.data(), cut.size());
}

std::string ColumnPropertyFile() { return GetUserDataPath(kFolderSetting) + kColumnPropertyFile; }

std::string Caption(std::uint32_t mode)
{
    if (mode == CDlgTableSetting::kStarMapTemplateId) return "选项";
    if (mode == CDlgTableSetting::kLinkTemplateId) return "请给\"%s\"设定关联页面";
    return "显示字段";
}

plat::DialogTemplate TableSettingTemplate(std::uint32_t id)
{
    using D = CDlgTableSetting;
    plat::DialogTemplate t;
    t.id = id;
    t.caption = Caption(id);
    t.rect = {0, 0, 330, 236};
    // Only the column layouts select several rows.
    const std::uint32_t listStyle = plat::LBS_NOTIFY | plat::WS_VSCROLL | 0x00010000 |
                                    (id == D::kTemplateId ? plat::LBS_EXTENDEDSEL : 0);
    // The source's label is the first static without an id of its own: the column layouts hide
    // it with the source, by that id, and keep the group's label.
    t.ltext("可用字段选自(&T):", plat::IDC_STATIC, {7, 38, 80, 10});
    t.ltext("字段分组列表(&C):", plat::IDC_STATIC, {7, 7, 80, 10});
    t.comboBox(D::kGroupComboId, {7, 19, 120, 120}, plat::CBS_DROPDOWNLIST | plat::CBS_SORT | plat::WS_VSCROLL);
    t.pushButton("保存(&V)", D::kSaveId, {134, 18, 50, 14});
    t.pushButton("另存为(&S)", D::kSaveAsId, {188, 18, 50, 14});
    t.pushButton("删除(&E)", D::kDeleteGroupId, {242, 18, 50, 14});
    t.comboBox(D::kSourceComboId, {7, 50, 120, 120}, plat::CBS_DROPDOWNLIST | plat::CBS_SORT | plat::WS_VSCROLL);
    const bool pages = id == D::kLinkTemplateId;
    t.ltext(pages ? "可用页面(&V):" : "可用字段(&V):", plat::IDC_STATIC, {7, 68, 80, 10});
    t.add(plat::DlgItemKind::ListBox, D::kAvailableListId, {}, {7, 80, 120, 120}, listStyle, 0x00000200);
    t.pushButton("添加(&A) ->", D::kAddId, {134, 90, 56, 14});
    t.pushButton("<- 删除(&D)", D::kRemoveId, {134, 108, 56, 14});
    t.pushButton("字段属性(&P)", D::kPropertiesId, {134, 126, 56, 14});
    t.pushButton("新建字段(&N)", D::kNewFieldId, {134, 144, 56, 14}, plat::WS_DISABLED);
    t.pushButton("删除字段(&L)", D::kDeleteFieldId, {134, 162, 56, 14}, plat::WS_DISABLED);
    t.ltext(pages ? "已关联的页面(&O):" : "按此顺序显示这些字段(&O):", plat::IDC_STATIC, {197, 68, 120, 10});
    t.add(plat::DlgItemKind::ListBox, D::kDisplayedListId, {}, {197, 80, 126, 120}, listStyle, 0x00000200);
    t.pushButton("上移(&U)", D::kUpId, {197, 204, 40, 14});
    t.pushButton("下移(&D)", D::kDownId, {241, 204, 40, 14});
    t.ltext("宽度", plat::IDC_STATIC, {7, 206, 20, 10});
    t.editText(D::kWidthEditId, {28, 204, 30, 13}, plat::ES_NUMBER);
    t.radioButton("左对齐", D::kLeftId, {62, 206, 36, 10}, 0x00020000 /*WS_GROUP*/);
    t.radioButton("居中", D::kCentreId, {100, 206, 30, 10});
    t.radioButton("右对齐", D::kRightId, {132, 206, 36, 10});
    if (id != D::kTemplateId) {
        t.pushButton("全部添加", D::kAddAllId, {134, 180, 56, 14});
        t.pushButton("全部删除", D::kRemoveAllId, {134, 198, 56, 14});
    }
    if (id == D::kRankingTemplateId) {
        t.ltext("显示的友好名称:", plat::IDC_STATIC, {197, 222, 60, 10});
        t.ltext("降", plat::IDC_STATIC, {7, 224, 10, 10});
        t.editText(D::kDescendingNameId, {18, 222, 70, 13});
        t.ltext("升", plat::IDC_STATIC, {92, 224, 10, 10});
        t.editText(D::kAscendingNameId, {103, 222, 70, 13});
    }
    if (id == D::kStarMapTemplateId) {
        t.radioButton("设置&X轴选项", D::kAxisXId, {7, 224, 70, 10}, 0x00020000);
        t.radioButton("设置&Y轴选项", D::kAxisYId, {80, 224, 70, 10});
    }
    t.defPushButton("确认", plat::IDOK, {212, 222, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {266, 222, 50, 14});
    return t;
}

// The list box's prefix search: a title that merely begins another one counts as found.
bool ListHolds(const plat::ListBox* list, const std::string& text)
{
    return list && list->findString(-1, text) >= 0;
}

std::string DropMarker(std::string text)
{
    if (text.find('*') != std::string::npos) text.pop_back();
    return text;
}

std::vector<std::string> SplitFields(const std::string& value)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = value.find(';', start);
        fields.push_back(value.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    fields.resize(7);
    return fields;
}

std::int32_t WithAlignment(std::int32_t word, const std::string& align)
{
    const int bits = align == "21" ? 1 : align == "22" ? 2 : 0;
    return (word & ~0x3) | bits;
}

} // namespace

CDlgTableSetting::CDlgTableSetting(plat::Window* parent, std::uint32_t templateId)
    : COstBaseDialog(TableSettingTemplate(templateId), parent), m_nMode(int(templateId)), m_pOwner(parent)
{
    g_nTableSettingMode = int(templateId);
    std::fill(std::begin(m_axisX), std::end(m_axisX), 0);
    std::fill(std::begin(m_axisY), std::end(m_axisY), 0);
    if (templateId == kTemplateId) bindControl(int(kGroupComboId), m_comboGroup);
    bindControl(int(kSourceComboId), m_comboSource);
    bindControl(int(kDisplayedListId), m_listDisplayed);
    bindControl(int(kAvailableListId), m_listAvailable);
}

CDlgTableSetting::~CDlgTableSetting() { destroy(); }

int CDlgTableSetting::GetMode() { return g_nTableSettingMode; }

void CDlgTableSetting::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgTableSetting";
    req.templateId = std::uint32_t(g_nTableSettingMode);
    req.caption = Caption(std::uint32_t(g_nTableSettingMode));
}

void CDlgTableSetting::EnableItem(std::uint32_t id, bool on)
{
    if (plat::Window* item = childById(id)) item->enable(on);
}

std::string CDlgTableSetting::SelectedGroup() const
{
    const int sel = m_comboGroup.getCurSel();
    return sel >= 0 ? m_comboGroup.getLBText(sel) : std::string();
}

int CDlgTableSetting::FillList(int kind, plat::ListBox& list, const std::string& name, const plat::ListBox* other,
                               const std::string& select, int mode)
{
    if (mode == 0) mode = g_nTableSettingMode;
    if (kind == 1) {
        list.resetContent();
        std::vector<std::vector<std::string>> rows;
        if (!name.empty()) ApplyStyleTemplate(name, kTemplateColumnGroups, &rows);
        for (const std::vector<std::string>& fields : rows) {
            if (fields.empty()) continue;
            char* end = nullptr;
            const long id = std::strtol(fields[0].c_str(), &end, 10);
            if (end == fields[0].c_str() || id <= 0 || id > 0xFFFF) continue;
            if (!HasColumnEntry(std::uint16_t(id))) continue;
            const int row = list.addString(GetColumnTitle(std::uint16_t(id)));
            list.setItemData(row, std::uintptr_t(id));
        }
    } else if (kind == 2) {
        CMapWordToPtrEx* group = FindColumnGroup(name);
        if (!group) return 0;
        list.resetContent();
        group->ForEach([&](std::uint16_t id, const COstTableColProperty& entry) {
            if (mode == int(kStarMapTemplateId) &&
                std::find(std::begin(kStarMapSkippedIds), std::end(kStarMapSkippedIds), id) !=
                    std::end(kStarMapSkippedIds))
                return;
            if (ListHolds(other, entry.title)) return;
            const int row = list.addString(entry.title);
            list.setItemData(row, id);
        });
    }
    const int count = list.getCount();
    if (select.empty()) {
        if (count > 0) list.setCurSel(0);
    } else {
        for (int row = 0; row < count; ++row)
            if (list.getText(row) == select) {
                list.setCurSel(row);
                break;
            }
    }
    return count;
}

void CDlgTableSetting::FillGroupCombo(plat::ComboBox& combo, const std::string& defaultName,
                                      const std::vector<std::string>& leaveOut, int mode)
{
    combo.resetContent();
    const bool starMap = (mode == 0 ? g_nTableSettingMode : mode) == int(kStarMapTemplateId);
    // Named references, not a structured binding: the lambdas below capture the name.
    for (const auto& entry : g_ColumnGroups) {
        const std::string& name = entry.first;
        const auto& group = entry.second;
        if (!group || group->GetKind() == kGroupKindInternal) continue;
        if (std::any_of(leaveOut.begin(), leaveOut.end(),
                        [&](const std::string& out) { return plat::equalsNoCase(out, name); }))
            continue;
        if (starMap && std::find_if(std::begin(kStarMapGroups), std::end(kStarMapGroups),
                                    [&](const char* g) { return name == g; }) == std::end(kStarMapGroups))
            continue;
        combo.addString(name);
    }
    const int at = combo.findStringExact(-1, defaultName);
    if (at >= 0) combo.setCurSel(at);
}

void CDlgTableSetting::FillRankingItems()
{
    m_listDisplayed.resetContent();
    for (const RankMenuItemRecord& record : quotereport::ReadRankMenuItems()) {
        const std::uint16_t id = std::uint16_t(record.columnId);
        if (!HasColumnEntry(id)) continue;
        const int row = m_listDisplayed.addString(GetColumnTitle(id));
        m_listDisplayed.setItemData(row, id);
        auto& slot = RankingCache()[record.columnId];
        if (!slot) slot = std::make_unique<RankMenuItemRecord>(record);
    }
    if (m_listDisplayed.getCount() > 0) m_listDisplayed.setCurSel(0);
}

void CDlgTableSetting::ClearRankingCache() { RankingCache().clear(); }

void CDlgTableSetting::StoreFriendlyNames()
{
    const int row = m_listDisplayed.getCurSel();
    if (m_nPrevRow >= 0 && m_nPrevRow < m_listDisplayed.getCount()) {
        RankMenuItemRecord& record = CachedRecord(int(m_listDisplayed.getItemData(m_nPrevRow)));
        SetName(record.descendingName, getDlgItemText(kDescendingNameId));
        SetName(record.ascendingName, getDlgItemText(kAscendingNameId));
    }
    setDlgItemText(kDescendingNameId, "");
    setDlgItemText(kAscendingNameId, "");
    if (row >= 0) {
        auto found = RankingCache().find(int(m_listDisplayed.getItemData(row)));
        if (found != RankingCache().end()) {
            setDlgItemText(kDescendingNameId, NameOf(found->second->descendingName));
            setDlgItemText(kAscendingNameId, NameOf(found->second->ascendingName));
        }
    }
    m_nPrevRow = row;
}

void CDlgTableSetting::OnFieldProperties()
{
    const int row = m_listAvailable.getCurSel();
    const int source = m_comboSource.getCurSel();
    if (row < 0 || source < 0) return;
    const std::string group = m_comboSource.getLBText(source);
    CDlgTableColSetting dialog;
    dialog.SetEditColumn(group, DropMarker(m_listAvailable.getText(row)), nullptr);
    if (dialog.DoModal() == plat::IDOK) FillList(2, m_listAvailable, group, &m_listDisplayed, {}, m_nMode);
}

void CDlgTableSetting::OnOkRanking()
{
    const std::string profile = CPublicData::MainProfilePath();
    plat::profile::deleteSection(kRankSection, profile);
    StoreFriendlyNames();
    for (int row = m_listDisplayed.getCount() - 1; row >= 0; --row) {
        const auto id = std::uint16_t(m_listDisplayed.getItemData(row));
        if (std::find(std::begin(kRankingSkippedIds), std::end(kRankingSkippedIds), id) != std::end(kRankingSkippedIds))
            m_listDisplayed.deleteString(row);
    }
    if (m_listDisplayed.getCount() > kMaxRankItems) {
        char text[128];
        std::snprintf(text, sizeof text, "自定义排名项目超过最大数(%i项),超过的将自动删除", kMaxRankItems);
        plat::messageBox(this, text, "提示", plat::MB_OK | plat::MB_ICONWARNING);
    }
    int n = kMktOptionFirst;
    for (int row = 0; n < int(kRankCommandEnd) && row < m_listDisplayed.getCount(); ++row, ++n) {
        const int id = int(m_listDisplayed.getItemData(row));
        if (!HasColumnEntry(std::uint16_t(id))) continue;
        RankMenuItemRecord record;
        auto found = RankingCache().find(id);
        if (found != RankingCache().end()) record = *found->second;
        record.columnId = id;
        record.descendingCommand = record.ascendingCommand = 0;
        const bool descending = record.descendingName[0] != 0;
        const bool ascending = record.ascendingName[0] != 0;
        if (!descending && !ascending) SetName(record.descendingName, GetColumnTitle(std::uint16_t(id)));
        // Numbers follow each other: a row with one entry takes one, with both two.
        int next = n;
        if (descending || !ascending) record.descendingCommand = next++;
        if (ascending && next < int(kRankCommandEnd)) record.ascendingCommand = next++;
        n = next - 1;
        IniWriteHexBlock(kRankSection, std::to_string(id), &record, sizeof record, profile);
    }
    ClearRankingCache();
}

void CDlgTableSetting::OnAxisChanged()
{
    int axis = isDlgButtonChecked(kAxisYId) ? 1 : isDlgButtonChecked(kAxisXId) ? 0 : -1;
    if (axis < 0 || m_nCurAxis == -1) {
        checkDlgButton(kAxisXId, 1);
        checkDlgButton(kAxisYId, 0);
        axis = 0;
    }
    if (m_nCurAxis == -1) {
        const std::string profile = CPublicData::MainProfilePath();
        for (int i = 0; i < kAxisSize; ++i) {
            m_axisX[i] = plat::profile::readInt(kAxisXSection, std::to_string(kCmdStarFieldX + i), 0, profile);
            m_axisY[i] = plat::profile::readInt(kAxisYSection, std::to_string(kCmdStarFieldY + i), 0, profile);
        }
    } else {
        const int kept = (m_nCurAxis == -2 || m_nCurAxis == axis) ? axis : m_nCurAxis;
        int* target = kept == 0 ? m_axisX : m_axisY;
        std::fill(target, target + kAxisSize, 0);
        for (int row = 0; row < m_listDisplayed.getCount() && row < kAxisSize; ++row)
            target[row] = int(m_listDisplayed.getItemData(row));
    }
    if (m_nCurAxis != -2) {
        m_listDisplayed.resetContent();
        const int* shown = axis == 0 ? m_axisX : m_axisY;
        for (int i = 0; i < kAxisSize; ++i) {
            if (shown[i] <= 0 || shown[i] > 0xFFFF || !HasColumnEntry(std::uint16_t(shown[i]))) continue;
            const int row = m_listDisplayed.addString(GetColumnTitle(std::uint16_t(shown[i])));
            m_listDisplayed.setItemData(row, std::uintptr_t(shown[i]));
        }
    }
    m_nCurAxis = axis;
    RefreshMoveButtons(m_listDisplayed.getCurSel());
}

void CDlgTableSetting::SaveAxes()
{
    m_nCurAxis = -2;
    OnAxisChanged();
    const std::string profile = CPublicData::MainProfilePath();
    for (int i = 0; i < kAxisSize; ++i) {
        const std::string xKey = std::to_string(kCmdStarFieldX + i);
        const std::string yKey = std::to_string(kCmdStarFieldY + i);
        if (m_axisX[i]) plat::profile::writeInt(kAxisXSection, xKey, m_axisX[i], profile);
        else plat::profile::deleteKey(kAxisXSection, xKey, profile);
        if (m_axisY[i]) plat::profile::writeInt(kAxisYSection, yKey, m_axisY[i], profile);
        else plat::profile::deleteKey(kAxisYSection, yKey, profile);
    }
}

void CDlgTableSetting::FillRelatedPanes()
{
    auto* owner = dynamic_cast<CKtSplitViewBase*>(m_pOwner);
    if (!owner || !WorkspaceHasFrame()) return;
    // The split panes are the units of the owner's frame (the frame's page list holds the pages in them).
    const std::vector<CKtSplitViewBase*> panes = owner->GetFrameUnits();
    m_listDisplayed.resetContent();
    std::vector<std::string> related;
    GetPageInfoSetting().ReadPageKeyList(std::to_string(owner->GetPageStyle()), &related, nullptr);
    int n = 1;
    for (CKtSplitViewBase* pane : panes) {
        if (pane == owner) continue;
        const std::string title = pane->GetTitleText();
        if (title.empty()) continue;
        const std::string text = std::to_string(n++) + "、" + title;
        const std::string style = std::to_string(pane->GetPageStyle());
        if (std::find(related.begin(), related.end(), style) != related.end()) {
            const int row = m_listDisplayed.addString(text);
            m_listDisplayed.setItemData(row, reinterpret_cast<std::uintptr_t>(pane));
        }
        const int row = m_listAvailable.addString(text);
        m_listAvailable.setItemData(row, reinterpret_cast<std::uintptr_t>(pane));
    }
    if (m_listAvailable.getCount() > 0) m_listAvailable.setCurSel(0);
    if (m_listDisplayed.getCount() > 0) m_listDisplayed.setCurSel(0);
    RefreshMoveButtons(m_listDisplayed.getCurSel());
}

void CDlgTableSetting::OnOkRelated()
{
    auto* owner = dynamic_cast<CKtSplitViewBase*>(m_pOwner);
    if (!owner) return;
    std::string value;
    for (int row = 0; row < m_listDisplayed.getCount(); ++row) {
        if (auto* pane = reinterpret_cast<CKtSplitViewBase*>(m_listDisplayed.getItemData(row)))
            value += std::to_string(pane->GetPageStyle()) + ",";
    }
    GetPageInfoSetting().WritePageKey(std::to_string(owner->GetPageStyle()), value, nullptr);
    COstBaseDialog::OnOK();
}

bool CDlgTableSetting::IsSystemGroup(const std::string& name) const
{
    const std::string group = name.empty() ? SelectedGroup() : name;
    return std::any_of(std::begin(kSystemGroups), std::end(kSystemGroups),
                       [&](const char* system) { return group == system; });
}

bool CDlgTableSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    plat::LogFont lf;
    lf.faceName = "宋体";
    lf.height = 14;
    lf.weight = 400;
    lf.charSet = 1;
    m_listFont = plat::Font(lf);
    m_listAvailable.setFont(m_listFont);
    m_listDisplayed.setFont(m_listFont);
    if (m_nMode == int(kRankingTemplateId) || m_nMode == int(kStarMapTemplateId)) {
        FillGroupCombo(m_comboSource, kQuoteFieldsGroup, {"明细表"}, m_nMode);
        FillList(2, m_listAvailable, kQuoteFieldsGroup, nullptr, {}, m_nMode);
        if (m_nMode == int(kRankingTemplateId)) {
            FillRankingItems();
            OnSelChangeDisplayed();
        } else {
            OnAxisChanged();
        }
        return true;
    }
    if (m_nMode == int(kLinkTemplateId)) {
        auto* owner = dynamic_cast<CKtSplitViewBase*>(m_pOwner);
        if (!owner) return false;
        char caption[256];
        std::snprintf(caption, sizeof caption, Caption(kLinkTemplateId).c_str(), owner->GetTitleText().c_str());
        setText(caption);
        FillRelatedPanes();
        return true;
    }
    if (!IsColumnMode()) return true;

    FillGroupCombo(m_comboSource, kQuoteFieldsGroup, {"明细表"});
    for (std::uint32_t id : {std::uint32_t(-1), kSourceComboId, kSaveId, kDeleteGroupId, kSaveAsId, kPropertiesId,
                             kNewFieldId, kDeleteFieldId})
        if (plat::Window* item = childById(id)) item->show(plat::SW_HIDE);

    std::vector<std::string> names;
    ReadTemplateSectionNames(names, kTemplateColumnGroups);
    for (const std::string& name : names)
        if (m_comboGroup.findStringExact(-1, name) < 0) m_comboGroup.addString(name);
    FillList(2, m_listAvailable, kQuoteFieldsGroup, &m_listDisplayed, {});

    std::string layout;
    if (PageAccess* page = WorkspaceCurrentPage())
            if (CKtGridTable* grid = page->GetGridTable()) layout = grid->GetLayoutName();
    if (!layout.empty()) {
        const int at = m_comboGroup.findString(-1, layout);
        if (at >= 0) {
            m_comboGroup.setCurSel(at);
            FillList(1, m_listDisplayed, m_comboGroup.getLBText(at), nullptr, {});
        }
    }
    OnSelChangeGroup();
    RefreshFieldButtons();
    OnSelChangeDisplayed();
    LoadColumnSettings();
    ShowColumnSettings();
    return true;
}

void CDlgTableSetting::OnSelChangeGroup()
{
    const std::string name = SelectedGroup();
    if (!name.empty()) {
        FillList(1, m_listDisplayed, name, nullptr, {});
        m_listAvailable.resetContent();
        FillList(2, m_listAvailable, name, &m_listDisplayed, {});
    }
    EnableItem(kDeleteGroupId, !name.empty() && !IsSystemGroup(name));
    EnableItem(kSaveId, !name.empty());
    RefreshMoveButtons(m_listDisplayed.getCurSel());
    StoreColumnSettings();
    SaveColumnSettings();
    ApplyColumnSettings();
    LoadColumnSettings();
    ShowColumnSettings();
}

CDlgTableSetting::SETDATA* CDlgTableSetting::FindRecord(const std::string& section, int id)
{
    for (SETDATA& record : m_arSetData)
        if (record.nId == id && record.strSection == section) return &record;
    return nullptr;
}

void CDlgTableSetting::LoadColumnSettings()
{
    const std::string section = SelectedGroup();
    if (section.empty()) return;
    // One record per group and column: a group visited again keeps the edits already loaded.
    if (std::any_of(m_arSetData.begin(), m_arSetData.end(),
                    [&](const SETDATA& r) { return r.strSection == section; }))
        return;
    const std::string file = ColumnPropertyFile();
    for (const auto& [key, value] : plat::profile::sectionEntries(section, file)) {
        char* end = nullptr;
        const long id = std::strtol(key.c_str(), &end, 10);
        if (*end || end == key.c_str() || id < kFirstPropertyId || id > kLastPropertyId) continue;
        if (value.empty() || value == "NULL" || FindRecord(section, int(id))) continue;
        const std::vector<std::string> f = SplitFields(value.substr(0, 255));
        SETDATA record;
        record.nId = int(id);
        record.strSection = section;
        record.strTitle = f[0];
        record.strField2 = f[1];
        record.strField4 = f[3];
        record.strAlign = f[4];
        record.strField6 = f[5];
        record.strWidth = f[6];
        m_arSetData.push_back(std::move(record));
    }
}

void CDlgTableSetting::ShowColumnSettings()
{
    const int row = m_listDisplayed.getCurSel();
    if (row < 0) return;
    const SETDATA* record = FindRecord(SelectedGroup(), int(m_listDisplayed.getItemData(row)));
    if (!record) return;
    setDlgItemText(kWidthEditId, record->strWidth);
    checkDlgButton(kLeftId, record->strAlign == "20");
    checkDlgButton(kCentreId, record->strAlign == "21");
    checkDlgButton(kRightId, record->strAlign == "22");
}

void CDlgTableSetting::StoreColumnSettings()
{
    m_strEditedGroup = m_strPrevGroup;
    if (SETDATA* record = FindRecord(m_strPrevGroup, m_nPrevId)) {
        record->strWidth = getDlgItemText(kWidthEditId);
        if (isDlgButtonChecked(kLeftId)) record->strAlign = "20";
        else if (isDlgButtonChecked(kCentreId)) record->strAlign = "21";
        else if (isDlgButtonChecked(kRightId)) record->strAlign = "22";
    }
    const int row = m_listDisplayed.getCurSel();
    m_strPrevTitle = row >= 0 ? m_listDisplayed.getText(row) : std::string();
    m_nPrevId = row >= 0 ? int(m_listDisplayed.getItemData(row)) : -1;
    m_strPrevGroup = SelectedGroup();
}

void CDlgTableSetting::SaveColumnSettings()
{
    const std::string file = ColumnPropertyFile();
    for (const SETDATA& r : m_arSetData) {
        char value[512];
        std::snprintf(value, sizeof value, "%s;%s;%d;%s;%s;%s;%s", r.strTitle.c_str(), r.strField2.c_str(),
                      std::atoi(r.strAlign.c_str()) + 16, r.strField4.c_str(), r.strAlign.c_str(),
                      r.strField6.c_str(), r.strWidth.c_str());
        plat::profile::writeString(r.strSection, std::to_string(r.nId), std::string_view(value), file);
    }
}

void CDlgTableSetting::ApplyColumnSettings()
{
    // The shared entry follows the layout just edited; other layouts keep their own lines.
    for (const SETDATA& r : m_arSetData) {
        if (r.strSection != m_strEditedGroup) continue;
        COstTableColProperty* entry = HasColumnEntry(std::uint16_t(r.nId)) ? GetColumnProperty(std::uint16_t(r.nId))
                                                                          : nullptr;
        if (!entry) continue;
        entry->width = ClampColumnChars(std::atol(r.strWidth.c_str()));
        entry->cellFormat = WithAlignment(entry->cellFormat, r.strAlign);
        entry->headerFormat = WithAlignment(entry->headerFormat, r.strAlign);
    }
}

void CDlgTableSetting::RefreshMoveButtons(int row)
{
    const int fixed = IsColumnMode() ? kFixedRows : 0;
    EnableItem(kDownId, IsColumnMode() && row >= fixed && row < m_listDisplayed.getCount() - 1);
    EnableItem(kUpId, IsColumnMode() && row > fixed);
    EnableItem(kRemoveId, row >= fixed);
}

void CDlgTableSetting::RefreshFieldButtons()
{
    const int sel = m_comboSource.getCurSel();
    const bool custom = sel > 0 && m_comboSource.getLBText(sel) == kCustomGroup;
    EnableItem(kNewFieldId, custom && FormulaLibraryBound());
    EnableItem(kDeleteFieldId, custom && m_listAvailable.getSelCount() > 0);
}

void CDlgTableSetting::MoveItems(bool toDisplayed)
{
    plat::ListBox& from = toDisplayed ? m_listAvailable : m_listDisplayed;
    plat::ListBox& to = toDisplayed ? m_listDisplayed : m_listAvailable;
    if (toDisplayed && g_nTableSettingMode == int(kStarMapTemplateId) && m_listDisplayed.getCount() > 19) {
        plat::messageBox(this, "已超过可设置选项的最大数目，建议您删除一些不常用的选项", "提示",
                         plat::MB_OK | plat::MB_ICONWARNING);
        return;
    }
    if (!IsColumnMode()) {
        MoveSingle(toDisplayed);
        return;
    }
    int removed = 0;
    for (int index : from.getSelItems()) {
        const int row = index - removed;
        if (!toDisplayed && row < kFixedRows) continue;
        const std::string text = DropMarker(from.getText(row));
        const std::uintptr_t id = from.getItemData(row);
        from.deleteString(row);
        ++removed;
        if (!toDisplayed) {
            const int next = row < from.getCount() ? row : row - 1;
            if (next >= 0) from.setCurSel(next);
        }
        if (!ListHolds(&to, text)) {
            const int at = to.addString(text);
            to.setItemData(at, id);
        }
    }
    RefreshMoveButtons(m_listDisplayed.getCurSel());
}

void CDlgTableSetting::MoveSingle(bool toDisplayed)
{
    if (toDisplayed) {
        const int row = m_listAvailable.getCurSel();
        if (row < 0) return;
        const std::string text = DropMarker(m_listAvailable.getText(row));
        const std::uintptr_t id = m_listAvailable.getItemData(row);
        // The entry stays, marked as added.
        m_listAvailable.deleteString(row);
        m_listAvailable.insertString(row, text + "*");
        m_listAvailable.setItemData(row, id);
        m_listAvailable.setCurSel(row + 1 < m_listAvailable.getCount() ? row + 1 : row);
        int at = m_listDisplayed.findString(-1, text);
        if (at < 0) {
            at = m_listDisplayed.addString(text);
            m_listDisplayed.setItemData(at, id);
        }
        m_listDisplayed.setCurSel(at);
        OnSelChangeDisplayed();
        return;
    }
    const int row = m_listDisplayed.getCurSel();
    if (row < 0) return;
    const std::string text = m_listDisplayed.getText(row);
    const std::uintptr_t id = m_listDisplayed.getItemData(row);
    m_listDisplayed.deleteString(row);
    if (m_nPrevRow == row) m_nPrevRow = -1;  // its names are stored already
    else if (m_nPrevRow > row) --m_nPrevRow;
    if (row < m_listDisplayed.getCount()) m_listDisplayed.setCurSel(row);
    else if (row > 0) m_listDisplayed.setCurSel(row - 1);
    // The marked entry takes its plain text back; only an item not offered here is appended.
    int at = m_listAvailable.findString(-1, text + "*");
    if (at >= 0 && m_listAvailable.getText(at) == text + "*") {
        m_listAvailable.deleteString(at);
        m_listAvailable.insertString(at, text);
        m_listAvailable.setItemData(at, id);
    } else if (at = m_listAvailable.findString(-1, text); at < 0 || m_listAvailable.getText(at) != text) {
        at = m_listAvailable.addString(text);
        m_listAvailable.setItemData(at, id);
    }
    m_listAvailable.setCurSel(at);
    OnSelChangeDisplayed();
}

void CDlgTableSetting::MoveRows(bool up)
{
    if (!IsColumnMode()) return;  // single-selection lists don't move rows
    plat::ListBox& list = m_listDisplayed;
    std::vector<int> rows = list.getSelItems();
    if (!up) std::reverse(rows.begin(), rows.end());
    for (int row : rows) {
        const bool can = up ? row > kFixedRows : row >= kFixedRows && row < list.getCount() - 1;
        if (!can) break;
        const int other = up ? row - 1 : row + 1;
        const std::string text = list.getText(row);
        const std::uintptr_t id = list.getItemData(row);
        list.deleteString(row);
        list.insertString(other, text);
        list.setItemData(other, id);
        list.setSel(other, true);
    }
    RefreshMoveButtons(list.getCurSel());
}

void CDlgTableSetting::OnSelChangeSource()
{
    const int sel = m_comboSource.getCurSel();
    if (sel >= 0) FillList(2, m_listAvailable, m_comboSource.getLBText(sel), &m_listDisplayed, {}, m_nMode);
    RefreshFieldButtons();
}

void CDlgTableSetting::OnSelChangeDisplayed()
{
    for (int row : m_listDisplayed.getSelItems()) RefreshMoveButtons(row);
    if (m_nMode == int(kRankingTemplateId)) StoreFriendlyNames();
    if (!IsColumnMode()) return;
    StoreColumnSettings();
    ShowColumnSettings();
}

void CDlgTableSetting::OnSaveGroup()
{
    const std::string name = SelectedGroup();
    if (name.empty()) return;
    if (IsSystemGroup(name) && m_listDisplayed.getCount() == 0) return;
    SaveStyleTemplate(name, &m_listDisplayed, kTemplateColumnGroups);
    StoreColumnSettings();
    SaveColumnSettings();
    ApplyColumnSettings();
}

int CDlgTableSetting::FindFreeCustomId()
{
    const std::string profile = CPublicData::MainProfilePath();
    // A field made earlier lives in the dictionary and the column file, not the profile: its id is
    // taken too.
    for (int id = 11324; id <= 11523; ++id)
        if (plat::profile::readString(kCustomGroup, std::to_string(id), "", profile).empty() &&
            !HasColumnEntry(std::uint16_t(id)))
            return id;
    return 0;
}

bool CDlgTableSetting::DeleteCustomColumn(std::uint16_t id)
{
    CMapWordToPtrEx* group = GetColumnGroup(id);
    if (!group || !group->Lookup(id)) return false;
    if (group->GetKind() != kGroupKindUser && GetColumnGroupName(id) != kCustomGroup) return false;
    RemoveColumnEntry(id);
    return true;
}

void CDlgTableSetting::OnNewField()
{
    if (!FormulaLibraryBound()) return;
    ExpressRequest request;
    request.text = "请选择技术指标";
    request.kind = kExpressKindChooseIndicator;
    ApiCompileInstance()->OpenExpress(0, &request);
    const auto* chosen = static_cast<const formula::CExpression*>(request.data);
    if (!chosen) return;
    const int id = FindFreeCustomId();
    CMapWordToPtrEx* group = id ? GetColumnGroup(std::uint16_t(id)) : nullptr;
    if (!group) return;
    const std::string title = chosen->GetName();
    if (title.empty()) return;
    const int width = ClampColumnChars(long(plat::toGbk(title).size()) * 2);
    std::string buffer;
    COstTableColProperty* entry = group->AddEntry(
        std::uint16_t(id), std::make_unique<COstTableColProperty>(title, kNewFieldCellMask, -1, -1, -1, width), buffer,
        kCustomGroup);
    if (!entry) return;
    WriteColumnProperties(std::uint16_t(id), entry, kCustomGroup);
    FillList(2, m_listAvailable, kCustomGroup, &m_listDisplayed, {}, m_nMode);
    RefreshFieldButtons();
}

void CDlgTableSetting::OnDeleteField()
{
    const int row = m_listAvailable.getCurSel();
    if (row < 0) return;
    if (plat::messageBox(this, " 您确定要删除该列吗？ ", "提示", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    DeleteCustomColumn(std::uint16_t(m_listAvailable.getItemData(row)));
    m_listAvailable.deleteString(row);
    RefreshFieldButtons();
}

void CDlgTableSetting::OnOK()
{
    if (m_nMode == int(kRankingTemplateId)) {
        OnOkRanking();
        COstBaseDialog::OnOK();
        return;
    }
    if (m_nMode == int(kStarMapTemplateId)) {
        SaveAxes();
        COstBaseDialog::OnOK();
        return;
    }
    if (m_nMode == int(kLinkTemplateId)) {
        OnOkRelated();  // stays open without a split-pane owner
        return;
    }
    if (!IsColumnMode()) {
        COstBaseDialog::OnOK();
        return;
    }
    if (IsSystemGroup() && m_listDisplayed.getCount() == 0) {
        plat::messageBox(this, "系统字段分组不允许为空！", "错误", plat::MB_OK | plat::MB_ICONWARNING);
        return;
    }
    OnSaveGroup();
    COstBaseDialog::OnOK();
}

bool CDlgTableSetting::NormaliseFixedColumns()
{
    plat::ListBox& list = m_listDisplayed;
    if (list.getCount() == 0) return true;
    auto lastRowOf = [&](std::initializer_list<std::uint16_t> ids) {
        int found = -1;
        for (int row = 0; row < list.getCount(); ++row)
            if (std::find(ids.begin(), ids.end(), std::uint16_t(list.getItemData(row))) != ids.end()) found = row;
        return found;
    };
    struct Row {
        std::string text;
        std::uintptr_t id;
    };
    auto take = [&](int row) {
        Row r{list.getText(row), list.getItemData(row)};
        list.deleteString(row);
        return r;
    };
    std::vector<Row> top;
    if (int row = lastRowOf({kSequenceId, kRadarId}); row >= 0) top.push_back(take(row));
    const int codeRow = lastRowOf({kCodeId});
    const int nameRow = lastRowOf({kNameId});
    if (codeRow < 0 && nameRow < 0) {
        CMapWordToPtrEx* group = FindColumnGroup(kQuoteFieldsGroup);
        COstTableColProperty* code = group ? group->Lookup(kCodeId) : nullptr;
        COstTableColProperty* title = group ? group->Lookup(kNameId) : nullptr;
        if (!code && !title) {
            for (auto it = top.rbegin(); it != top.rend(); ++it) {
                list.insertString(0, it->text);
                list.setItemData(0, it->id);
            }
            return false;
        }
        if (code) top.push_back({code->title, kCodeId});
        if (title) top.push_back({title->title, kNameId});
    } else {
        if (int row = lastRowOf({kCodeId}); row >= 0) top.push_back(take(row));
        if (int row = lastRowOf({kNameId}); row >= 0) top.push_back(take(row));
    }
    for (std::size_t i = 0; i < top.size(); ++i) {
        list.insertString(int(i), top[i].text);
        list.setItemData(int(i), top[i].id);
    }
    return true;
}

void CDlgTableSetting::OnSaveGroupAs()
{
    if (!NormaliseFixedColumns()) return;
    // A name already held selects that group; the prompt refuses names that can't be template sections.
    const std::string name = AskInputText("字段分组另存为...", "输入字段分组名称:", "", nullptr);
    if (name.empty()) return;
    int at = -1;
    for (int i = 0; i < m_comboGroup.getCount(); ++i)
        if (plat::equalsNoCase(m_comboGroup.getLBText(i), name)) at = i;
    if (at < 0) at = m_comboGroup.addString(name);
    m_comboGroup.setCurSel(at);
    SaveStyleTemplate(name, &m_listDisplayed, kTemplateColumnGroups);
    OnSelChangeGroup();
}

void CDlgTableSetting::OnDeleteGroup()
{
    const int sel = m_comboGroup.getCurSel();
    if (sel < 0) return;
    const std::string name = m_comboGroup.getLBText(sel);
    const std::string text = "您确定删除命名为:\"" + name + "\"的字段分组吗？";
    if (plat::messageBox(this, text, "提示", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return;
    m_comboGroup.deleteString(sel);
    m_comboGroup.setCurSel(sel > 0 ? sel - 1 : 0);
    plat::profile::deleteSection(name, GetTemplateFilePath(kTemplateColumnGroups));
    OnSelChangeGroup();
}

bool CDlgTableSetting::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kGroupComboId:
        if (code == plat::CBN_SELCHANGE) OnSelChangeGroup();
        return true;
    case kSourceComboId:
        if (code == plat::CBN_SELCHANGE) OnSelChangeSource();
        return true;
    case kAddId: MoveItems(true); return true;
    case kRemoveId: MoveItems(false); return true;
    case kAvailableListId:
        if (code == plat::LBN_DBLCLK) MoveItems(true);
        else if (code == plat::LBN_SELCHANGE) RefreshFieldButtons();
        return true;
    case kDisplayedListId:
        if (code == plat::LBN_DBLCLK) MoveItems(false);
        else if (code == plat::LBN_SELCHANGE) OnSelChangeDisplayed();
        return true;
    case kUpId: MoveRows(true); return true;
    case kDownId: MoveRows(false); return true;
    case kSaveId: OnSaveGroup(); return true;
    case kPropertiesId: OnFieldProperties(); return true;
    case kAxisXId:
    case kAxisYId:
        if (code == plat::BN_CLICKED) OnAxisChanged();
        return true;
    case kSaveAsId: OnSaveGroupAs(); return true;
    case kDeleteGroupId: OnDeleteGroup(); return true;
    case kNewFieldId: OnNewField(); return true;
    case kDeleteFieldId: OnDeleteField(); return true;
    default: break;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
