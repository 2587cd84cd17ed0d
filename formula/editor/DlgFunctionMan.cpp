#include "formula/editor/DlgFunctionMan.h"

#include "formula/editor/DlgFormulaEdit.h"
#include "formula/editor/ScriptEditViewFormula.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "formula/keyboard/OnlineList.h"
#include "formula/manager/QuillonResources.h"
#include "platform/controls/ControlConstants.h"

namespace formula {

namespace {

plat::DialogTemplate BrowserTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgFunctionManId;
    t.caption = "函数管理";
    t.rect = {0, 0, 279, 213};
    t.ltext("函数类型", -1, {7, 7, 60, 9});
    t.ltext("函数名称", -1, {90, 7, 60, 9});
    t.pushButton("新建", 1069, {7, 192, 40, 14}, plat::WS_DISABLED);
    t.pushButton("修改", 1073, {50, 192, 40, 14}, plat::WS_DISABLED);
    t.pushButton("插入", kIdInsertFunction, {170, 192, 48, 14});
    t.pushButton("关闭", plat::IDCANCEL, {224, 192, 48, 14});
    return t;
}

} // namespace

std::vector<CFunExpresion*> FunctionsOfCategory(const CMapVariabile* functions, int position)
{
    std::vector<CFunExpresion*> out;
    int count = 0;
    const CategoryName* categories = CategoryNames(count);
    if (!functions || position < 0 || position >= count)
        return out;
    const int number = categories[position].number;
    auto take = [&](CValue* value) {
        auto* function = dynamic_cast<CFunExpresion*>(value);
        if (function && !(function->GetId() & 0x8000) && (number == 0 || function->GetCategory() == number))
            out.push_back(function);
    };
    // Each name once, in the map's own order.
    for (const auto& [key, value] : functions->Entries())
        take(value);
    return out;
}

CDlgFunctionMan::CDlgFunctionMan(CDlgFormulaEdit* parent, CMapVariabile* functions, CMapVariabile* expressions,
                                 CDlgFunctionMan** holder)
    : COstBaseDialog(BrowserTemplate(), parent), m_edit(parent), m_functionMap(functions), m_expressions(expressions),
      m_holder(holder)
{
}

CDlgFunctionMan::~CDlgFunctionMan()
{
    if (m_holder && *m_holder == this)
        *m_holder = nullptr;
    destroy();
}

bool CDlgFunctionMan::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (plat::Window* b = item(1069))
        b->show(plat::SW_HIDE);
    if (plat::Window* b = item(1073))
        b->show(plat::SW_HIDE);
    const uint32_t list = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP | plat::LVS_SINGLESEL |
                          plat::LVS_SHOWSELALWAYS;
    // The categories show as a one-column list with their pictures.
    RegisterQuillonResources();
    m_categories.SetImageStrip(kIdbListImages, kQuillonModule);
    m_functions.SetImageStrip(kIdbListImages, kQuillonModule);
    m_categories.create(list | plat::LVS_REPORT | plat::LVS_NOCOLUMNHEADER, mapDialogRect({7, 18, 78, 170}), *this,
                        kIdCategoryList);
    m_categories.insertColumn(0, std::string(), plat::LVCFMT_LEFT, mapDialogRect({0, 0, 74, 0}).right);
    m_functions.create(list | plat::LVS_REPORT | plat::LVS_NOCOLUMNHEADER | plat::LVS_SORTASCENDING,
                       mapDialogRect({90, 18, 182, 100}), *this, kIdFunctionList);
    m_help.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::ES_MULTILINE | plat::ES_READONLY |
                      plat::ES_AUTOVSCROLL,
                  mapDialogRect({90, 122, 182, 66}), *this, kIdFunctionHelp);
    int count = 0;
    const CategoryName* categories = CategoryNames(count);
    for (int i = 0; i < std::min(count, kBrowserCategories); ++i)
        m_categories.insertItem(i, std::string(categories[i].name) + "函数", i);
    m_functions.insertColumn(0, "请选择函数：", plat::LVCFMT_CENTER, 280);
    FillFunctions(0);
    return true;
}

void CDlgFunctionMan::FillFunctions(int position)
{
    if (position < 0 || position >= kBrowserCategories || !m_functions.exists())
        return;
    m_functions.deleteAllItems();
    for (CFunExpresion* function : FunctionsOfCategory(m_functionMap, position)) {
        const std::string brief = function->GetBrief();
        plat::LvItem row;
        row.mask = plat::LVIF_TEXT | plat::LVIF_IMAGE | plat::LVIF_PARAM;
        row.iItem = m_functions.getItemCount();
        row.text = brief.empty() ? function->GetNameText() : function->GetNameText() + "-" + brief;
        row.iImage = position;
        row.lParam = reinterpret_cast<std::uintptr_t>(function);
        m_functions.insertItem(row);
    }
}

void CDlgFunctionMan::InsertFunction(const CFunExpresion* function)
{
    CScriptEditViewFormula* editor = m_edit ? m_edit->Editor() : nullptr;
    if (!function || !editor)
        return;
    std::string call;
    InsertTextInfo info;
    info.caretOffset = static_cast<int16_t>(function->GetInsertText(call));
    info.data = &call;
    editor->send(kMsgInsertText, 0, reinterpret_cast<plat::LParam>(&info));
}

bool CDlgFunctionMan::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdInsertFunction: {
        const int mark = m_functions.getSelectionMark();
        if (mark >= 0)
            InsertFunction(reinterpret_cast<const CFunExpresion*>(m_functions.getItemData(mark)));
        return true;
    }
    case 1069:
    case 1073: return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgFunctionMan::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header)
        return COstBaseDialog::onNotify(w, header, result);
    const auto* nm = reinterpret_cast<const plat::NmListView*>(header);
    if (header->code == plat::LVN_ITEMCHANGED && nm->iItem >= 0 && (nm->uNewState & plat::LVIS_SELECTED)) {
        if (header->idFrom == kIdCategoryList) {
            FillFunctions(nm->iItem);
            return true;
        }
        if (header->idFrom == kIdFunctionList) {
            auto* value = reinterpret_cast<CValue*>(m_functions.getItemData(nm->iItem));
            if (value && value->HasFlags(kValueFunction))
                m_help.setText(value->GetExplain());
            return true;
        }
    }
    // A double-click has handed the item's data over already (the lists send it themselves).
    if (header->code == plat::NM_DBLCLK && (header->idFrom == kIdCategoryList || header->idFrom == kIdFunctionList))
        return true;
    return COstBaseDialog::onNotify(w, header, result);
}

bool CDlgFunctionMan::preTranslateMessage(plat::Msg& msg)
{
    // A right click on the help with nothing selected selects all of it.
    if (msg.message == plat::WM_RBUTTONDOWN && m_help.exists() && msg.window == m_help.id()) {
        int start = 0, end = 0;
        m_help.getSel(&start, &end);
        if (start == end)
            m_help.setSel(0, -1);
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

plat::LParam CDlgFunctionMan::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgListDoubleClick) {
        auto* value = reinterpret_cast<CValue*>(l);
        if (value && value->HasFlags(kValueFunction))
            InsertFunction(dynamic_cast<const CFunExpresion*>(value));
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

} // namespace formula
