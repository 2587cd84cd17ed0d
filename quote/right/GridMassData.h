// The big-order grid: the large trades of the current stock whose size lies within a level
// range in hundreds of lots (lower inclusive, upper exclusive).
#pragma once

#include "quote/KtGridTable.h"

#include <cstdint>

inline constexpr const char* kMassLevelSection = "UserData";
inline constexpr const char* kMassLevelBeginKey = "MassClassBegin";
inline constexpr const char* kMassLevelEndKey = "MassClassEnd";
inline constexpr std::int16_t kMassLevelBeginDefault = 4;
inline constexpr std::int16_t kMassLevelEndDefault = 8;

class CGridMassData : public CKtGridTable {
public:
    CGridMassData();

    std::int16_t GetLowerLevel() const { return m_levels[0]; }
    std::int16_t GetUpperLevel() const { return m_levels[1]; }
    void SetLevels(std::int16_t lower, std::int16_t upper)
    {
        m_levels[0] = lower;
        m_levels[1] = upper;
    }
    // The pair from the application profile (defaults 4 and 8).
    void LoadLevels();
    // Writes both keys to the application profile.
    bool SaveLevels() const;

private:
    std::int16_t m_levels[2] = {kMassLevelBeginDefault, kMassLevelEndDefault};
};
