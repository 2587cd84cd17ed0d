#include "chart/drawing/LabelObject.h"

#include "platform/base/Profile.h"

#include <charconv>

namespace {

std::vector<std::string> SplitLabelValue(const std::string& value)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        parts.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

std::int32_t LabelNumber(const std::string& text)
{
    std::int32_t n = 0;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && *begin == ' ')
        ++begin;
    std::from_chars(begin, text.data() + text.size(), n);
    return n;
}

} // namespace

bool LabelObject::Parse(const std::string& value, LabelObject* out)
{
    const std::vector<std::string> parts = SplitLabelValue(value);
    if (parts.size() < 3 || !out)
        return false;
    *out = LabelObject{};
    out->picture = parts[0];
    out->functionId = LabelNumber(parts[1]);
    out->functionKind = LabelNumber(parts[2]);
    std::string* later[] = {&out->param1, &out->param2, &out->tip, &out->functionName};
    for (std::size_t i = 3; i < parts.size() && i < 7; ++i)
        *later[i - 3] = parts[i];
    return true;
}

std::string LabelObject::Format() const
{
    return picture + "," + std::to_string(functionId) + "," + std::to_string(functionKind) + "," + param1 + "," +
           param2 + "," + tip + "," + functionName;
}

std::vector<std::unique_ptr<LabelObject>> LoadLabelButtons(const std::string& section, const std::string& file)
{
    std::vector<std::unique_ptr<LabelObject>> buttons;
    for (const auto& [key, value] : plat::profile::sectionEntries(section, file)) {
        auto button = std::make_unique<LabelObject>();
        if (LabelObject::Parse(value, button.get()))
            buttons.push_back(std::move(button));
    }
    return buttons;
}

bool SaveLabelButtons(const std::string& section, const std::vector<std::unique_ptr<LabelObject>>& buttons,
                      const std::string& file)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& button : buttons)
        if (button)
            rows.emplace_back(std::to_string(rows.size() + 1), button->Format());
    return plat::profile::replaceSection(section, rows, file);
}
