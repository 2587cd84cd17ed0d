// The layout wizard's record of named indicator groups: name, group count and group blocks.
#pragma once

#include "dialogs/TechUnionItem.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>


// The 32-byte text at bytes 4-35 of a 36-byte group entry, trimmed (GBK in the record).
std::string WizardEntryText(const std::uint8_t* entry);

class WizardLayout {
public:
    static constexpr int kNameOffset = 5;
    static constexpr int kNameSize = 32;
    static constexpr int kGroupCountOffset = 169;
    static constexpr int kGroupAreaOffset = 173;
    static constexpr int kGroupAreaSize = 2048;
    static constexpr int kSize = kGroupAreaOffset + kGroupAreaSize; // the fields these helpers use
    static constexpr int kEntrySize = 36;
    static constexpr int kEntryTextOffset = 4;
    static constexpr int kEntryTextSize = 32;

    std::array<std::uint8_t, kSize> bytes{};

    std::string GetName() const;
    // Clears the name and copies at most 32 bytes of it (whole characters).
    void SetName(const std::string& name);
    void ClearGroups();
    std::uint8_t* GetGroupArea() { return bytes.data() + kGroupAreaOffset; }
    const std::uint8_t* GetGroupArea() const { return bytes.data() + kGroupAreaOffset; }
    std::int32_t GetGroupCount() const;
    void SetGroupCount(std::int32_t count);
    // Appends one group per block (its first entry the name, the others its members), as many
    // as the group count, to out; stops at the first block that does not lie whole inside the
    // group area. Answers out's size.
    int BuildGroups(std::vector<OstWizardData>& out) const;
};
