// Reading the holder records a formula's result series carries: kind, bytes, number and text.
#pragma once

#include "SeriesFixture.h"
#include "formula/functions/HolderRecord.h"
#include "formula/functions/SystemFun.h"

#include <optional>
#include <string>

namespace formula::test {

// An evaluation that keeps its frame, so the records of the result can be read.
class HolderTest : public SeriesTest {
protected:
    std::vector<double> Run(const std::string& text)
    {
        frame_ = std::make_unique<ExpCalcContext>(0u);
        return Eval(text, frame_.get());
    }
    const HolderRecord* At(int i) const
    {
        if (!frame_ || !frame_->series || i < 0 || i >= frame_->count)
            return nullptr;
        return CSystemFun::HostData(frame_->series[i].handle);
    }
    std::optional<std::string> TextAt(int i) const
    {
        const HolderRecord* h = At(i);
        if (!h || !h->text)
            return std::nullopt;
        return *h->text;
    }
    uint32_t Flags() const { return frame_ ? frame_->flags : 0; }

    std::unique_ptr<ExpCalcContext> frame_;
};

inline std::vector<double> Iota(int n)
{
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = i;
    return v;
}

} // namespace formula::test
