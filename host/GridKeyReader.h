// The grid controls read their keys from the table context of the key table.
#pragma once

#include "controls/grid/GridKeyMeaning.h"

GridKeyMeaning GridKeyMeaningOfTable(std::uint32_t key);
