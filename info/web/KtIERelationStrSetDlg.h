// The association dialog of a browser page: named link patterns kept in the application profile
// ("%s" stands for the current instrument code), and the page's own caption and pattern.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstEdit.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <string>

struct RelationPair;

inline constexpr const char* kRelationSection = "浏览器关联打开";

class CKtIERelationStrSetDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10117;
    static constexpr int kNameComboId = 10278;
    static constexpr int kStringEditId = 10280;
    static constexpr int kAddButtonId = 10279;
    static constexpr int kDeleteButtonId = 10145;

    explicit CKtIERelationStrSetDlg(plat::Window* parent = nullptr);
    ~CKtIERelationStrSetDlg() override;

    // The caller's pair (may be null), set before the dialog runs.
    RelationPair* m_pPair = nullptr;

    void OnSelectName();
    void OnAdd();
    void OnDelete();
    plat::ComboBox& NameCombo() { return m_combo; }
    COstEdit& StringEdit() { return m_edit; }
    // The profile the associations live in (Setting/Brannock.ini).
    static std::string ProfilePath();

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    plat::ComboBox m_combo;
    COstEdit m_edit;
};
