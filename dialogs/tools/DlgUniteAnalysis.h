// The linked A/B/H share analysis: one program-wide modeless window "联动分析", made on first use.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>

class CDlgUniteAnalysis : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 7010;

    explicit CDlgUniteAnalysis(plat::Window* parent = nullptr);

protected:
    void OnCancel() override;
};

// The program-wide window, made on first use with the parent, then shown; null when it can't be
// made.
CDlgUniteAnalysis* ShowUniteAnalysisDialog(plat::Window* parent);
// The window when it exists.
CDlgUniteAnalysis* FindUniteAnalysisDialog();
// Ends the window at program end (and between tests).
void DestroyUniteAnalysisDialog();
// The commands' opener "CDlgUniteAnalysis".
void RegisterUniteAnalysisOpener();
