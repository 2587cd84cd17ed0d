// The K-line page's time and value texts: the labels under the time axis, the bars that open a
// new day, month or year, the data window's texts and the tip's time text of a bar. It reads
// the page's period, bars and instrument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/kline/DataWindowBar.h"

class CCutTechAnalysis;

class TechPageTexts {
public:
    explicit TechPageTexts(CCutTechAnalysis& page) : page_(page) {}

    // The next labelled bar from the index with its label; -1 when none.
    int FindTimeAxisLabel(int index, std::string* text) const;
    // The next bar that opens a new day, month or year; -1 when none.
    int FindTimeLineBar(int index) const;
    // The texts of the data window for the bar record and its layout word, handed to the window.
    void FillDataWindowTexts(const DataWindowBar& bar);
    const std::vector<std::string>& GetDataWindowTexts() const { return dataWindowTexts_; }
    std::uint32_t GetDataWindowLayout() const { return dataWindowLayout_; }
    // The tip time text of a packed date in the period (minute periods give the bar's span).
    std::string& FormatBarTimeText(std::string& out, std::uint32_t date, int code, int multiType);
    std::string& FormatBarTimeTextOf(std::string& out, const std::string& date);

private:
    CCutTechAnalysis& page_;
    std::vector<std::string> dataWindowTexts_;
    std::uint32_t dataWindowLayout_ = 0;
};
