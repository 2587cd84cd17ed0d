// The statistics page of a drawn line: twelve values the line's statistics use.
#pragma once

#include "platform/controls/PropertyPage.h"

#include <array>
#include <cstdint>

class CLineStatPage : public plat::PropertyPage {
public:
    static constexpr std::uint32_t kTemplateId = 10362;
    static constexpr int kValueCount = 12;
    static constexpr int kFirstValueEditId = 1001;

    CLineStatPage();

    std::array<double, kValueCount> m_values{};

protected:
    void doDataExchange(plat::DataExchange& dx) override;
};
