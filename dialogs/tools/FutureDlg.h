// "未来预测：": invents bars of coming days (or edits earlier ones) of a series shown on the
// active chart page; the chart and its indicators follow every bar written.
#pragma once

#include "common/instruments/StockDay.h"
#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AnalisysObjData;
class PageAccess;

class CFutureDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 11425;
    static constexpr int kSeriesId = 11448;
    static constexpr int kDateId = 11450;
    static constexpr int kBackId = 11428;
    static constexpr int kForwardId = 11429;
    static constexpr int kApplyId = 11427;
    static constexpr int kUnitLabelId = 11447;
    // Value edits and their percentage edits: open, close, high, low, volume, amount.
    enum Field { kOpen, kClose, kHigh, kLow, kVolume, kAmount, kFieldCount };
    static constexpr std::array<int, kFieldCount> kValueIds{11430, 11431, 11432, 11433, 11434, 11435};
    static constexpr std::array<int, kFieldCount> kPercentIds{11449, 11436, 11437, 11438, 11439, 1003};
    static constexpr std::array<int, kFieldCount> kSpinIds{11441, 11442, 11443, 11444, 11445, 11446};

    // page: the chart page worked on (may be null: no series).
    explicit CFutureDlg(PageAccess* page, plat::Window* parent = nullptr);
    ~CFutureDlg() override;

    const StockDay& GetEditBar() const { return m_editBar; }
    const StockDay& GetBaseBar() const { return m_baseBar; }
    std::uint32_t GetCurrentDate() const { return m_nCurrentDate; }
    bool IsModified() const { return m_bModified; }
    AnalisysObjData* GetData() const { return m_pData; }
    plat::ComboBox& SeriesList() { return m_series; }

    void OnSelectSeries();
    void OnStepBack();
    void OnStepForward();
    void Apply();
    // The index of the first bar nearest to the date; -1 without bars.
    static int FindBarIndex(const AnalisysObjData* data, std::uint32_t date);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void describeModal(plat::ModalRequest& req) const override;

    // The page's series bound to a K-line figure with their list texts, in drawing order.
    virtual void CollectSeries(std::vector<std::pair<std::string, AnalisysObjData*>>& out);
    // The period kind of the page that owns the series (0 when none).
    virtual int PeriodKindOf(const AnalisysObjData* data);
    // After a bar was written: the owning page recomputes and the page repaints.
    virtual void AfterWrite(AnalisysObjData* data);

private:
    // Fields from the edited bar (showing) or the edited bar from the fields (reading).
    void ExchangeBar(bool reading);
    void ShowBar();
    void ReadBar();
    // A copy of the base bar opening, topping and bottoming at its close, dated one period on.
    StockDay MakeNextBar();
    void WriteBar(const StockDay& bar);
    void OnFieldChanged(int id);
    void StepPercent(int field, bool up);
    void SetField(int id, const std::string& text);
    int Divisor() const;
    int Decimals() const;
    bool AmountAsInteger() const;
    std::int64_t BaseOf(int field) const;

    PageAccess* m_pPage;
    plat::ComboBox m_series;
    AnalisysObjData* m_pData = nullptr;
    std::uint32_t m_nCurrentDate = 0xFFFFFFFF;
    int m_nMirrorSource = -1;
    bool m_bModified = false;
    bool m_bShowing = false;
    StockDay m_editBar;
    StockDay m_baseBar;
};

// The date of the bar after a packed date for a period kind (0 for a kind without dates).
std::uint32_t NextBarDateOfKind(int periodKind, std::uint32_t date);
// "2008/3/5 9:35" for kinds 1-5, "2008年3月5日" for 6-9, empty otherwise.
std::string FutureDateText(int periodKind, std::uint32_t date);
// A volume text as shown ("123", "12.35万", "1.20亿") read back; 0 for no number.
double ReadScaledNumber(const std::string& text);
// The volume as shown: an integer, from 100000 on in 万, from 100000000 on in 亿.
std::string VolumeText(double volume);
// A change against a base with the decimals and a sign; "0.00" when equal or the base is 0.
std::string PercentText(double value, double base, int decimals);

// Registers "CFutureDlg" (command 30071): nothing on a web, information or floating-index view.
void RegisterFutureOpener();
