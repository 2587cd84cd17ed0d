// An owned instrument range (StockArea entries) with the pointer list the range chooser's
// "Compile Data" protocol hands around.
#pragma once

#include "formula/data/ExchangeRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Window;
}

class StockRangeList {
public:
    void Clear();
    void Append(const std::string& name, int id);
    // Copies of the entries appended (null entries skipped).
    void AppendCopies(const std::vector<formula::StockArea*>& entries);
    // The entries as the chooser asks for them (wParam 3); valid until the next change.
    std::vector<formula::StockArea*>* View() { return &m_view; }
    const std::vector<formula::StockArea*>& Entries() const { return m_view; }
    bool Empty() const { return m_view.empty(); }
    std::size_t Size() const { return m_view.size(); }
    // The names joined by ",".
    std::string Names() const;
    // Every entry with a market id (not -1) takes its market's name.
    void NameMarketEntries();

private:
    std::vector<std::unique_ptr<formula::StockArea>> m_owned;
    std::vector<formula::StockArea*> m_view;
};

// Asks the current child frame to show the range chooser owned by the dialog ("Compile Data"
// wParam 2); nothing without a child frame.
void ShowStockRangeChooser(plat::Window* dialog);
