// The base of the detail grids (ticks, daily bars, price-volume): the least the quote grid's cell
// menu tests for; their own behaviour comes with the detail tables.
#pragma once

#include "quote/KtGridTable.h"

class CGridTableDetailBase : public CKtGridTable {
public:
    CGridTableDetailBase() = default;

    void* QueryDrawState(plat::Dc*) override { return this; }
};
