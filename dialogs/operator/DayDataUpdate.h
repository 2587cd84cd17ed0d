// The bar data maintenance window of a K-line chart: corrects, inserts and deletes the chart's
// bars, saves them to and loads them from a bar file, deletes the instrument's local file, and
// sends one corrected bar to the quote server.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockDay.h"
#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>
#include <vector>

// What the window needs of the K-line figure it works on.
class CDayDataFigure {
public:
    virtual ~CDayDataFigure() = default;
    // 1 one-minute, 2 five-minute, 3-5 fifteen- to sixty-minute, 6 day, 7 week, 8 month, 9 multi.
    virtual int GetPeriodKind() const = 0;
    // The bars of the figure's first data buffer (null: none); the pointer names the buffer.
    virtual const std::vector<StockDay>* GetBars() const = 0;
    // Gives the figure a new buffer.
    virtual void ReplaceBars(std::vector<StockDay> bars) = 0;
    virtual int GetSelectedBar() const = 0;
    virtual std::string FormatBarDate(int bar) const = 0;
    // The instrument named in the figure's data-request record.
    virtual CodeInfo GetRequestInstrument() const = 0;
    virtual void SetInstrument(const CodeInfo& code) = 0;
    // Bars from a file: the request record's 16-bit field becomes 0x7FFF, the 32-bit one 0x0FFFFFFF.
    virtual void MarkBarsFromFile() = 0;
    virtual void AskData() = 0;
};

class CDayDataUpdate : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 196;
    static constexpr std::uint32_t kDateId = 10132;
    static constexpr std::uint32_t kOpenId = 1158;
    static constexpr std::uint32_t kHighId = 1159;
    static constexpr std::uint32_t kLowId = 1160;
    static constexpr std::uint32_t kCloseId = 1161;
    static constexpr std::uint32_t kVolumeId = 1162;
    static constexpr std::uint32_t kAmountId = 1163;
    static constexpr std::uint32_t kPasswordId = 10363;
    static constexpr std::uint32_t kDateLabelId = 10186;
    static constexpr std::uint32_t kReplaceId = 10070;
    static constexpr std::uint32_t kInsertId = 10064;
    static constexpr std::uint32_t kDeleteId = 1016;
    static constexpr std::uint32_t kDeleteAllId = 10352;
    static constexpr std::uint32_t kSaveFileId = 10065;
    static constexpr std::uint32_t kLoadFileId = 10066;
    static constexpr std::uint32_t kSendId = 10067;

    // Creates the window modeless and shows it; *slot points at it until it goes.
    CDayDataUpdate(CDayDataFigure* figure, plat::Window* parent, CDayDataUpdate** slot);
    ~CDayDataUpdate() override;
    // The chart's window: it frees itself once destroyed (closed, or told so by its chart);
    // null when it could not be made.
    static CDayDataUpdate* Open(CDayDataFigure* figure, plat::Window* parent, CDayDataUpdate** slot);

    // Shows a bar (-1: the figure's selected one); false (no selection) when there is none.
    bool ShowBar(int index = -1);
    bool ReplaceSelected();
    bool InsertBeforeSelected();
    bool DeleteSelected();
    bool DeleteAll();
    bool SaveToFile(const std::string& path);
    bool LoadFromFile(const std::string& path);
    // 1 when the bar went to the server.
    int SendToServer();
    // The bar the edits describe, prices times the unit.
    StockDay BarFromEdits(int priceUnit);
    // The local store file of the figure's instrument and period ("" for other periods).
    std::string StoreFilePath() const;

    int GetSelected() const { return m_nSelected; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool on) { m_bModified = on; }
    CDayDataFigure* GetFigure() const { return m_pFigure; }

protected:
    void OnOK() override;
    void OnCancel() override;
    void onDestroy() override;
    void onNcDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    bool CanEdit(bool needModified) const;
    void ApplyBars(std::vector<StockDay> bars);
    void ClearEdits();
    bool PeriodAllowed() const;
    void ChooseFile(bool save);

    CDayDataFigure* m_pFigure = nullptr;
    CDayDataUpdate** m_ppSlot = nullptr;
    int m_nSelected = -1;
    const std::vector<StockDay>* m_pSelectedBuffer = nullptr;
    std::size_t m_nSelectedCount = 0;
    bool m_bModified = false;
    bool m_bFilling = false;
    bool m_bSelfOwned = false;
};
