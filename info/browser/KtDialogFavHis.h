// The favourites and history side dialog of the tabbed browser page: the shortcut files of the
// Favorites folder in their folders, or the visited pages; a chosen entry opens in the program's
// information page frame.
#pragma once

#include "controls/OstBaseDialog.h"
#include "info/browser/KtDirTreeCtrl.h"

#include <cstdint>
#include <string>

inline constexpr const char* kFavoriteSection = "Favorite";

class CKtDialogFavHis : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 145;
    static constexpr int kTreeId = 1015;
    static constexpr int kFavoritesButtonId = 10274;
    static constexpr int kHistoryButtonId = 10275;
    static constexpr int kOrganizeButtonId = 10277;
    static constexpr int kOptionsButtonId = 10276;
    static constexpr int kButtonRowHeight = 20;

    CKtDialogFavHis(plat::Window* parent, COstBaseDialog** ownerSlot);
    ~CKtDialogFavHis() override;

    // The root folder of the favourites, set before the window is made.
    std::string m_strFavoritesFolder;
    CKtDirTreeCtrl& Tree() { return m_tree; }

    void OnFavorites();
    void OnHistory();
    void OnOrganize();
    void OnSelectionChanged();
    // The address to the current child frame's information page frame.
    static bool OpenAddress(const std::string& address);

protected:
    bool onInitDialog() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    CKtDirTreeCtrl m_tree;
    plat::Window* m_pOwnerPage = nullptr;
};
