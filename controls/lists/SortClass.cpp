#include "controls/lists/SortClass.h"

#include "platform/base/Text.h"
#include "platform/controls/ListView.h"

#include <cctype>
#include <climits>
#include <cstdlib>

CSortClass::CSortClass(plat::ListView& list, int column, bool numeric, bool currency)
    : m_list(list), m_nColumn(column), m_bNumeric(numeric && !currency), m_bCurrency(currency)
{
    for (int row = 0; row < m_list.getItemCount(); ++row) {
        const std::string text = m_list.getItemText(row, m_nColumn);
        if (m_bCurrency)
            m_numbers.push_back(CurrencyKey(text));
        else if (m_bNumeric)
            m_numbers.push_back(NumberKey(text));
        else
            m_texts.push_back(TextKey(text));
    }
}

int CSortClass::NumberKey(const std::string& text)
{
    // As atoi: blanks, a sign, the leading digits; held within 32 bits.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : int(v));
}

int CSortClass::CurrencyKey(const std::string& text)
{
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != '.')
            digits.push_back(c);
    return NumberKey(digits);
}

std::string CSortClass::TextKey(const std::string& text)
{
    // The original code page's order: GBK bytes, ASCII letters without case.
    // Only single-byte letters fold: a double-byte character's second byte may look like one.
    std::string key = plat::toGbk(text);
    for (std::size_t i = 0; i < key.size();) {
        const std::size_t n = plat::gbkCharLength(key, i);
        if (n == 1)
            key[i] = char(std::tolower(static_cast<unsigned char>(key[i])));
        i += n;
    }
    return key;
}

void CSortClass::Sort(bool ascending)
{
    if (m_bNumeric || m_bCurrency) {
        m_list.sortRows([this, ascending](int a, int b) {
            const int x = m_numbers[a], y = m_numbers[b];
            if (x == y)
                return 0;
            return (ascending ? x > y : x < y) ? 1 : -1;
        });
        return;
    }
    m_list.sortRows([this, ascending](int a, int b) {
        return ascending ? m_texts[a].compare(m_texts[b]) : m_texts[b].compare(m_texts[a]);
    });
}
