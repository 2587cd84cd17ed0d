#include "dialogs/settings/DlgTableColSetting.h"

#include "common/settings/PublicData.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"
#include "dialogs/settings/DlgTableSetting.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kListSelCancel = 3;  // LBN_SELCANCEL

struct Choice {
    const char* text;
    std::int32_t bits;
};

constexpr Choice kTypes[] = {
    {"１、字符型", 0x10000},          {"２、数字或整型", 0x20000},          {"３、浮点型", 0x40000},
    {"４、日期型", 0x80000},          {"５、备注型", 0x100000},             {"６、横向绘图", 0x2000000 | 0x8000000},
    {"７、纵向绘图", 0x4000000 | 0x8000000}, {"８、图文结合", 0x8000000},
};
constexpr Choice kAttributes[] = {
    {"１、自动", 0x100},
    {"２、上下箭头", 0x200},
    {"３、下划线（小数表达法）", 0x400},
    {"４、＋－符号", 0x800},
    {"５、上下箭头和下划线（小数）组合", 0x600},
    {"６、＋－符号和下划线（小数）组合", 0xC00},
};
constexpr int kTextType = 0;
constexpr int kDateType = 3;

plat::DialogTemplate FormatTemplate()
{
    using D = CDlgTableColSetting;
    plat::DialogTemplate t;
    t.id = D::kFormatTemplateId;
    t.caption = "设置列格式";
    t.rect = {0, 0, 330, 230};
    t.ltext("可用字段选自(&T):", plat::IDC_STATIC, {7, 7, 90, 10});
    t.comboBox(D::kGroupComboId, {7, 19, 110, 120}, plat::CBS_DROPDOWNLIST | plat::CBS_SORT | plat::WS_VSCROLL);
    t.ltext("可用字段(&V):", plat::IDC_STATIC, {7, 37, 90, 10});
    t.add(plat::DlgItemKind::ListBox, D::kColumnListId, {}, {7, 49, 110, 130},
          plat::LBS_NOTIFY | plat::WS_VSCROLL | 0x00010000, 0x00000200);
    t.checkBox("选中以上全部字段(&E)", D::kSelectAllId, {7, 182, 110, 10});
    t.pushButton("新建字段(&N)", D::kNewFieldId, {7, 196, 52, 14}, plat::WS_DISABLED);
    t.pushButton("删除字段(&L)", D::kDeleteFieldId, {63, 196, 52, 14}, plat::WS_DISABLED);
    t.ltext("文本:", plat::IDC_STATIC, {124, 9, 30, 10});
    t.editText(D::kTitleEditId, {156, 7, 100, 13});
    t.ltext("宽度:", plat::IDC_STATIC, {124, 27, 30, 10});
    t.editText(D::kWidthEditId, {156, 25, 40, 13}, plat::ES_NUMBER | plat::ES_RIGHT);
    t.ltext("个字符。", plat::IDC_STATIC, {200, 27, 40, 10});
    t.radioButton("最佳宽度:", D::kBestWidthId, {124, 42, 60, 10}, 0x00020000 /*WS_GROUP*/);
    t.radioButton("最佳匹配。", D::kBestFitId, {188, 42, 60, 10});
    t.groupBox("字段", plat::IDC_STATIC, {124, 56, 196, 24});
    t.radioButton("左对齐", D::kHeaderLeftId, {130, 66, 50, 10}, 0x00020000);
    t.radioButton("居中", D::kHeaderLeftId + 1, {186, 66, 50, 10});
    t.radioButton("右对齐", D::kHeaderLeftId + 2, {242, 66, 50, 10});
    t.groupBox("文本", plat::IDC_STATIC, {124, 84, 196, 24});
    t.radioButton("左对齐", D::kCellLeftId, {130, 94, 50, 10}, 0x00020000);
    t.radioButton("居中", D::kCellLeftId + 1, {186, 94, 50, 10});
    t.radioButton("右对齐", D::kCellLeftId + 2, {242, 94, 50, 10});
    t.ltext("类型:", plat::IDC_STATIC, {124, 116, 30, 10});
    t.comboBox(D::kTypeComboId, {156, 114, 100, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("颜色:", plat::IDC_STATIC, {124, 134, 30, 10});
    t.comboBox(D::kColourComboId, {156, 132, 100, 120},
               plat::CBS_DROPDOWNLIST | plat::CBS_OWNERDRAWFIXED | plat::CBS_HASSTRINGS | plat::WS_VSCROLL);
    t.ltext("属性:", plat::IDC_STATIC, {124, 152, 30, 10});
    t.comboBox(D::kAttributeComboId, {156, 150, 160, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.checkBox("设定为固定字段（列）。", D::kFixedCheckId, {124, 168, 190, 10});
    t.checkBox("列文本和行文本使用同样的颜色。", D::kSameColourCheckId, {124, 180, 190, 10});
    t.checkBox("列排序时将数值取绝对值。", D::kAbsoluteSortCheckId, {124, 192, 190, 10});
    t.defPushButton("确定", plat::IDOK, {212, 210, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {266, 210, 50, 14});
    return t;
}

std::int32_t WithAlignment(std::int32_t word, int index, bool selectAll)
{
    if (index == 1) return (word & ~0x3) | 1;
    if (index == 2) return (word & ~0x3) | 2;
    return selectAll ? word : word & ~0x3;
}

int AlignmentOf(std::int32_t word) { return (word & 2) ? 2 : (word & 1); }

} // namespace

CDlgTableColSetting::CDlgTableColSetting() : COstBaseDialog(FormatTemplate())
{
    bindControl(int(kColumnListId), m_listColumns);
    bindControl(int(kGroupComboId), m_comboGroup);
    bindControl(int(kTypeComboId), m_comboType);
    bindControl(int(kAttributeComboId), m_comboAttribute);
    bindControl(int(kColourComboId), m_comboColour);
}

CDlgTableColSetting::~CDlgTableColSetting() { destroy(); }

void CDlgTableColSetting::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgTableColSetting";
    req.templateId = kFormatTemplateId;
    req.caption = "设置列格式";
}

bool CDlgTableColSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_listColumns.SetMode(CKtDragListBox::kModeColumns);
    m_comboColour.SetSampleKind(CLineStyleComboBox::kSampleColour);
    for (const Choice& c : kTypes) m_comboType.addString(c.text);
    for (const Choice& c : kAttributes) m_comboAttribute.addString(c.text);
    for (std::uint32_t id : {kBestWidthId, kBestFitId, kFixedCheckId})
        if (plat::Window* item = childById(id)) item->show(plat::SW_HIDE);
    if (plat::Window* fixed = childById(kFixedCheckId)) fixed->enable(false);

    // The colour entries are kept by id + 1 in the tag; 0 is "自动".
    LineStyleRecord automatic;
    automatic.nValue = -1;
    std::strncpy(automatic.szCaption, "自动", LineStyleRecord::kCaptionBytes - 1);
    m_comboColour.AddRecord(automatic);
    for (ColorProperty* colour : GetPublicData()->GetColorList()) {
        if (!colour) continue;
        LineStyleRecord record;
        record.nValue = std::int32_t(colour->crColor);
        std::strncpy(record.szCaption, colour->strName.c_str(), LineStyleRecord::kCaptionBytes - 1);
        record.dwTag = std::uint32_t(std::uint16_t(colour->nId)) + 1;
        m_comboColour.AddRecord(record);
    }

    if (m_bGridColumns) {
        m_comboGroup.enable(false);
        int select = -1;
        for (const auto& [id, text] : m_gridColumns) {
            const int row = m_listColumns.addString(text);
            m_listColumns.setItemData(row, id);
            if (select < 0 && text == m_strTitle) select = row;
        }
        if (m_listColumns.getCount() > 0) m_listColumns.setCurSel(select < 0 ? 0 : select);
    } else {
        // The dialog edits every group and column whatever the column chooser's last mode.
        m_comboGroup.enable(true);
        CDlgTableSetting::FillGroupCombo(m_comboGroup, m_strGroupName, {}, int(CDlgTableSetting::kTemplateId));
        CDlgTableSetting::FillList(2, m_listColumns, m_strGroupName, nullptr, m_strTitle,
                                   int(CDlgTableSetting::kTemplateId));
        if (!m_strTitle.empty() && m_listColumns.getCurSel() < 0 && m_listColumns.getCount() > 0)
            m_listColumns.setCurSel(0);
    }
    if (m_listColumns.getCount() > 0) ShowColumn(-1);
    return true;
}

int CDlgTableColSetting::RadioIndex(std::uint32_t firstId) const
{
    for (int i = 0; i < 3; ++i)
        if (isDlgButtonChecked(int(firstId) + i)) return i;
    return -1;
}

void CDlgTableColSetting::SetRadioIndex(std::uint32_t firstId, int index)
{
    for (int i = 0; i < 3; ++i) checkDlgButton(int(firstId) + i, i == index);
}

void CDlgTableColSetting::ReadControls()
{
    m_strText = getDlgItemText(kTitleEditId);
    m_strWidth = getDlgItemText(kWidthEditId);
    m_nBestWidth = isDlgButtonChecked(kBestWidthId) ? 0 : isDlgButtonChecked(kBestFitId) ? 1 : -1;
    m_nHeaderAlign = RadioIndex(kHeaderLeftId);
    m_nCellAlign = RadioIndex(kCellLeftId);
    m_nFixed = isDlgButtonChecked(kFixedCheckId);
    m_nSameColour = isDlgButtonChecked(kSameColourCheckId);
    m_nAbsoluteSort = isDlgButtonChecked(kAbsoluteSortCheckId);
    m_nType = m_comboType.getCurSel();
    m_nAttribute = m_comboAttribute.getCurSel();
    m_nColour = m_comboColour.getCurSel();
    m_bSelectAll = isDlgButtonChecked(kSelectAllId) != 0;
}

void CDlgTableColSetting::WriteControls()
{
    setDlgItemText(kTitleEditId, m_strText);
    setDlgItemText(kWidthEditId, m_strWidth);
    checkDlgButton(kBestWidthId, m_nBestWidth == 0);
    checkDlgButton(kBestFitId, m_nBestWidth == 1);
    SetRadioIndex(kHeaderLeftId, m_nHeaderAlign);
    SetRadioIndex(kCellLeftId, m_nCellAlign);
    checkDlgButton(kFixedCheckId, m_nFixed == 1);
    checkDlgButton(kSameColourCheckId, m_nSameColour == 1);
    checkDlgButton(kAbsoluteSortCheckId, m_nAbsoluteSort == 1);
    m_comboType.setCurSel(m_nType);
    m_comboAttribute.setCurSel(m_nAttribute);
    m_comboColour.setCurSel(m_nColour);
}

void CDlgTableColSetting::RefreshAbsoluteSort()
{
    const int type = m_comboType.getCurSel();
    if (plat::Window* check = childById(kAbsoluteSortCheckId))
        check->enable(type >= 0 && type != kTextType && type != kDateType);
}

void CDlgTableColSetting::ShowColumn(int row)
{
    if (row < 0 && m_bSelectAll) {
        m_strText.clear();
        m_strWidth.clear();
        m_nBestWidth = m_nHeaderAlign = m_nCellAlign = -1;
        m_nFixed = m_nSameColour = 0;
        m_nAttribute = -1;
        m_nAbsoluteSort = -1;
        m_nType = -1;
        m_nColour = -1;
        WriteControls();
        return;
    }
    if (row < 0) row = m_listColumns.getCurSel();
    if (row < 0) return;
    const std::uint16_t id = std::uint16_t(m_listColumns.getItemData(row));
    COstTableColProperty* entry = HasColumnEntry(id) ? GetColumnProperty(id) : nullptr;
    if (!entry) return;
    m_strText = entry->title;
    const std::int32_t w = entry->headerMask;
    bool sortAllowed = true;
    if (w == -1) {
        m_nFixed = m_nSameColour = m_nAbsoluteSort = 0;
        m_nType = -1;
        m_nAttribute = 0;
    } else {
        m_nFixed = (w & kFixedBit) ? 1 : 0;
        m_nSameColour = (w & kSameColourBit) ? 1 : 0;
        m_nAbsoluteSort = (w & kAbsoluteSortBit) ? 1 : 0;
        sortAllowed = (w & (kAbsoluteSortBit | 0x20000 | 0x40000)) != 0;
        m_nType = 7;
        const std::int32_t typeBits[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x2000000, 0x4000000};
        for (int i = 0; i < 7; ++i)
            if (w & typeBits[i]) {
                m_nType = i;
                break;
            }
        const std::int32_t shown = w & 0xE00;
        if (w & 0x100) m_nAttribute = 0;
        else if (shown == 0x200) m_nAttribute = 1;
        else if (shown == 0x400) m_nAttribute = 2;
        else if (shown == 0x800) m_nAttribute = 3;
        else if (shown == 0x600) m_nAttribute = 4;
        else m_nAttribute = 5;
    }
    m_nBestWidth = 0;
    m_strWidth = std::to_string(entry->savedWidth ? int(entry->savedWidth) : int(entry->width));
    m_nHeaderAlign = AlignmentOf(entry->headerFormat);
    m_nCellAlign = AlignmentOf(entry->cellFormat);
    m_nColour = entry->colorId < 0 ? -1 : m_comboColour.SelectByTag(std::uint32_t(std::uint16_t(entry->colorId)) + 1);
    if (m_nColour < 0) m_nColour = 0;
    WriteControls();
    if (plat::Window* check = childById(kAbsoluteSortCheckId)) check->enable(sortAllowed);
}

void CDlgTableColSetting::StoreOne(int row)
{
    const std::uint16_t id = std::uint16_t(m_listColumns.getItemData(row));
    COstTableColProperty* entry = HasColumnEntry(id) ? GetColumnProperty(id) : nullptr;
    if (!entry) return;
    if (!m_bSelectAll && !m_strText.empty()) entry->title = m_strText;
    std::int32_t w = entry->headerMask == -1 ? 0 : entry->headerMask;
    if (m_nBestWidth != 0) w |= kBestWidthBit;
    else w &= ~kBestWidthBit;
    if (!m_strWidth.empty()) entry->width = ClampColumnChars(std::atol(m_strWidth.c_str()));
    w = m_nFixed == 1 ? w | kFixedBit : w & ~kFixedBit;
    w = m_nSameColour == 1 ? w | kSameColourBit : w & ~kSameColourBit;
    w = m_nAbsoluteSort == 1 ? w | kAbsoluteSortBit : w & ~kAbsoluteSortBit;
    if (m_nType >= 0 && m_nType < 8) w = (w & ~kTypeMask) | kTypes[m_nType].bits;
    if (m_nAttribute >= 0 && m_nAttribute < 6) w = (w & ~0xF00) | kAttributes[m_nAttribute].bits;
    entry->headerMask = w;
    if (const LineStyleRecord* colour = m_nColour >= 0 ? m_comboColour.GetRecord(m_nColour) : nullptr) {
        if (colour->dwTag) entry->colorId = std::int16_t(std::uint16_t(colour->dwTag - 1));
        else if (!m_bSelectAll) entry->colorId = -1;
    }
    entry->headerFormat = WithAlignment(entry->headerFormat, m_nHeaderAlign, m_bSelectAll);
    entry->cellFormat = WithAlignment(entry->cellFormat, m_nCellAlign, m_bSelectAll);
    WriteColumnProperties(id, entry);
}

void CDlgTableColSetting::StoreColumn(int row)
{
    ReadControls();
    if (row < 0 && m_bSelectAll) {
        for (int i = 0; i < m_listColumns.getCount(); ++i) StoreOne(i);
        return;
    }
    if (row < 0) row = m_listColumns.getCurSel();
    if (row >= 0 && row < m_listColumns.getCount()) StoreOne(row);
}

void CDlgTableColSetting::StoreColumnEdits(int row)
{
    m_storedRows.push_back(row);
    StoreColumn(row);
}

void CDlgTableColSetting::SetSelectAll(bool on)
{
    checkDlgButton(kSelectAllId, on);
    ReadControls();
    m_listColumns.enable(!m_bSelectAll);
    setDlgItemText(plat::IDOK, m_bSelectAll ? "保存" : "确定");
    setDlgItemText(plat::IDCANCEL, m_bSelectAll ? "关闭" : "取消");
    if (plat::Window* title = childById(kTitleEditId)) title->enable(!m_bSelectAll);
    if (!m_bGridColumns) m_comboGroup.enable(!m_bSelectAll);
    ShowColumn(m_bSelectAll ? -1 : m_listColumns.getCurSel());
}

void CDlgTableColSetting::OnOK()
{
    StoreColumn(-1);
    if (!m_bSelectAll) COstBaseDialog::OnOK();
}

void CDlgTableColSetting::OnCancel()
{
    if (isDlgButtonChecked(kSelectAllId)) StoreColumn(-1);
    COstBaseDialog::OnCancel();
}

bool CDlgTableColSetting::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kGroupComboId:
        if (code == plat::CBN_SELCHANGE) {
            StoreColumn(-1);
            const int sel = m_comboGroup.getCurSel();
            if (sel >= 0 &&
                CDlgTableSetting::FillList(2, m_listColumns, m_comboGroup.getLBText(sel), nullptr, {},
                                           int(CDlgTableSetting::kTemplateId)) > 0)
                ShowColumn(-1);
        }
        return true;
    case kColumnListId:
        if (code == plat::LBN_SELCHANGE) {
            ReadControls();
            if (plat::Window* title = childById(kTitleEditId)) title->enable(!m_bSelectAll);
            if (!m_bGridColumns) m_comboGroup.enable(!m_bSelectAll);
            ShowColumn(-1);
        } else if (code == kListSelCancel) {
            StoreColumn(-1);
        }
        return true;
    case kTitleEditId:
        if (code == plat::EN_CHANGE) {
            const int row = m_listColumns.getCurSel();
            const std::string title = getDlgItemText(kTitleEditId);
            if (row >= 0 && !title.empty() && m_listColumns.getText(row) != title) {
                const std::uintptr_t data = m_listColumns.getItemData(row);
                m_listColumns.deleteString(row);
                m_listColumns.insertString(row, title);
                m_listColumns.setItemData(row, data);
                m_listColumns.setCurSel(row);
            }
        }
        return true;
    case kTypeComboId:
        if (code == plat::CBN_SELCHANGE) RefreshAbsoluteSort();
        return true;
    case kSelectAllId:
        if (code == plat::BN_CLICKED) SetSelectAll(isDlgButtonChecked(kSelectAllId) != 0);
        return true;
    default: break;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
