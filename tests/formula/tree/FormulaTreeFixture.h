// What the formula tree, manager and export tests share: the application object, a program
// folder with Setting/ in a temp folder, shared maps of the test's own and a host window.
#pragma once

#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/SharedObjects.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace formulatest {

inline void EnsureApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_formula";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance())
        new plat::App(argc, argv);
}

class FormulaTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("orvex-formula-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);  // left by an earlier program of the same number
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
        formulas = new formula::CMapVariabile;
        formula::SetSharedMaps(formulas, &variables, &functions);
        host = std::make_unique<plat::Window>();
        ASSERT_TRUE(host->create(plat::CreateParams{}));
        host->moveWindow(0, 0, 300, 400);
    }
    void TearDown() override
    {
        host.reset();
        formula::SetSharedMaps(nullptr, nullptr, nullptr);
        // The next test's maps are made afresh: the library takes them again when first asked.
        formula::ForgetSharedObjects();
        formula::FreeVariableMap(formulas, true);
        formula::FreeVariableMap(&functions, false);
        formula::FreeVariableMap(&variables, false);
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }

    // A formula entered in the shared map under its typed key.
    formula::CExpValue* AddFormula(const std::string& name, int kind, uint32_t style = 16,
                                   const std::string& description = std::string())
    {
        auto* f = new formula::CExpression;
        f->SetName(name);
        f->SetKind(static_cast<uint8_t>(kind));
        f->SetStyleWord(style);
        f->SetDescription(description);
        f->SetSourceBytes("MA(CLOSE,5);");
        auto* v = new formula::CExpValue;
        v->SetFormula(f);
        formulas->Add(formula::TypedKey(name, kind), v);
        return v;
    }

    std::unique_ptr<formula::CTreeCtrlFormula> MakeTree(const std::string& caption, int mode)
    {
        auto tree = std::make_unique<formula::CTreeCtrlFormula>(caption);
        tree->setMode(mode);
        EXPECT_TRUE(tree->create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{0, 0, 200, 300}, *host, 1001));
        return tree;
    }

    std::string Indicators() const { return (dir / "Setting" / "Indicators").string() + "/"; }

    std::filesystem::path dir;
    formula::CMapVariabile* formulas = nullptr;
    formula::CMapVariabile variables, functions;
    std::unique_ptr<plat::Window> host;
};

} // namespace formulatest
