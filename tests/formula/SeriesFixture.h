// A data source of chosen closes, opens and volumes, and formulas evaluated over it.
#pragma once

#include "FormulaFixture.h"

#include <limits>

namespace formula::test {

inline const double kGap = std::numeric_limits<double>::quiet_NaN(); // a bar without the value
inline constexpr double NV = kNoValue;

class SeriesTest : public FormulaTest {
protected:
    // Prices in whole hundredths (price unit 100); a NaN leaves the bar without that value.
    void Load(const std::vector<double>& closes, const std::vector<double>& opens = {},
              const std::vector<double>& volumes = {})
    {
        std::vector<Bar> bars(closes.size());
        auto stored = [](const std::vector<double>& v, size_t i, double scale, int32_t otherwise) {
            if (i >= v.size())
                return otherwise;
            return std::isnan(v[i]) ? kStoredNone : int32_t(std::llround(v[i] * scale));
        };
        for (size_t i = 0; i < closes.size(); ++i) {
            bars[i].date = uint32_t(plat::addDays(20100101, int(i)));
            bars[i].close = stored(closes, i, 100, 0);
            bars[i].open = stored(opens, i, 100, 0);
            bars[i].high = bars[i].low = bars[i].close;
            bars[i].volume = uint32_t(stored(volumes, i, 1, 0));
        }
        images = BarImages(bars);
        source.LoadBars(images.data(), int(bars.size()), 1, 1, 0, 100, 2, kFieldAll, 0);
    }

    // The formula's value over the source: its series, or its single value as a series of one.
    std::vector<double> Eval(const std::string& text, ExpCalcContext* given = nullptr)
    {
        CExpression e;
        EXPECT_EQ(e.Compile(text), 0) << text;
        ExpCalcContext own(0u);
        ExpCalcContext& frame = given ? *given : own;
        frame.dataSource = &source;
        const double v = e.Evaluate(e.GetTree(), &frame);
        if (v != kSeriesMarker)
            return {v};
        std::vector<double> out;
        for (int i = 0; i < frame.count; ++i)
            out.push_back(double(frame.series[i].value)); // by value: the records are packed
        return out;
    }
    double Single(const std::string& text)
    {
        const std::vector<double> v = Eval(text);
        EXPECT_EQ(v.size(), 1u) << text;
        return v.empty() ? -1 : v[0];
    }

    std::vector<uint8_t> images;
    CKtDataSource source;
};

// Series compared element by element, no value exactly, numbers within 1e-9.
inline ::testing::AssertionResult SameSeries(const std::vector<double>& got, const std::vector<double>& want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.size() << " instead of " << want.size();
    for (size_t i = 0; i < got.size(); ++i) {
        const bool same = (got[i] == kNoValue || want[i] == kNoValue) ? got[i] == want[i]
                                                                       : std::fabs(got[i] - want[i]) <= 1e-9;
        if (!same)
            return ::testing::AssertionFailure() << "bar " << i << ": " << got[i] << " instead of " << want[i];
    }
    return ::testing::AssertionSuccess();
}

} // namespace formula::test
