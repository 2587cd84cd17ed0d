// The openers of the calculators the menu commands ask for by name.
#pragma once

// "CTorYKCalcDlg" (the profit/loss calculator) and "CDlgFuturesCalc", both modal and without a
// parent.
void RegisterCalculatorOpeners();
