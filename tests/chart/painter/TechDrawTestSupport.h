// What the formula-line drawing tests share: a K-line figure with own line colours, value series
// of formula elements and draw records hung on them.
#pragma once

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "chart/painter/KLinePainterTestSupport.h"
#include "chart/painter/TechDrawRequest.h"
#include "formula/engine/DoubleValue.h"
#include "formula/functions/HolderRecord.h"
#include "formula/functions/SystemFun.h"

namespace techtest {

using namespace klinetest;

constexpr plat::Color kLine = plat::rgb(10, 200, 250);
constexpr plat::Color kRiseLine = plat::rgb(250, 20, 20);
constexpr plat::Color kFallLine = plat::rgb(20, 250, 20);
constexpr plat::Color kRiseFill = plat::rgb(200, 10, 10);
constexpr plat::Color kFallFill = plat::rgb(10, 200, 10);

inline ColorProperty Entry(plat::Color c, int style = 0, int width = 1)
{
    ColorProperty e;
    e.crColor = c;
    e.nPenStyle = style;
    e.nPenWidth = width;
    return e;
}

// A draw record's fields as the formula library fills them.
struct Rec {
    std::uint8_t kind = 0, p1 = 0, p2 = 0, p3 = 0;
    double value = 0.0;
    std::string text{};
    bool hasText = false;
    std::vector<double> elements{};
    std::vector<std::uint32_t> colours{}; // element colour records (kind 19), parallel to elements
};

class TechFixture : public KLineFixture {
protected:
    void SetUp() override
    {
        KLineFixture::SetUp();
        std::vector<StockDay> bars;
        for (int i = 0; i < 9; ++i)
            bars.push_back(Bar(10, 20, 5, 15));
        SetBars(bars);
    }
    // Elements of the values; a record on element i when recs has one there.
    void SetValues(const std::vector<double>& v)
    {
        for (formula::DoubleValue& value : values) value.ReleaseData();
        values.assign(v.begin(), v.end());
    }
    // The host copies hung on elements go with the test.
    void TearDown() override
    {
        for (std::vector<formula::DoubleValue>* series : hungSeries)
            for (formula::DoubleValue& value : *series) value.ReleaseData();
        for (formula::DoubleValue& value : values) value.ReleaseData();
        KLineFixture::TearDown();
    }
    // Hangs the record on element i (the text and elements copied in by the engine's holder).
    void Hang(std::vector<formula::DoubleValue>& series, int i, const Rec& r)
    {
        formula::HolderRecord h;
        h.bytes[0] = r.kind;
        h.bytes[1] = r.p1;
        h.bytes[2] = r.p2;
        h.bytes[3] = r.p3;
        h.number = r.value;
        std::string text = r.text;
        h.text = r.hasText ? &text : nullptr;
        std::vector<formula::DoubleValue> elements(r.elements.begin(), r.elements.end());
        for (std::size_t k = 0; k < r.colours.size() && k < elements.size(); ++k) {
            formula::HolderRecord colour;
            colour.number = double(r.colours[k]);
            formula::CSystemFun::AttachHostData(elements[k], &colour, false);
        }
        h.count = std::int32_t(elements.size());
        h.series = elements.empty() ? nullptr : elements.data();
        formula::CSystemFun::AttachHostData(series[i], &h, false);
        // The holder took copies of the elements' own records.
        for (formula::DoubleValue& element : elements) element.ReleaseData();
        if (std::find(hungSeries.begin(), hungSeries.end(), &series) == hungSeries.end()) hungSeries.push_back(&series);
    }
    formula::HolderRecord* RecordAt(int i) { return formula::CSystemFun::HostData(values[i].handle); }
    TechDrawRequest Request(std::uint32_t style, float width = 8.0f)
    {
        TechDrawRequest r;
        r.dwStyle = style;
        r.pX = positions.data();
        r.nXCount = int(positions.size());
        r.pValues = values.data();
        r.nStart = 0;
        r.nCount = int(values.size());
        r.fBarWidth = width;
        r.fBarSpace = 20.0f;
        r.pLine = &line;
        r.pRiseLine = &riseLine;
        r.pFallLine = &fallLine;
        r.pRiseFill = &riseFill;
        r.pFallFill = &fallFill;
        return r;
    }
    bool AllBlack() const
    {
        return !AnyLit({0, 0, kW, kH});
    }

    ColorProperty line = Entry(kLine);
    ColorProperty riseLine = Entry(kRiseLine);
    ColorProperty fallLine = Entry(kFallLine);
    ColorProperty riseFill = Entry(kRiseFill);
    ColorProperty fallFill = Entry(kFallFill);
    std::vector<formula::DoubleValue> values;
    std::vector<std::vector<formula::DoubleValue>*> hungSeries;
};

} // namespace techtest
