// The placing panel (40032): a host without a grid of its own yet.
#pragma once

#include "quote/right/DefRightBase.h"

inline constexpr std::uint32_t kPlacingPanelId = 40032;

class CDefRightPlacing : public CDefRightBase {};
