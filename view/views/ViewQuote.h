// The chart page of one instrument (K-line or intraday), the centre of a composite stock page.
#pragma once

#include "view/ViewCutPage.h"

class CViewQuote : public CViewCutPage {
public:
    CViewQuote() = default;
    ~CViewQuote() override { destroy(); }
};
