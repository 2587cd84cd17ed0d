// What the page tests share: a chart object that counts the records it is offered, and a page
// with a current pane that holds such a probe.
#pragma once

#include "chart/CutPane.h"
#include "view/ViewCutPage.h"

#include <memory>
#include <stdexcept>

namespace pagetest {

struct ProbeObject : CKtDrawObj {
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override
    {
        ++received;
        if (throwOnData) throw std::runtime_error("probe");
    }
    void OnDataNotify(const CommEventRecord* record, PaneHost* view) override { ++notified; }
    int received = 0;
    int notified = 0;
    bool throwOnData = false;
};

// Gives the view a current pane (data reach the objects only then) and the probe.
inline void ArmView(CKtView& view, ProbeObject& probe)
{
    if (!view.GetCurrentPane()) {
        view.Panes().SetOwn(ViewPane::ShSzIndex, std::make_unique<CCutPane>());
        view.SetCurrentPane(view.Panes().Own(ViewPane::ShSzIndex));
    }
    view.AddDrawObject(&probe);
}

class ProbePage : public CViewCutPage {
public:
    ~ProbePage() override { destroy(); }
    void Arm() { ArmView(*this, probe); }
    ProbeObject probe;
};

} // namespace pagetest
