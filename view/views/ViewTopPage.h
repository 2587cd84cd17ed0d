// The money-flow page: an instrument's net flow over four order-size classes, as a bar chart.
#pragma once

#include "view/ViewCutPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct StockUserInfo;

// The view kinds of the page.
inline constexpr int kTopPageAmounts = 118;
inline constexpr int kTopPageVolumes = 119;
inline constexpr int kTopPageIndicators = 120;
// The data block kind of the money-flow records in a notification.
inline constexpr int kMoneyFlowBlockKind = 0x67;
inline constexpr int kMoneyFlowRecordSize = 120;
inline constexpr int kMoneyFlowKeySize = 40;
inline constexpr int kMoneyFlowClasses = 4;

using MoneyFlowValues = std::array<float, kMoneyFlowClasses>;

// The fields of a 120-byte flow record that the page reads.
struct MoneyFlowRecord {
    std::int32_t stamp = 0;
    MoneyFlowValues first{};  // per class: 散户, 中户, 大户, 超大
    MoneyFlowValues second{};
    static MoneyFlowRecord Read(const std::uint8_t* bytes);
};
// The fields of the 40-byte key record that the page reads.
struct MoneyFlowKey {
    std::int32_t key = 0;
    std::int32_t amountScale = 0;
    std::uint32_t volumeScale = 0;
    static MoneyFlowKey Read(const std::uint8_t* bytes);
};

// The four chart values of a 120-byte flow record for the kind (118 amounts with the signed
// scale at 20 of the 40-byte key, 119 volumes with the unsigned scale at 24); zeros for
// another kind.
MoneyFlowValues ComputeMoneyFlowValues(int kind, const std::uint8_t* record, const std::uint8_t* key);
// "时间: " and the time stamp modulo 100000000.
std::string MoneyFlowTimeText(std::int32_t stamp);

// Where the chart's parts go in the chart area (h: the text height).
struct MoneyFlowChartLayout {
    float max = 0, min = 0;
    int axisX = 0;
    int plotTop = 0, plotH = 0, gridStep = 0, valueStep = 0;
    int zeroY = 0;     // the zero line
    int baseY = 0;     // the yellow baseline
    int slot = 0;      // width of one class's slot
    bool flat = false; // max equals min: no bars
    std::array<std::string, 4> gridLabels;
    struct Bar {
        bool negative = false;
        plat::Rect image;  // the stretched bar image (empty when flat)
        plat::Rect label;  // the value label
        plat::Rect name;   // the class name
        std::string text;  // the value label text
    };
    std::array<Bar, kMoneyFlowClasses> bars;
};
MoneyFlowChartLayout LayoutMoneyFlowChart(const plat::Rect& area, int h, const MoneyFlowValues& values);

class CViewTopPage : public CViewCutPage {
public:
    CViewTopPage();
    ~CViewTopPage() override;

    void onDraw(plat::Dc& dc) override;
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    int OnNotifyData(int mode, const PageNotification* notification) override;
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
        std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
        int forceIntraday) override;
    void SerializeSubView(plat::Archive& ar) override;
    int onCreate() override;

    // Draws the class chart of the four values into the chart area.
    void DrawClassChart(plat::Dc* dc, const plat::Rect& area, const MoneyFlowValues& values,
        const std::string& timeText, const std::string& unitText);

    const std::string& GetCaption() const { return m_strCaption; }
    const std::array<std::uint8_t, kMoneyFlowRecordSize>& GetFlowRecord() const { return m_flowRecord; }
    const std::array<std::uint8_t, kMoneyFlowKeySize>& GetFlowKey() const { return m_flowKey; }
    const StockUserInfo* GetOwnedStock() const { return m_pStock.get(); }
    plat::Rect GetTitleBand() const { return m_rcTitle; }

private:
    std::int32_t m_nReserved = 0;
    plat::Rect m_rcTitle;
    std::unique_ptr<StockUserInfo> m_pStock;
    std::string m_strCaption;
    std::array<std::uint8_t, kMoneyFlowRecordSize> m_flowRecord{};
    std::array<std::uint8_t, kMoneyFlowKeySize> m_flowKey{};
};

// The bar images of the page ("negative.bmp", "positive.bmp" of skin 10), drawn when missing.
int EnsureMoneyFlowImages();
