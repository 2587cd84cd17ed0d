#include "dialogs/settings/CommonTechSetDlg.h"

#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "dialogs/settings/TechUnionDlg.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>

namespace {

constexpr const char* kCommonFilterFile = "FilterDefTech.cfg";
constexpr const char* kCommonFilterSection = "常用指标";
constexpr std::uint8_t kCommonIndicatorKind = 1;
constexpr std::uint32_t kCommonMarkStyle = 0x01;
constexpr plat::WParam kCommonFlagsChangedNotice = 0x100C;
constexpr std::int32_t kCommonRefreshFormulaTrees = 0x2000;

plat::DialogTemplate CommonTechTemplate()
{
    using D = CCommonTechSetDlg;
    constexpr std::uint32_t listStyle = plat::LBS_NOTIFY | plat::LBS_OWNERDRAWFIXED | plat::LBS_HASSTRINGS |
                                        plat::WS_VSCROLL | 0x00010000;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "定义常用指标";
    t.rect = {0, 0, 269, 205};
    t.style = plat::WS_CHILD;
    t.ltext("所有指标：", int(D::kLeftLabelId), {7, 7, 100, 10});
    t.add(plat::DlgItemKind::ListBox, int(D::kLeftListId), {}, {7, 19, 100, 179}, listStyle, 0x00000200);
    t.ltext("所选择的指标：", int(D::kRightLabelId), {162, 7, 100, 10});
    t.add(plat::DlgItemKind::ListBox, int(D::kRightListId), {}, {162, 19, 100, 179}, listStyle, 0x00000200);
    t.pushButton("添加(&A) ->", D::kAddId, {111, 40, 47, 14});
    t.pushButton("全部添加(&B)->", D::kAddAllId, {111, 58, 47, 14}, plat::WS_DISABLED);
    t.pushButton("<- 删除(&R)", D::kRemoveId, {111, 76, 47, 14});
    t.pushButton("<- 全部删除(&S)", D::kRemoveAllId, {111, 94, 47, 14});
    t.pushButton("上移(&U)", D::kUpId, {111, 130, 47, 14});
    t.pushButton("下移(&D)", D::kDownId, {111, 148, 47, 14});
    t.pushButton("确认", plat::IDOK, {111, 170, 47, 14}, plat::WS_DISABLED);
    t.pushButton("取消", plat::IDCANCEL, {111, 186, 47, 14}, plat::WS_DISABLED);
    return t;
}

std::vector<std::string> CommonReadFilter()
{
    std::vector<std::string> keys;
    IniGetKeyNames(kCommonFilterSection, keys, GetUserDataPath(kFolderSetting) + kCommonFilterFile);
    return keys;
}

bool CommonFiltered(const std::vector<std::string>& filter, const std::string& text)
{
    return std::any_of(filter.begin(), filter.end(), [&](const std::string& key) { return plat::equalsNoCase(key, text); });
}

formula::CExpression* CommonFormulaOf(formula::CValue* value)
{
    auto* entry = dynamic_cast<formula::CExpValue*>(value);
    return entry ? entry->GetExpression() : nullptr;
}

bool CommonHasMarker(const std::string& text) { return text.find(CCommonTechSetDlg::kMarker) != std::string::npos; }

void CommonTellLibrary(formula::CExpression* formula)
{
    if (CApiCompile* api = BoundApiCompile())
        api->OnMessage(std::intptr_t(plat::registerMessage(kMsgCompileDragData)), std::intptr_t(kCommonFlagsChangedNotice),
                       reinterpret_cast<std::intptr_t>(formula));
}

void CommonEnableChild(plat::Window& page, std::uint32_t id, bool on)
{
    if (plat::Window* child = page.childById(id)) child->enable(on);
}

} // namespace

CCommonTechSetDlg::CCommonTechSetDlg(plat::Window* owner) : CKtPropertyPageBase(CommonTechTemplate(), owner)
{
    bindControl(int(kLeftListId), m_listLeft);
    bindControl(int(kRightListId), m_listRight);
}

CCommonTechSetDlg::~CCommonTechSetDlg() { destroy(); }

CCommonTechSetDlg::ListData* CCommonTechSetDlg::NewData(formula::CExpValue* entry, const std::string& text)
{
    m_ayData.push_back(std::make_unique<ListData>(ListData{entry, text}));
    return m_ayData.back().get();
}

