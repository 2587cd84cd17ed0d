// The parameter pages of the settings sheet ("基本参数设置" 294, "高级参数设置" 10102): the value
// options of the settings object bound to the page's controls by their control ids.
#pragma once

#include "controls/OstPropertyPage.h"

#include <cstdint>

struct OstSettingProperty;

class CSysParamSetting : public CKtPropertyPageBase {
public:
    static constexpr std::uint32_t kBasicPageId = 294;
    static constexpr std::uint32_t kAdvancedPageId = 10102;
    // Posted by the colour page after restoring defaults: load the controls again.
    static constexpr std::uint32_t kReloadCommand = 1221;
    // Control id ranges of the option kinds.
    static constexpr std::uint32_t kFirstEdit = 26165, kLastEdit = 26185;
    static constexpr std::uint32_t kFirstCombo = 26186, kLastCombo = 26206;
    static constexpr std::uint32_t kFirstCheck = 26207, kLastCheck = 26227;
    static constexpr std::uint32_t kFirstHotKey = 26228, kLastHotKey = 26238;

    CSysParamSetting(std::uint32_t templateId, plat::Window* owner);
    // Template 294 on its own (the settings list's option rows), its control for focus first.
    explicit CSysParamSetting(OstSettingProperty* focusOption);

    // The page alone in a sheet of its own; IDOK when the parameters were stored, else 0.
    int DoModal();

    // The focus option: its control gets the focus once the page is filled.
    OstSettingProperty* m_pFocusOption = nullptr;

    void LoadControls();
    void ValidateEdits();
    // The parameter page's OK: validates, stores every bound option and refreshes the display.
    void OnOK();
    void OnCancel();

protected:
    bool OnInitDialog() override;
    bool onApply() override;
    void onReset() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    // The value text of the option's control, or false when the page has no such control.
    bool ReadControl(std::uint32_t controlId, std::string& value) const;
};
