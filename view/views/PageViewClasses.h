// Registers the money-flow, text-menu, finance-chart, bar-saving, small-quote and chart-variant
// page classes by name, and the split analysis unit, the flash-news page and the external-program
// page.
#pragma once

// Once per process; later calls do nothing.
void RegisterMenuPageViewClasses();
