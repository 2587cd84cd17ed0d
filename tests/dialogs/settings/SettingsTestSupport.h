// What the indicator settings tests share: formulas in the program's formula table, the
// profile of an application object, and the formula library's stand-in as the binding.
#pragma once

#include "common/AppServices.h"
#include "common/bindings/ApiCompile.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "platform/base/Profile.h"
#include "platform/system/Library.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace settingstest {

// The profile of the test's program folder.
class ProfileApp : public AppServices {
public:
    explicit ProfileApp(const std::string& profile) { SetProfileFile(profile); }
    plat::Window* GetMainWnd() const override { return nullptr; }
};

// A usable formula of a kind, with a description.
class TestFormula : public formula::CExpression {
public:
    TestFormula(int kind, const std::string& name, const std::string& describe)
    {
        SetKind(std::uint8_t(kind));
        SetName(name);
        SetDescription(describe);
        Compile("1;");
    }
};

// A table entry showing a formula that the test owns.
class TestEntry : public formula::CExpValue {
public:
    explicit TestEntry(formula::CExpression* formula) { SetFormula(formula); }
    ~TestEntry() override { SetFormula(nullptr); }
};

// The program's formula table, made once per process (its image strip's box is the caller's).
inline void EnsureFormulaTable()
{
    CPublicData* data = GetPublicData();
    if (!data->GetVarMap1()) BuildSharedObjectTable(data, {});
}

// Formulas entered into the program's formula table, taken out again (and out of the common
// list) when the object goes.
class FormulaTable {
public:
    ~FormulaTable()
    {
        UpdateCommonIndicatorList(nullptr, 'd');
        if (formula::CMapVariabile* map = GetPublicData()->GetVarMap1())
            for (auto& [key, entry] : entries) map->RemoveKey(key);
    }
    formula::CExpression* Add(const std::string& name, int kind = 1, const std::string& describe = {})
    {
        EnsureFormulaTable();
        CPublicData* data = GetPublicData();
        formulas.push_back(std::make_unique<TestFormula>(kind, name, describe));
        auto entry = std::make_unique<TestEntry>(formulas.back().get());
        const std::string key = FormulaTypedName(formulas.back().get());
        data->GetVarMap1()->SetAt(key, entry.get());
        entries.emplace_back(key, std::move(entry));
        return formulas.back().get();
    }
    formula::CExpValue* EntryOf(const std::string& name)
    {
        for (auto& [key, entry] : entries)
            if (entry->GetExpression()->GetName() == name) return entry.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<TestFormula>> formulas;
    std::vector<std::pair<std::string, std::unique_ptr<TestEntry>>> entries;
};

#ifdef ORVEX_FAKE_QUILLON
// The formula library's stand-in as the process's binding for the test's time.
class FakeBinding {
public:
    FakeBinding() : saved(ApiCompileInstance())
    {
        CApiCompile::SetLibraryName(ORVEX_FAKE_QUILLON);
        ApiCompileInstance() = &api;
        loaded = api.TryLoadCompiler() && lib.load(ORVEX_FAKE_QUILLON);
        if (loaded) lib.resolveFunction<void()>("FakeQuillonReset")();
    }
    ~FakeBinding()
    {
        if (loaded) lib.resolveFunction<void()>("FakeQuillonReset")();
        ApiCompileInstance() = saved;
        CApiCompile::SetLibraryName("");
    }
    void Choose(formula::CExpression* formula) { lib.resolveFunction<void(void*)>("FakeQuillonSetChoice")(formula); }
    void AnswerCompile(int answer) { lib.resolveFunction<void(int)>("FakeQuillonAnswerCompile")(answer); }
    struct Message {
        std::intptr_t wParam = 0;
        std::intptr_t lParam = 0;
        std::string text;
    };
    std::vector<Message> Messages()
    {
        using Fn = bool(int, std::intptr_t*, std::intptr_t*, char*, int);
        std::vector<Message> out;
        char text[1024];
        Message m;
        for (int i = 0; lib.resolveFunction<Fn>("FakeQuillonMessageAt")(i, &m.wParam, &m.lParam, text, int(sizeof text)); ++i) {
            m.text = text;
            out.push_back(m);
        }
        return out;
    }
    std::vector<int> ExpressKinds()
    {
        std::vector<int> kinds;
        for (int i = 0;; ++i) {
            const int kind = lib.resolveFunction<int(int)>("FakeQuillonExpressKindAt")(i);
            if (kind < 0) break;
            kinds.push_back(kind);
        }
        return kinds;
    }
    bool loaded = false;

private:
    CApiCompile* saved;
    CApiCompile api;
    plat::Library lib;
};
#endif

} // namespace settingstest
