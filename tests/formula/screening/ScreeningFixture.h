// What the screening window tests share: the tree fixture with a modal hook that records message
// boxes and runs a script per dialog template, a stand-in parent that keeps what it is sent, and
// small condition builders.
#pragma once

#include "formula/tree/FormulaTreeFixture.h"

#include "formula/data/UnionSelCondition.h"
#include "formula/manager/LibraryState.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/ModalHook.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace formulatest {

// A window that keeps every WM_USER+104 and "Compile Data" it gets and answers them as told.
class StandInParent : public plat::Window {
public:
    bool Make()
    {
        plat::CreateParams p;
        p.rect = plat::Rect{0, 0, 600, 500};
        return create(p);
    }
    std::vector<std::pair<plat::WParam, plat::LParam>> picks;
    std::vector<std::pair<plat::WParam, plat::LParam>> compileData;
    std::function<plat::LParam(plat::WParam, plat::LParam)> answer;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == formula::kMsgSelectFormula) {
            picks.emplace_back(w, l);
            return 0;
        }
        if (msg == plat::registerMessage(formula::kMsgCompileData)) {
            compileData.emplace_back(w, l);
            return answer ? answer(w, l) : 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

class ScreeningTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                return boxAnswer;
            }
            auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
            const auto it = scripts.find(r.templateId);
            if (!dialog || it == scripts.end())
                return int(plat::IDCANCEL);
            return it->second(*dialog);
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        FormulaTreeTest::TearDown();
    }

    static formula::SelConditionInfo Condition(const std::string& name, int kind, const std::string& line = {})
    {
        formula::SelConditionInfo c;
        c.name = name;
        c.kind = kind;
        c.period = 6;
        c.lineName = line;
        c.compare.op = formula::kCompareAbove;
        c.compare.first = "0";
        return c;
    }
    // A union of groups, each with its conditions.
    static formula::UnionSelCondition Union(const std::vector<std::vector<formula::SelConditionInfo>>& groups,
                                            uint8_t join = formula::kJoinAll)
    {
        formula::UnionSelCondition u;
        for (const auto& conditions : groups) {
            auto group = std::make_unique<formula::UnionSelConditionSub>();
            group->join = join;
            group->title = formula::UnionSelConditionSub::GroupTitle(0, 0, join);
            for (const auto& info : conditions) {
                auto c = std::make_unique<formula::SingleSelCondition>();
                c->Copy(info);
                group->conditions.push_back(std::move(c));
            }
            u.groups.push_back(std::move(group));
        }
        return u;
    }

    std::vector<std::string> boxes;
    int boxAnswer = plat::IDOK;
    std::map<uint32_t, std::function<int(plat::Dialog&)>> scripts;
};

} // namespace formulatest
