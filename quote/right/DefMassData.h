// The big-order panel's host (40033): the big-order grid under its legend line, the settings
// button that edits the order class, and the keys and request collection of the grid.
#pragma once

#include "quote/right/DefRightBase.h"

#include <memory>

class CGridMassData;
class COstButton;

inline constexpr std::uint32_t kMassPanelGridId = 1001;
inline constexpr std::uint32_t kMassSettingsButtonId = 4097;
inline constexpr std::uint32_t kMassSettingsFirst = 4096;
inline constexpr std::uint32_t kMassSettingsLast = 4352;
inline constexpr std::uint32_t kMassSettingsBitmap = 10105;
inline constexpr int kMassLegendHeight = 14;

class CDefMassData : public CDefRightBase {
public:
    CDefMassData();
    ~CDefMassData() override;

    void DestroyGrid() override;
    CKtGridCtrl* CreateGrid() override;
    // Keys of the grid go to the active page or page the list; record 40033 collects the
    // grid's request.
    plat::LParam OnParentMsg(plat::WParam w, plat::LParam l) override;
    void LayoutGrid(plat::Rect rect) override;
    // The legend " >= N手 < M手的大单" above the grid.
    void DrawExtra(plat::Dc& dc, const plat::Rect& rect) override;
    // The order-class dialog on a copy of the grid's class; on OK the grid takes it, the
    // settings keep it and a forced request goes out. True when changed.
    bool OnSettingsCommand(std::uint32_t id);
    CGridMassData* GetMassGrid() const;
    COstButton* GetSettingsButton() const { return m_pButton.get(); }
    // The legend text of the grid's class; empty without a grid.
    std::string GetLegendText() const;

protected:
    // The grid set up as the panel's (the host owns it); null when its window can't be made.
    CKtGridCtrl* InstallGrid(std::unique_ptr<CGridMassData> grid);
    int onCreate() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    std::unique_ptr<COstButton> m_pButton;
};
