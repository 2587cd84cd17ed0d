// The large-trade window "大单" (dialog 10152): one modeless window per process.
#pragma once

#include "controls/OstBaseDialog.h"

inline constexpr std::uint32_t kDlgMassDataId = 10152;

class CDlgMassData : public COstBaseDialog {
public:
    explicit CDlgMassData(plat::Window* parent = nullptr);
};

// The one window (null until made).
CDlgMassData* GetMassDataDialog();
// Makes it on first use, modeless with parent, then shows it (restored when iconic); null
// when it cannot be made.
CDlgMassData* ShowMassDataDialog(plat::Window* parent);
// Destroys the one the process made (shut-down and tests).
void DestroyMassDataDialog();
