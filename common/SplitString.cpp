#include "common/SplitString.h"

int SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out)
{
    out.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of(delimiters, pos);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > pos) out.push_back(text.substr(pos, stop - pos));
        pos = stop + 1;
    }
    return static_cast<int>(out.size());
}