bool CCommonTechSetDlg::OnInitDialog()
{
    CKtPropertyPageBase::OnInitDialog();
    for (std::uint32_t id : {std::uint32_t(plat::IDOK), std::uint32_t(plat::IDCANCEL), kAddAllId})
        if (plat::Window* button = childById(id)) button->show(plat::SW_HIDE);
    m_listLeft.SetMode(CKtDragListBox::kModeIndicators);
    m_listRight.SetMode(CKtDragListBox::kModeIndicators);
    LoadIndicatorLists();
    return true;
}

void CCommonTechSetDlg::LoadIndicatorLists()
{
    const std::vector<std::string> filter = CommonReadFilter();
    m_listLeft.resetContent();
    m_listRight.resetContent();

    formula::CMapVariabile* common = GetGlobalVariableMap();
    for (int i = 0; common && i < common->GetOrderCount(); ++i) {
        auto* entry = dynamic_cast<formula::CExpValue*>(common->GetAt(i));
        const formula::CExpression* formula = CommonFormulaOf(entry);
        if (!formula) continue;
        const std::string text = FormulaDisplayText(formula);
        if (CommonFiltered(filter, text)) continue;
        const int line = m_listRight.addString(text);
        m_listRight.setItemData(line, reinterpret_cast<std::uintptr_t>(NewData(entry, text)));
    }
    m_listRight.setCurSel(0);

    struct Row {
        formula::CExpValue* entry;
        std::string text;
        std::string key;  // the text in the system code page, as the lists were always sorted
    };
    std::vector<Row> rows;
    CPublicData* data = GetPublicData();
    if (formula::CMapVariabile* table = data ? data->GetVarMap1() : nullptr) {
        for (const auto& [name, value] : table->Entries()) {
            auto* entry = dynamic_cast<formula::CExpValue*>(value);
            const formula::CExpression* formula = CommonFormulaOf(entry);
            if (!formula || formula->GetKind() != kCommonIndicatorKind) continue;
            std::string text = FormulaDisplayText(formula);
            if (formula->GetStyle() & kCommonMarkStyle) text += kMarker;
            std::string key = plat::toGbk(text);
            rows.push_back({entry, std::move(text), std::move(key)});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    for (const Row& row : rows) {
        if (CommonFiltered(filter, row.text)) continue;
        const int line = m_listLeft.addString(row.text);
        m_listLeft.setItemData(line, reinterpret_cast<std::uintptr_t>(NewData(row.entry, row.text)));
    }
}

int CCommonTechSetDlg::FindLeftContaining(const std::string& text) const
{
    // The line marked for this text first: a longer name containing it (EMA for MA) is
    // another formula.
    for (int i = 0; i < m_listLeft.getCount(); ++i)
        if (m_listLeft.getText(i) == text + kMarker) return i;
    for (int i = 0; i < m_listLeft.getCount(); ++i)
        if (m_listLeft.getText(i).find(text) != std::string::npos) return i;
    return -1;
}

int CCommonTechSetDlg::TransferIndicator(plat::ListBox* list, const std::string&)
{
    if (list == &m_listLeft) {
        const int sel = m_listLeft.getCurSel();
        if (sel < 0) return 0;
        std::string text = m_listLeft.getText(sel);
        auto* data = reinterpret_cast<ListData*>(m_listLeft.getItemData(sel));
        if (CommonHasMarker(text)) text.pop_back();
        const std::string marked = text + kMarker;
        m_listLeft.deleteString(sel);
        m_listLeft.insertString(sel, marked);
        m_listLeft.setItemData(sel, reinterpret_cast<std::uintptr_t>(data));
        if (data) data->strText = marked;
        m_listLeft.setCurSel(sel + 1 < m_listLeft.getCount() ? sel + 1 : sel);
        int chosen = -1;
        for (int i = 0; i < m_listRight.getCount() && chosen < 0; ++i)
            if (m_listRight.getText(i) == text) chosen = i;
        if (chosen < 0) {
            chosen = m_listRight.addString(text);
            m_listRight.setItemData(chosen, reinterpret_cast<std::uintptr_t>(NewData(data ? data->pEntry : nullptr, text)));
        }
        m_listRight.setCurSel(chosen);
        UpdateChosenButtons();
        return 1;
    }
    if (list != &m_listRight) return 0;
    const int sel = m_listRight.getCurSel();
    if (sel < 0) return 0;
    const std::string text = m_listRight.getText(sel);
    auto* data = reinterpret_cast<ListData*>(m_listRight.getItemData(sel));
    m_listRight.deleteString(sel);
    const int count = m_listRight.getCount();
    if (count > 0) m_listRight.setCurSel(sel < count ? sel : count - 1);
    const int left = FindLeftContaining(text);
    if (left >= 0) {
        m_listLeft.deleteString(left);
        m_listLeft.insertString(left, text);
        m_listLeft.setItemData(left, reinterpret_cast<std::uintptr_t>(data));
        if (data) data->strText = text;
        m_listLeft.setCurSel(left);
    }
    return 1;
}

void CCommonTechSetDlg::AddAllIndicators()
{
    const int remembered = std::max(0, m_listLeft.getCurSel());
    for (int i = 0; i < m_listLeft.getCount(); ++i) {
        m_listLeft.setCurSel(i);
        TransferIndicator(&m_listLeft, "");
    }
    m_listLeft.setCurSel(remembered);
}

void CCommonTechSetDlg::RemoveAllIndicators()
{
    if (m_listRight.getCount() == 0) return;
    for (int i = 0; i < m_listRight.getCount(); ++i) {
        const std::string text = m_listRight.getText(i);
        const int left = FindLeftContaining(text);
        if (left < 0) continue;
        auto* data = reinterpret_cast<ListData*>(m_listLeft.getItemData(left));
        m_listLeft.deleteString(left);
        m_listLeft.insertString(left, text);
        m_listLeft.setItemData(left, reinterpret_cast<std::uintptr_t>(data));
        if (data) data->strText = text;
    }
    m_listRight.resetContent();
}

void CCommonTechSetDlg::MoveChosen(bool up)
{
    MoveSelectedLine(m_listRight, up);
}

void CCommonTechSetDlg::UpdateChosenButtons()
{
    const int sel = m_listRight.getCurSel();
    const int count = m_listRight.getCount();
    CommonEnableChild(*this, kDownId, sel >= 0 && sel < count - 1);
    CommonEnableChild(*this, kUpId, sel > 0);
    CommonEnableChild(*this, kRemoveId, sel >= 0);
}

void CCommonTechSetDlg::UpdateAddButton()
{
    const int sel = m_listLeft.getCurSel();
    CommonEnableChild(*this, kAddId, sel >= 0 && !CommonHasMarker(m_listLeft.getText(sel)));
}

bool CCommonTechSetDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::LBN_SELCHANGE && (id == kLeftListId || id == kRightListId)) {
        if (id == kRightListId)
            UpdateChosenButtons();
        else
            UpdateAddButton();
        return true;
    }
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kAddId:
            TransferIndicator(&m_listLeft, "");
            return true;
        case kRemoveId:
            TransferIndicator(&m_listRight, "");
            return true;
        case kAddAllId:
            AddAllIndicators();
            return true;
        case kRemoveAllId:
            RemoveAllIndicators();
            return true;
        case kUpId:
        case kDownId:
            MoveChosen(id == kUpId);
            UpdateChosenButtons();
            return true;
        default:
            break;
        }
    }
    return CKtPropertyPageBase::onCommand(id, code, from);
}

