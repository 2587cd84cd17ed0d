// The page templates of the research-report pages (Setting/Style_HTML.dat) and the text
// helpers that fill them.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kStyleHtmlFile = "Style_HTML.dat";

// The text between the first tag and the next "[END]"; empty when the file can't be read, or
// the tag or its end is missing. An empty file means Setting/Style_HTML.dat.
std::string ReadHtmlTemplate(const std::string& tag, const std::string& file = {});
// Every placeholder replaced by the value; the template as it is for an empty one of either.
std::string ReplaceInTemplate(const std::string& templ, const std::string& placeholder,
                              const std::string& value);
// The pieces before each delimiter (one is added at the end when missing), empty ones kept; 0
// with the array empty when the text is no longer than the delimiter or lacks it.
int SplitKeepEmpty(const std::string& text, const std::string& delimiter,
                   std::vector<std::string>& out);
