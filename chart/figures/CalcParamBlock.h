// A figure's technique (formula) description: its first string is the technique name.
#pragma once

#include <string>
#include <vector>

struct CalcParamBlock {
    std::vector<std::string> strings;

    const std::string& Name() const
    {
        static const std::string empty;
        return strings.empty() ? empty : strings.front();
    }
    void SetName(const std::string& name)
    {
        if (strings.empty())
            strings.emplace_back();
        strings.front() = name;
    }
};
