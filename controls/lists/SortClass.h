// One sort of a report list by the texts of a column: as numbers, as currency (every "."
// dropped) or as texts compared without letter case in GBK byte order.
#pragma once

#include <string>
#include <vector>

namespace plat {
class ListView;
}

class CSortClass {
public:
    // Currency clears numeric. The keys are read from the column's texts now.
    CSortClass(plat::ListView& list, int column, bool numeric, bool currency);
    virtual ~CSortClass() = default;
    CSortClass(const CSortClass&) = delete;
    CSortClass& operator=(const CSortClass&) = delete;

    void Sort(bool ascending);

    // The keys, as the sort compares them.
    static int NumberKey(const std::string& text);
    static int CurrencyKey(const std::string& text);
    static std::string TextKey(const std::string& text);

private:
    plat::ListView& m_list;
    int m_nColumn;
    bool m_bNumeric;
    bool m_bCurrency;
    std::vector<int> m_numbers;
    std::vector<std::string> m_texts;
};
