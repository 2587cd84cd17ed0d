// The report list's column chooser: which columns are shown, and in what order.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ListBox.h"

class CGfxColumnManager;

inline constexpr std::uint32_t IDD_GFX_CUSTOMIZE_COLUMNS = 137;
inline constexpr int IDC_GFX_AVAILABLE = 1014;
inline constexpr int IDC_GFX_SHOWN = 1009;
inline constexpr int IDC_GFX_ADD = 10009;
inline constexpr int IDC_GFX_REMOVE = 10071;
inline constexpr int IDC_GFX_UP = 10072;
inline constexpr int IDC_GFX_DOWN = 10073;
inline constexpr int IDC_GFX_RESTORE = 3;
inline constexpr const char* kGfxNoColumnMessage = "E' necessario inserire almeno una colonna ..";

// What a column is called in the dialogs: an image column by its description (or its
// heading when that is empty); empty for the list's leading column.
std::string GfxColumnDisplayText(const CGfxColumnManager& manager, int definition);

class CGfxCustomizeColumnDlg : public COstBaseDialog {
public:
    explicit CGfxCustomizeColumnDlg(plat::Window* parent);

    CGfxColumnManager* m_pManager = nullptr;  // not owned
    int m_bRestoreDefaults = 0;
    plat::ListBox m_available;
    plat::ListBox m_shown;

    void OnAdd();
    void OnRemove();
    void OnMove(bool down);
    void OnConfirm();

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onOK() override;

private:
    // The selected entries of one list box to the end of the other (sorted in when it sorts).
    void MoveSelected(plat::ListBox& from, plat::ListBox& to);
    void UpdateShownButtons();
    void Enable(int id, bool on);
};
