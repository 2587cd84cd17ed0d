// One function button of a chart page's top label strip, as a row of "分时-顶部标签按钮" or
// "技术-顶部标签按钮" in AdvanceFile.cfg keeps it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct LabelObject {
    std::int32_t functionId = 0;
    std::int32_t functionKind = 0;
    std::string picture;
    std::string param1;
    std::string param2;
    std::string tip;
    std::string functionName;

    // "picture,id,kind,param1,param2,tip,name"; fewer than three parts is no button (false).
    static bool Parse(const std::string& value, LabelObject* out);
    std::string Format() const;
    // The function's name, or the picture's when it has none.
    const std::string& ShownName() const { return functionName.empty() ? picture : functionName; }
};

inline constexpr const char* kIntradayLabelSection = "分时-顶部标签按钮";
inline constexpr const char* kTechLabelSection = "技术-顶部标签按钮";

// The buttons of a section in file order.
std::vector<std::unique_ptr<LabelObject>> LoadLabelButtons(const std::string& section, const std::string& file);
// The section rewritten at once with the buttons as rows 1, 2, ...; false when it failed.
bool SaveLabelButtons(const std::string& section, const std::vector<std::unique_ptr<LabelObject>>& buttons,
                      const std::string& file);
