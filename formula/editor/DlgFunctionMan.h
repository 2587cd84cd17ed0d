// The function browser: the system functions by category, the help of the chosen one, and the
// insertion of its call into the formula editor.
#pragma once

#include "controls/BaseListCtrl.h"
#include "controls/OstBaseDialog.h"
#include "platform/controls/Edit.h"

#include <cstdint>
#include <vector>

namespace formula {

class CDlgFunctionMan;
class CDlgFormulaEdit;
class CFunExpresion;
class CMapVariabile;

inline constexpr uint32_t kDlgFunctionManId = 339;
inline constexpr int kIdCategoryList = 1308;
inline constexpr int kIdFunctionList = 1309;
inline constexpr int kIdFunctionHelp = 1023;
inline constexpr int kIdInsertFunction = 1094;
inline constexpr int kBrowserCategories = 12;
inline constexpr int kInsertTreeCategories = 11;
inline constexpr plat::MsgId kMsgListDoubleClick = kMsgBaseListDoubleClick;

// The functions listed for the category at a position of the category table: every function
// for "所有", else those of its number; never one whose identifier has bit 15 set.
std::vector<CFunExpresion*> FunctionsOfCategory(const CMapVariabile* functions, int position);

class CDlgFunctionMan : public COstBaseDialog {
public:
    // holder: the opener's pointer to this browser, cleared when the browser goes.
    CDlgFunctionMan(CDlgFormulaEdit* parent, CMapVariabile* functions, CMapVariabile* expressions,
                    CDlgFunctionMan** holder);
    ~CDlgFunctionMan() override;

    void FillFunctions(int position);
    void InsertFunction(const CFunExpresion* function);
    CBaseListCtrl& Categories() { return m_categories; }
    CBaseListCtrl& Functions() { return m_functions; }
    plat::Edit& Help() { return m_help; }

protected:
    bool onInitDialog() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    plat::Edit m_help;
    CBaseListCtrl m_categories;
    CBaseListCtrl m_functions;
    CDlgFormulaEdit* m_edit = nullptr;
    CMapVariabile* m_functionMap = nullptr;
    CMapVariabile* m_expressions = nullptr;
    CDlgFunctionMan** m_holder = nullptr;
};

} // namespace formula
