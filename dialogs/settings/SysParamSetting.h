// The basic-parameter page of an option entry, opened as a modal dialog (the least the
// settings list needs so far: the option's value text).
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/Edit.h"

struct OstSettingProperty;

class CSysParamSetting : public COstBaseDialog {
public:
    static constexpr std::uint32_t kValueEditId = 1001;

    explicit CSysParamSetting(OstSettingProperty* entry);

    // A non-zero result (IDOK) means the parameters changed.
    int DoModal() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    OstSettingProperty* m_pEntry;
    plat::Edit m_editValue;
};
