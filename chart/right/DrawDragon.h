// The money-flow figure of tab 40035: the buy and sell amounts of one instrument by order size,
// requested here and drawn by the view's pie-chart window lying over the figure.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/objects/KtDrawObj.h"
#include "chart/right/PieChartUpdate.h"
#include "host/CommandIds.h"
#include "platform/paint/Color.h"

class PaneLayout;

class CDrawDragon : public CKtDrawObj {
public:
    static constexpr std::uint16_t kSnapshotType = 0x0B07;
    static constexpr std::uint16_t kPushType = 0x0A0E;
    static constexpr int kRequestSize = 28;
    static constexpr int kPieWindowId = int(kRightTabOrderSize);
    // Answer layouts.
    static constexpr int kSnapshotCodeAt = 20;
    static constexpr int kSnapshotRecordAt = 28;
    static constexpr int kPushCountAt = 20;
    static constexpr int kPushItemsAt = 24;
    static constexpr int kPushItemSize = 128;
    // Offsets of the amounts inside a money-flow record (float32), small to extra-large.
    static constexpr int kSmallBuyAt = 24;
    static constexpr int kSmallSellAt = 80;
    // The last byte a snapshot's record needs (the extra-large sell amount).
    static constexpr int kSnapshotEnd = kSnapshotRecordAt + kSmallSellAt + 4 * 4 - 1;

    // Colour table: buy extra-large .. small, then sell extra-large .. small.
    using ColourTable = std::array<plat::Color, 8>;
    static constexpr const char* kColourSection = "龙虎榜颜色";

    CDrawDragon();
    explicit CDrawDragon(const plat::Rect& rect);
    ~CDrawDragon() override;

    const char* GetRuntimeClass() const override { return "CDrawDragon"; }
    StockUserInfo* GetStock() override { return CKtDrawObj::GetStock(); }
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

    // Extra-large, large, medium, small.
    const std::array<float, 4>& GetBuyAmounts() const { return m_buy; }
    const std::array<float, 4>& GetSellAmounts() const { return m_sell; }
    // The table shared by every money-flow figure, as the last construction read it.
    static const ColourTable& GetColours();
    // Reads the colours from the settings file; a missing or empty key keeps its colour.
    static void LoadColours();

private:
    // Sends the pie-chart window the amounts and colours with the kind as wParam.
    void TellPieChart(std::uintptr_t kind, PaneLayout* view);
    // Takes the amounts of a money-flow record at p (kSmallSellAt + 16 bytes readable).
    void ReadRecord(const std::uint8_t* p);

    std::array<float, 4> m_buy{};
    std::array<float, 4> m_sell{};
    std::vector<std::uint8_t> m_snapshot;
    std::vector<std::uint8_t> m_push;
};
