// TopTitleButton.cfg: the file of the self-drawn strips' buttons, one section a strip and one
// comma-separated line a button.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kTitleButtonFileName = "TopTitleButton.cfg";
inline constexpr const char* kTitleButtonSeparator = ",";
// Sections the program itself reads or writes.
inline constexpr const char* kTopStripSection = "Top";
inline constexpr const char* kRightStripSection = "Right";
inline constexpr const char* kMoreQuotesSection = "更多行情";
inline constexpr const char* kLeftMenuSection = "左侧菜单";
inline constexpr const char* kWebButtonSection = "WebButton";

// The settings folder + TopTitleButton.cfg.
std::string GetTitleButtonFilePath();
// The settings folder + file (the strips name the file they read).
std::string GetTitleButtonFilePath(const std::string& file);
// A caption longer than 10 GBK bytes is cut to its first 8 (at a character boundary) + "..",
// as the strips and the more menu show it.
std::string CutTitleCaption(const std::string& caption);
// The lines of a section, each split at ",", in key order; empty for a missing file or section.
std::vector<std::vector<std::string>> ReadTitleButtonLines(const std::string& section,
                                                           const std::string& path);
