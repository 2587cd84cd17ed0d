#include "dialogs/settings/DlgIndexUserDef.h"

#include "common/instruments/MarketClass.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/datamaint/DlgSelStock.h"
#include "formula/data/FormulaParamInfo.h"
#include "formula/data/DragDataInfo.h"
#include "host/IndexStripCodes.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// "添加" picks one instrument in the picker over this dialog.
bool PickWithPicker(plat::Window* owner, CodeInfo& picked)
{
    CDlgSelStock picker(owner);
    formula::FormulaParamInfo record;
    picker.m_nOption = CDlgSelStock::kSingleStock;
    picker.m_pRecord = &record;
    if (picker.DoModal() != plat::IDOK) return false;
    picked = CodeInfo(record.market, std::string_view(record.code, strnlen(record.code, sizeof record.code)));
    return true;
}

CDlgIndexUserDef::InstrumentPicker& Picker()
{
    static CDlgIndexUserDef::InstrumentPicker picker = &PickWithPicker;
    return picker;
}

plat::DialogTemplate IndexTemplate()
{
    using D = CDlgIndexUserDef;
    plat::DialogTemplate t;
    t.id = kIndexUserDefTemplate;
    t.caption = "指数条设置";
    t.rect = {0, 0, 397, 152};
    t.fontFace = "宋体";
    t.fontPointSize = 9;
    const char* captions[D::kSlots] = {"指数一:", "指数二:", "指数三:", "指数四:"};
    for (int i = 0; i < D::kSlots; ++i) {
        t.ltext(captions[i], -1, {7 + 78 * i, 7, 70, 10});
        t.add(plat::DlgItemKind::ListBox, int(D::kListIds[i]), {}, {7 + 78 * i, 19, 72, 84},
              plat::LBS_NOTIFY | plat::WS_VSCROLL | 0x00010000, 0x00000200);
    }
    t.pushButton("添加", D::kAddId, {325, 19, 60, 14});
    t.pushButton("删除", D::kDeleteId, {325, 37, 60, 14});
    t.ltext("每隔", -1, {7, 111, 20, 10});
    t.editText(D::kSecondsEditId, {28, 109, 30, 13});
    t.ltext("秒，滚动到下一个（0 秒不滚动）。", -1, {62, 111, 160, 10});
    t.ltext("鼠标点中列表框项，直接添加/删除代码，或选中上下移动。", -1, {7, 131, 250, 10});
    t.defPushButton("确定", plat::IDOK, {280, 131, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {335, 131, 50, 14});
    return t;
}

bool Refused(std::uint16_t market)
{
    const int cls = MarketClassOf(market) & 0xFFFF;
    return cls == 0x1400 || cls == 0x1800 || (GetMarketKind(market) & 0xF000) == 0xF000;
}

} // namespace

void CDlgIndexUserDef::SetInstrumentPicker(InstrumentPicker picker) { Picker() = std::move(picker); }

CDlgIndexUserDef::CDlgIndexUserDef(int* seconds, plat::Window* owner, IndexStripEntries* strip)
    : COstBaseDialog(IndexTemplate(), owner), m_pSeconds(seconds), m_pStrip(strip)
{
    for (int i = 0; i < kSlots; ++i) {
        m_listBoxes[std::size_t(i)].SetMode(CKtDragListBox::kModeReorder);
        bindControl(int(kListIds[i]), m_listBoxes[std::size_t(i)]);
    }
}

CDlgIndexUserDef::~CDlgIndexUserDef() { destroy(); }

void CDlgIndexUserDef::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgIndexUserDef";
    req.templateId = kIndexUserDefTemplate;
    req.caption = "指数条设置";
}

void CDlgIndexUserDef::LoadLists(const IndexStripEntries& strip)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        m_lists[slot].clear();
        for (int page = 0; page < kIndexPages; ++page) {
            const IndexStripEntry& e = strip.Entry(slot, page);
            if (e.HasInstrument() && int(m_lists[slot].size()) < kListLimit) m_lists[slot].push_back(e.info.key);
        }
    }
}

void CDlgIndexUserDef::ApplyLists(IndexStripEntries& strip) const
{
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::vector<CodeInfo>& list = m_lists[slot];
        for (int page = 0; page < kIndexPages; ++page) {
            IndexStripEntry& e = strip.Entry(slot, page);
            // Keep the name of an instrument the stock table doesn't know (yet).
            const bool same = page < int(list.size()) && e.info.key == list[page];
            const std::string name = same ? e.info.name : std::string();
            e.info.Clear();
            e.quote.fill(0);
            if (page >= int(list.size())) continue;
            if (const StockUserInfo* s = FindStockByCodeInfo(&list[page], false)) {
                e.info.CopyFrom(s);
            } else {
                e.info.key = list[page];
                e.info.name = name;
            }
        }
    }
}

int CDlgIndexUserDef::AddRow(int slot, const CodeInfo& key, const std::string& text)
{
    ReorderList& list = m_listBoxes[std::size_t(slot)];
    m_keys.push_back(std::make_unique<CodeInfo>(key));
    const int row = list.addString(text);
    list.setItemData(row, reinterpret_cast<std::uintptr_t>(m_keys.back().get()));
    return row;
}

