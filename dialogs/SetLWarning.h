// The alert-line page: the alert price, a value and a 16-bit flag word of the line.
#pragma once

#include "platform/controls/PropertyPage.h"

#include <cstdint>

class CSetLWarning : public plat::PropertyPage {
public:
    static constexpr std::uint32_t kTemplateId = 10361;
    static constexpr int kPriceEditId = 1001;
    static constexpr int kValueEditId = 1002;

    CSetLWarning();

    double m_dPrice = 0;
    int m_nValue = 0;
    std::uint16_t m_wFlags = 0;

protected:
    void doDataExchange(plat::DataExchange& dx) override;
};
