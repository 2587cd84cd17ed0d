// The entry points a plug-in library exports for a plug-in page; all are called on the UI thread.
#pragma once

#include <cstdint>

class QWidget;

extern "C" {
// Makes the plug-in's view: a widget of the program's Qt that the plug-in owns until
// XKT_Delete. page is the page object, parent always null. Null: no view.
using XktCreateViewFn = QWidget*(void* page, void* parent);
// The page's instrument: its 52-byte record image, the low 16 bits of the change flags and the
// change's value, passed on unchanged.
using XktSetStockInfoFn = void(QWidget* view, const unsigned char* record, int kind, std::intptr_t value);
// Bound but never called.
using XktGetRequestDataFn = void();
using XktOnDrawFn = void();
// Destroys the view.
using XktDeleteFn = void(QWidget* view);
// A text for the view (bytes and their count).
using XktSetNewsDataFn = void(QWidget* view, const char* text, int length);
}

inline constexpr const char* kXktCreateView = "XKT_CreateView";
inline constexpr const char* kXktSetStockInfo = "XKT_SetStockInfo";
inline constexpr const char* kXktGetRequestData = "XKT_GetRequestData";
inline constexpr const char* kXktOnDraw = "XKT_OnDraw";
inline constexpr const char* kXktDelete = "XKT_Delete";
inline constexpr const char* kXktSetNewsData = "XKT_SetNewsData";
// The size of the instrument image passed to XKT_SetStockInfo.
inline constexpr int kXktStockRecordSize = 52;