bool CDlgIndexUserDef::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    if (!m_pStrip) m_pStrip = ProgramIndexStripEntries();
    if (m_pStrip) {
        // An instrument the stock table doesn't know stays, shown by the slot's own name.
        for (int page = 0; page < kIndexPages; ++page)
            for (int slot = 0; slot < kSlots; ++slot) {
                const IndexStripEntry& e = m_pStrip->Entry(slot, page);
                if (!e.HasInstrument()) continue;
                std::string text = e.info.GetName();
                if (text.empty())
                    if (const StockUserInfo* s = FindStockByCodeInfo(&e.info.key, false)) text = s->GetName();
                AddRow(slot, e.info.key, text.empty() ? e.info.key.codeText() : text);
            }
    }
    if (m_pSeconds) setDlgItemText(kSecondsEditId, std::to_string(*m_pSeconds));
    return true;
}

void CDlgIndexUserDef::SetCurrentList(int slot)
{
    m_nCurrent = slot >= 0 && slot < kSlots ? slot : -1;
    if (m_nCurrent < 0) return;
    for (int i = 0; i < kSlots; ++i)
        if (i != m_nCurrent) m_listBoxes[std::size_t(i)].setCurSel(-1);
    ReorderList& list = m_listBoxes[std::size_t(m_nCurrent)];
    if (list.getCurSel() < 0 && list.getCount() > 0) list.setCurSel(0);
}

int CDlgIndexUserDef::OnCompileDragData(const DragDataInfo* info)
{
    if (m_nCurrent < 0 || !info) return 0;
    CodeInfo key;
    std::memcpy(&key, info->code, sizeof key);
    if (key.market == 0 || key.code[0] == 0) return 0;
    const StockUserInfo* stock = FindStockByCodeInfo(&key, false);
    if (!stock) return 0;
    if (Refused(stock->key.market)) {
        plat::messageBox(this, "不是有效的代码，请重新选择！", {}, plat::MB_OK);
        return 0;
    }
    ReorderList& list = m_listBoxes[std::size_t(m_nCurrent)];
    for (int row = 0; row < list.getCount(); ++row)
        if (const auto* k = reinterpret_cast<const CodeInfo*>(list.getItemData(row)); k && *k == stock->key) {
            list.setCurSel(row);
            return 0;
        }
    if (list.getCount() >= kListLimit) {
        const int sel = list.getCurSel();
        list.deleteString(sel >= 0 ? sel : list.getCount() - 1);
    }
    const std::string name = stock->GetName();
    list.setCurSel(AddRow(m_nCurrent, stock->key, name.empty() ? stock->key.codeText() : name));
    return 1;
}

void CDlgIndexUserDef::OnAdd()
{
    if (m_nCurrent < 0) return;
    if (m_listBoxes[std::size_t(m_nCurrent)].getCount() >= kListLimit) {
        plat::messageBox(this, "每栏目最多添加6个商品！", {}, plat::MB_OK);
        return;
    }
    CodeInfo picked;
    if (!Picker() || !Picker()(this, picked)) return;
    DragDataInfo info;
    std::memcpy(info.code, &picked, sizeof info.code);
    OnCompileDragData(&info);
}

void CDlgIndexUserDef::OnDelete()
{
    if (m_nCurrent < 0) return;
    ReorderList& list = m_listBoxes[std::size_t(m_nCurrent)];
    const int sel = list.getCurSel();
    if (sel >= 0) list.deleteString(sel);
}

void CDlgIndexUserDef::ReadListBoxes()
{
    for (int slot = 0; slot < kSlots; ++slot) {
        m_lists[slot].clear();
        ReorderList& list = m_listBoxes[std::size_t(slot)];
        for (int row = 0; row < list.getCount() && int(m_lists[slot].size()) < kListLimit; ++row)
            if (const auto* key = reinterpret_cast<const CodeInfo*>(list.getItemData(row))) m_lists[slot].push_back(*key);
    }
}

void CDlgIndexUserDef::OnOK()
{
    if (m_pSeconds) {
        const std::string text = getDlgItemText(kSecondsEditId);
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end || value < 0 || value > 86400) {
            plat::messageBox(this, "请输入一个整数。", {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
            return;
        }
        *m_pSeconds = int(value);
    }
    ReadListBoxes();
    if (m_pStrip) ApplyLists(*m_pStrip);
    COstBaseDialog::OnOK();
}

bool CDlgIndexUserDef::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    for (int i = 0; i < kSlots; ++i)
        if (id == kListIds[i]) {
            if (code == plat::LBN_SETFOCUS) SetCurrentList(i);
            return true;
        }
    switch (id) {
    case kSecondsEditId:
        if (code == plat::EN_SETFOCUS) m_nCurrent = -1;
        return true;
    case kAddId: OnAdd(); return true;
    case kDeleteId: OnDelete(); return true;
    default: break;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
