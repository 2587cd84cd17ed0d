// The control colour table: eight pairs from the settings object's dialog and control colours,
// each with a brush of its first colour, and the record the formula library takes.
#include "controls/ControlColorRefresh.h"

#include "common/settings/PublicData.h"
#include "tests/common/TestApp.h"
#include "tests/controls/grid/PaintTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

TEST(ControlColorTableTest, EightPairsComeFromTheSettingsWithABrushOfTheFirstColour)
{
    commontest::ScopedApp app;
    CPublicData* pd = &gridtest::Settings();
    std::vector<std::pair<ColorProperty*, plat::Color>> saved;
    for (std::size_t i = 0; i < kControlColorNames.size(); ++i)
        for (int k = 0; k < 2; ++k) {
            ColorProperty* entry = pd->FindColorEntry(kControlColorNames[i][std::size_t(k)]);
            ASSERT_NE(entry, nullptr) << kControlColorNames[i][std::size_t(k)];
            saved.emplace_back(entry, entry->crColor);
            entry->crColor = plat::rgb(int(i) * 10, k, 200);
        }
    PushControlColors(0);
    const auto& pairs = GetControlColorPairs();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].first, plat::rgb(int(i) * 10, 0, 200)) << i;
        EXPECT_EQ(pairs[i].second, plat::rgb(int(i) * 10, 1, 200)) << i;
        EXPECT_EQ(pairs[i].brush.color(), pairs[i].first) << i;
    }
    EXPECT_EQ(GetListControlBackground(), plat::rgb(70, 0, 200));
    const std::vector<std::uint8_t> record = ControlColorRecord();
    ASSERT_EQ(record.size(), 8u + kControlColorEntries * kControlColorEntrySize);
    EXPECT_EQ(Le32(record, 8 + 3 * kControlColorEntrySize), plat::rgb(30, 0, 200));
    EXPECT_EQ(Le32(record, 8 + 3 * kControlColorEntrySize + 4), plat::rgb(30, 1, 200));
    // The formula library's side reads the same record into its table.
    SetControlColor(0, record.data());
    EXPECT_EQ(ControlColors().entries[5][0], std::uint8_t(50));
    for (auto& [entry, colour] : saved) entry->crColor = colour;
    PushControlColors(0);
}

} // namespace
