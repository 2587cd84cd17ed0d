// Option values that the user changed from the views, kept in the user settings across runs.
#pragma once

#include <cstdint>
#include <vector>

struct OstSettingProperty;

// Writes the value text of the option to the user settings; false without such an option or
// when the write failed.
bool SaveOptionValue(std::int32_t key);
// Puts the saved value texts back into the option table (after the defaults were made).
void LoadSavedOptionValues(const std::vector<OstSettingProperty*>& options);
