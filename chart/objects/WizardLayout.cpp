#include "chart/objects/WizardLayout.h"

#include <cstring>

#include "chart/objects/LayoutRecordBytes.h"
#include "platform/base/Text.h"

namespace {

std::string WizardFieldText(const std::uint8_t* p, int size)
{
    return std::string(plat::trimBlanks(LayoutRecordFieldText(p, size)));
}

} // namespace

std::string WizardEntryText(const std::uint8_t* entry)
{
    if (!entry)
        return {};
    return WizardFieldText(entry + WizardLayout::kEntryTextOffset, WizardLayout::kEntryTextSize);
}

std::string WizardLayout::GetName() const
{
    return WizardFieldText(bytes.data() + kNameOffset, kNameSize);
}

void WizardLayout::SetName(const std::string& name)
{
    std::uint8_t* field = bytes.data() + kNameOffset;
    std::memset(field, 0, kNameSize);
    const std::string gbk = plat::toGbk(name);
    // Cut before a double-byte character that would not fit whole.
    std::size_t n = 0;
    while (n < gbk.size()) {
        const std::size_t step = (std::uint8_t(gbk[n]) >= 0x81 && n + 1 < gbk.size()) ? 2 : 1;
        if (n + step > std::size_t(kNameSize))
            break;
        n += step;
    }
    std::memcpy(field, gbk.data(), n);
}

void WizardLayout::ClearGroups()
{
    std::memset(GetGroupArea(), 0, kGroupAreaSize);
}

std::int32_t WizardLayout::GetGroupCount() const
{
    return LayoutRecordGetI32(bytes.data() + kGroupCountOffset);
}

void WizardLayout::SetGroupCount(std::int32_t count)
{
    LayoutRecordPutI32(bytes.data() + kGroupCountOffset, count);
}

int WizardLayout::BuildGroups(std::vector<OstWizardData>& out) const
{
    const std::int32_t count = GetGroupCount();
    if (count <= 0)
        return int(out.size());
    const std::uint8_t* area = GetGroupArea();
    int at = 0;
    for (std::int32_t g = 0; g < count; ++g) {
        if (at + 4 > kGroupAreaSize)
            break;
        const std::int32_t n = LayoutRecordGetI32(area + at);
        // A block reaching past the area would be read beyond the record.
        if (n < 0 || n > (kGroupAreaSize - at - 4) / kEntrySize)
            break;
        OstWizardData group;
        const std::uint8_t* entry = area + at + 4;
        for (std::int32_t e = 0; e < n; ++e, entry += kEntrySize) {
            if (e == 0)
                group.name = WizardEntryText(entry);
            else
                group.indicators.push_back(WizardEntryText(entry));
        }
        out.push_back(std::move(group));
        at += 4 + kEntrySize * n;
    }
    return int(out.size());
}
