// The colour and font pages of the settings sheet ("风格设置" 130 with colours and option bits,
// "字体设置" 30853 with fonts): a list that edits the settings object at once, and the schemes
// of the page's template file.
#pragma once

#include "controls/OstPropertyPage.h"
#include "dialogs/KtListBox.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <string>

class CDlgColorSetting : public CKtPropertyPageBase {
public:
    static constexpr std::uint32_t kColourPageId = 130;
    static constexpr std::uint32_t kFontPageId = 30853;
    static constexpr std::uint32_t kListId = 1005;
    static constexpr std::uint32_t kSchemeComboId = 1219;
    static constexpr std::uint32_t kSaveId = 1294;
    static constexpr std::uint32_t kDeleteId = 1218;
    static constexpr std::uint32_t kSaveAsId = 10071;
    static constexpr std::uint32_t kRestoreId = 1221;
    // The day chart's right-hand axis: an option bit the colour list shows but no scheme sets.
    static constexpr std::uint32_t kRightAxisOption = 0x100000;

    // kindBits: 1 colours, 2 fonts, 8 option bits (9 on the colour page, 2 on the font page).
    CDlgColorSetting(std::uint32_t templateId, plat::Window* owner, int kindBits);

    void FillItemList(const std::string& name, bool refresh);
    void OnSchemeChange();
    void OnSaveScheme();
    void OnSaveSchemeAs();
    void OnDeleteScheme();
    void RestoreDefaults();
    void OnOK();
    void OnCancel();

    int KindBits() const { return m_nKindBits; }
    const std::string& RememberedScheme() const { return m_strScheme; }
    CKtListBox m_listBox;
    plat::ComboBox m_comboScheme;

protected:
    bool OnInitDialog() override;
    bool onApply() override;
    void onReset() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    // Records the name as this page's current scheme, the other names left as they are.
    void RecordCurrentScheme(const std::string& name);
    // The scheme the combo box showed before its selection changed.
    std::string ShownScheme() const;
    bool FontsOnly() const { return (m_nKindBits & 2) && !(m_nKindBits & 1); }
    int m_nKindBits;
    std::string m_strScheme;
    std::string m_strShown;
};
