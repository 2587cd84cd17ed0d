// The settings page "自定义键盘": chooses the named keyboard in use, lists its bindings and
// saves, saves as and deletes named keyboards in the Keyboard folder.
#pragma once

#include "controls/OstPropertyPage.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <string>

class CKeyboardSet : public CKtPropertyPageBase {
public:
    static constexpr std::uint32_t kTemplateId = 30851;
    static constexpr std::uint32_t kNameComboId = 10219;
    static constexpr std::uint32_t kSaveId = 10060;
    static constexpr std::uint32_t kDeleteId = 10057;
    static constexpr std::uint32_t kSaveAsId = 10213;
    static constexpr std::uint32_t kListId = 10158;
    static constexpr std::uint32_t kEditId = 10070;

    explicit CKeyboardSet(plat::Window* owner = nullptr);
    ~CKeyboardSet() override;

    void OnSelChangeName();
    void OnSave();
    void OnSaveAs();
    void OnDelete();
    void OnEditKey();
    // Page OK and Apply save as 保存 does.
    void OnOK();

    plat::ComboBox& GetNameCombo() { return m_comboNames; }
    plat::ListView& GetKeyList() { return m_listKeys; }
    static constexpr std::uint32_t kKeyIconId = 10157;
    const plat::ImageList& GetKeyImages() const { return m_images; }

protected:
    bool OnInitDialog() override;
    bool onApply() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    // A double click on the key list edits the marked row.
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    void RefillList();
    // Asks for a keyboard name not in the combo; empty when cancelled.
    std::string AskNewName();
    // Writes the name as the style's keyboard, binds the rows afresh and saves the file.
    void SaveAs(const std::string& name);

    plat::ComboBox m_comboNames;
    plat::ListView m_listKeys;
    plat::ImageList m_images;  // icon 10157, the rows' image
};

// Loads the keyboard of the current window style (the argument is not used).
void LoadCurrentKeyboard(const std::string& unused = {});
