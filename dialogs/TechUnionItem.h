// One indicator-group item of a formula template: its name and the indicators it shows.
#pragma once

#include <string>
#include <vector>

struct TechUnionItem {
    std::string name;
    std::vector<std::string> indicators;
};
