// What the painter and figure tests share: the settings object with its entries, a page whose
// time texts come from a loaded market's trading minutes, a figure of either kind, and an
// image to paint into.
#pragma once

#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/common/instruments/InstrumentTestSupport.h"
#include "chart/figures/KtMinuteFigure.h"
#include "chart/objects/KtBase.h"
#include "chart/painter/KtLinear.h"
#include "common/DateHelpers.h"
#include "common/resources/CommonResources.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "common/instruments/TradingMinutes.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "platform/paint/Dc.h"

namespace paintertest {

inline CPublicData* Settings()
{
    charttest::EnsureApp();
    CPublicData* pd = GetPublicData();
    if (!pd->FindColorEntry("背景"))
        pd->LoadSettings();
    return pd;
}

// The chart image list of the settings object, cut from the program's image strip.
inline const plat::ImageList* ChartImageList()
{
    CPublicData* pd = Settings();
    RegisterCommonResources();
    BuildSharedObjectTable(pd, {});
    return pd->m_pImageList ? &pd->m_pImageList->images : nullptr;
}

// Whether the image's tile is drawn at (x, y): every opaque pixel of the tile inside the image
// is there.
inline bool TileDrawnAt(const QImage& image, const plat::ImageList& list, int index, int x, int y)
{
    const plat::Image tile = list.image(index);
    int opaque = 0;
    for (int ty = 0; ty < tile.height(); ++ty)
        for (int tx = 0; tx < tile.width(); ++tx) {
            if (tile.alphaAt(tx, ty) < 255 || !image.valid(x + tx, y + ty))
                continue;
            ++opaque;
            if (plat::fromPixel(image.pixel(x + tx, y + ty)) != tile.pixel(tx, ty))
                return false;
        }
    return opaque > 0;
}

// The market of the tests: one type of market word 0x1100, 09:30-11:30 and 13:00-15:00.
constexpr int kTestMarket = 0x1100;

// A program folder with the test market loaded, for one test.
class MarketScope {
public:
    MarketScope()
    {
        instrtest::WireType type{"类型", std::uint16_t(kTestMarket), 1, 0};
        type.periods = {{570, 690}, {780, 900}};
        type.minutes = 240;
        m_loaded = instrtest::Load(instrtest::WireMarket("市场", std::uint16_t(kTestMarket), 20051215, 0, {type},
                                                         {{"甲", std::uint16_t(kTestMarket), "A00001", 1, 0}})) !=
                   nullptr;
    }
    bool loaded() const { return m_loaded; }

private:
    instrtest::Sandbox m_box;
    bool m_loaded = false;
};

// A chart page whose time texts are the market's clock times ("hh:mm") of minute indexes.
class TimePage : public CKtBase {
public:
    std::string FormatTime(std::string* out, int barIndex, const std::string&, int kind) override
    {
        std::int64_t t = 0;
        std::string text;
        if (GetTimeOfMinuteIndex(&t, kTestMarket, barIndex, false)) {
            const MarketDateTime p = MarketTimeToParts(t);
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%02d:%02d", p.hour, p.minute);
            text = buffer;
        }
        kinds.push_back(kind);
        if (out)
            *out = text;
        return text;
    }
    std::vector<int> kinds;
};

// A figure whose kind, value range and bar positions the tests set.
class TestFigure : public CKtMinuteFigure {
public:
    TestFigure(const plat::Rect& rect, bool intraday)
        : CKtMinuteFigure(rect, plat::Rect{}), m_flags(intraday ? kFigureIntraday : 0)
    {
    }
    std::uint32_t GetFigureKindFlags() const override { return m_flags; }
    void SetRange(double max, double min)
    {
        m_valueMax = formula::DoubleValue(max);
        m_valueMin = formula::DoubleValue(min);
    }
    // Paints as a derived figure does: the grid, then frame, axes and scales.
    void Paint(plat::Dc* dc)
    {
        CKtLinear* painter = GetLinear();
        painter->BeginDraw(dc);
        painter->DrawGrid();
        painter->DrawFrame(nullptr);
        painter->EndDraw();
    }
    int recalculations = 0;
    void RecalAxisScalePos(int) override { ++recalculations; }

private:
    std::uint32_t m_flags;
};

// The colours the painting tests give the entries, each apart from the others.
constexpr plat::Color kFrame = plat::rgb(200, 100, 50);
constexpr plat::Color kGridV = plat::rgb(50, 200, 100);
constexpr plat::Color kGridH = plat::rgb(100, 50, 200);
constexpr plat::Color kMiddle = plat::rgb(250, 250, 10);
constexpr plat::Color kTick = plat::rgb(120, 120, 120);
constexpr plat::Color kRise = plat::rgb(255, 0, 0);
constexpr plat::Color kFall = plat::rgb(0, 255, 0);
constexpr plat::Color kEqual = plat::rgb(255, 255, 255);
constexpr plat::Color kScaleText = plat::rgb(0, 0, 255);
constexpr plat::Color kVolumeText = plat::rgb(204, 204, 0);
constexpr plat::Color kHistoryBack = plat::rgb(40, 40, 90);
constexpr plat::Color kHistorySeparator = plat::rgb(90, 30, 30);

// Lays a figure's painter out over (0, 0, w, h): the state word, the margins, a mapping in
// pixel offsets.
inline void LayOut(CKtMinuteFigure& figure, std::uint32_t state, plat::Rect margins, int w, int h)
{
    CKtLinear& p = *figure.GetLinear();
    p.RemoveState(0xFFFFFFFF);
    p.AddState(state);
    p.SetMargins(margins.left, margins.top, margins.right, margins.bottom);
    p.SetMapRange(0, 0, w - margins.left - margins.right, h - margins.top - margins.bottom);
    p.SetDrawRect({0, 0, w, h});
}

// Keeps the entries' colours and the option word as they were before the test.
class SettingsGuard {
public:
    SettingsGuard() : m_pd(Settings()), m_options(m_pd->GetOptionFlags()) {}
    ~SettingsGuard()
    {
        for (auto& [entry, color] : m_colors)
            entry->crColor = color;
        m_pd->AssignOptions(m_options);
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

    void SetColor(const char* name, plat::Color color)
    {
        ColorProperty* entry = m_pd->FindColorEntry(name);
        ASSERT_NE(entry, nullptr) << name;
        m_colors.emplace(entry, entry->crColor);
        entry->crColor = color;
    }
    CPublicData* pd() const { return m_pd; }
    // The test colours on their entries, a black background and no display options.
    void UseTestColors()
    {
        const std::pair<const char*, plat::Color> colors[] = {
            {"图形边框线", kFrame},           {"分时图，网格竖线", kGridV},   {"分时图，网格横线", kGridH},
            {"分时图, 中间横线", kMiddle},    {"图形坐标刻度线", kTick},      {"上涨", kRise},
            {"下跌", kFall},                  {"平盘", kEqual},               {"日线纵坐标文本", kScaleText},
            {"成交量纵坐标文本", kVolumeText}, {"历史分时背景", kHistoryBack}, {"历史分时分割线", kHistorySeparator},
            {"背景", 0},
        };
        for (const auto& [name, color] : colors)
            SetColor(name, color);
        m_pd->ClearOptions(0xFFFFFFFF, 0);
    }

private:
    CPublicData* m_pd;
    OptionFlagPair m_options;
    std::map<ColorProperty*, plat::Color> m_colors;
};

// A black image to paint into.
inline QImage BlackImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

inline plat::Color PixelAt(const QImage& image, int x, int y) { return plat::fromPixel(image.pixel(x, y)); }

// Whether some pixel of the rectangle passes the test.
inline bool AnyPixel(const QImage& image, plat::Rect rc, const std::function<bool(plat::Color)>& test)
{
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && test(PixelAt(image, x, y)))
                return true;
    return false;
}

// A pixel of mainly the one channel: text pixels blend their colour into the black ground.
inline bool MostlyRed(plat::Color c) { return plat::redOf(c) > 96 && plat::greenOf(c) < 40 && plat::blueOf(c) < 40; }
inline bool MostlyGreen(plat::Color c) { return plat::greenOf(c) > 96 && plat::redOf(c) < 40 && plat::blueOf(c) < 40; }
inline bool MostlyBlue(plat::Color c) { return plat::blueOf(c) > 96 && plat::redOf(c) < 40 && plat::greenOf(c) < 40; }

// A recorded text of the painter.
struct DrawnText {
    int x = 0;
    int y = 0;
    std::string text;
    plat::Color color = 0;
};

inline void RecordTexts(CGraphics& painter, std::vector<DrawnText>& out)
{
    painter.SetTextProbe([&out](int x, int y, const std::string& text, plat::Color color) {
        out.push_back({x, y, text, color});
    });
}

inline std::vector<std::string> TextsOf(const std::vector<DrawnText>& texts)
{
    std::vector<std::string> out;
    for (const DrawnText& t : texts)
        out.push_back(t.text);
    return out;
}

} // namespace paintertest
