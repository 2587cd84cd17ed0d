// The large-trade window "大单" (dialog 10152): one modeless window per process, with its big-order
// grid above the level editor; and the modal level editor "大单级别设置" (dialog 10104).
#pragma once

#include "controls/OstBaseDialog.h"
#include "quote/reports/GridMassData.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kDlgMassDataId = 10152;
inline constexpr std::uint32_t kDlgMassSettingId = 10104;
inline constexpr int kMassLowerEditId = 10266;
inline constexpr int kMassUpperEditId = 10267;
inline constexpr int kMassGridId = 10312;
inline constexpr int kMassApplyId = 10314;

// The refusal text of a level range, empty when lower > 3, upper <= 30000 and lower < upper.
std::string CheckMassLevels(long lower, long upper);
// Shows the refusal ("错误", error icon) and returns false, or true for a valid range.
bool AcceptMassLevels(plat::Window* owner, long lower, long upper);

class CDlgMassData : public COstBaseDialog {
public:
    explicit CDlgMassData(plat::Window* parent = nullptr);
    ~CDlgMassData() override;

    CGridMassData& GetGrid() { return m_grid; }
    // Applies the edited levels: unchanged ones do nothing; valid ones go to the grid and the
    // profile and the grid requests again; invalid ones are refused and the edits reset.
    void OnApply();
    int GetRequestCount() const { return m_nRequests; }
    // Keys go to the grid; Enter opens the grid's focused stock in the active page.
    bool preTranslateMessage(plat::Msg& msg) override;

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onSize(std::uint32_t, int, int) override {}

private:
    void ShowLevels();
    void RequestRows();
    CGridMassData m_grid;
    std::int16_t m_nLower = 0;
    std::int16_t m_nUpper = 0;
    int m_nRequests = 0;
};

// The modal level editor of the big-order panel: the caller's pair is read before and written
// after OK.
class CDlgMassSetting : public COstBaseDialog {
public:
    explicit CDlgMassSetting(std::int16_t* levels, plat::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::int16_t* m_pLevels;
};

// Registers "CDlgMassSetting": the arguments and the answer after OK are the levels, "lower upper".
void RegisterMassSettingOpener();

// The one window (null until made).
CDlgMassData* GetMassDataDialog();
// Makes it on first use, modeless with parent, then shows it (restored when iconic); null
// when it cannot be made.
CDlgMassData* ShowMassDataDialog(plat::Window* parent);
// Destroys the one the process made (shut-down and tests).
void DestroyMassDataDialog();
