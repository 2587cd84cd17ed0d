// The favourites bar's resources: the function menu and the close button, registered on first use.
#pragma once

#include <cstdint>

#include "platform/paint/Color.h"

inline constexpr std::uint32_t IDR_FAVORITE_FUNCTIONS = 26026;
inline constexpr std::uint32_t IDB_FAVORITE_CLOSE = 30999;
// The close button's transparent colour.
inline constexpr plat::Color kFavoriteCloseMask = plat::rgb(214, 211, 206);

void RegisterFavoriteResources();