void CCommonTechSetDlg::OnOK()
{
    formula::CMapVariabile* common = GetGlobalVariableMap();
    for (int i = 0; common && i < common->GetOrderCount(); ++i) {
        formula::CExpression* formula = CommonFormulaOf(common->GetAt(i));
        if (!formula || formula->GetKind() != kCommonIndicatorKind) continue;
        formula->ClearStyle(kCommonMarkStyle);
        CommonTellLibrary(formula);
    }
    UpdateCommonIndicatorList(nullptr, 'd');
    for (int i = 0; i < m_listRight.getCount(); ++i) {
        const auto* data = reinterpret_cast<const ListData*>(m_listRight.getItemData(i));
        formula::CExpression* formula = data ? CommonFormulaOf(data->pEntry) : nullptr;
        if (!formula) continue;
        formula->SetStyle(kCommonMarkStyle);
        CommonTellLibrary(formula);
        UpdateCommonIndicatorList(data->pEntry, '+');
    }
    // The library lists the common formulas in its own order when the program starts again.
    SaveCommonIndicatorOrder();
    if (CApiCompile* api = BoundApiCompile()) {
        ExpressRequest request;
        request.kind = kCommonRefreshFormulaTrees;
        api->OpenExpress(0, &request);
    }
}

bool CCommonTechSetDlg::onApply()
{
    OnOK();
    return CKtPropertyPageBase::onApply();
}
