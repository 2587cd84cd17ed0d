// The editor tests' fixture: the system functions, a manager with its trees, its edit dialog.
#pragma once

#include "formula/tree/FormulaTreeFixture.h"

#include "formula/editor/DlgFormulaEdit.h"
#include "formula/editor/ScriptEditViewFormula.h"
#include "formula/engine/EngineErrors.h"
#include "formula/functions/SystemFunctionTable.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "platform/ui/ModalHook.h"

namespace formulatest {

class EditorTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        formula::Library() = formula::LibraryState();
        formula::CMapVariabile* table = &functions;
        formula::BuildSystemFunctions(table);
        formula::ClearErrors();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        delete manager;
        formula::ClearErrors();
        formula::SetErrorWindow(nullptr);
        formula::Library() = formula::LibraryState();
        FormulaTreeTest::TearDown();
    }
    formula::CDlgFormulaEdit* OpenEditor(int kind = 1)
    {
        manager = new formula::CDlgFormulaMan(nullptr);
        EXPECT_TRUE(manager->Create(nullptr));
        manager->moveWindow(0, 0, 640, 480);
        formula::CDlgFormulaEdit* dialog = manager->OpenNewFormula(kind, formula::kEditNew);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    void SetField(formula::CDlgFormulaEdit* dialog, int id, const std::string& text)
    {
        dialog->item(id)->setText(text);
    }
    // Answers the next message box and keeps its text.
    void AnswerBox(int answer = plat::IDOK)
    {
        plat::pushModalAnswer([this, answer](const plat::ModalRequest& r) {
            told.push_back(r.text);
            return answer;
        });
    }

    formula::CDlgFormulaMan* manager = nullptr;
    std::vector<std::string> told;
};

} // namespace formulatest
