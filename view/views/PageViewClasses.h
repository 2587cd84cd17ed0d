// Registers the money-flow, text-menu, finance-chart, bar-saving, small-quote and chart-variant
// page classes by name.
#pragma once

// Once per process; later calls do nothing.
void RegisterMenuPageViewClasses();
