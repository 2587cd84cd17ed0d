// What the trading window's four tabs show of the information server's replies: the account
// data's eight labelled values, and the rows and columns of positions, pending orders and deals.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct CodeItem;

// Decimals of a price by instrument name (letter case ignored); 0 for names outside the table.
int DecimalsOf(const std::string& name);
// The field in fixed-point form with that many decimals; with 0 the field as received.
std::string FormatPrice(const std::string& field, int decimals);

// The labels and values of an account reply, the first value the display name; empty for a
// reply of fewer than 8 fields or one that begins with "|".
std::vector<std::pair<std::string, std::string>> AccountFields(const std::string& reply, const std::string& displayName);

// Column titles of tab 1 (positions, 13), 2 (pending orders, 11) and 3 (deals, 10).
std::vector<std::string> TabColumns(int tab);
// Column widths for a window of that client width.
std::vector<int> ColumnWidths(int tab, int clientWidth);
// The shown rows of an order-list reply: rows of more than 16 (positions) or 13 fields.
std::vector<std::vector<std::string>> ListRows(int tab, const std::string& reply, const std::vector<CodeItem>& instruments);
