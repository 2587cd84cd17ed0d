// Links to the formula library: the shared-object table, the global formula map, the formula
// event callback, formula lookups, and the tip requests shown through the main window.
#pragma once

#include "common/RequestMainWindow.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "common/resources/CommonImages.h"
#include "formula/engine/NodeElement.h"
#include "formula/engine/SharedObjectTable.h"
#include "formula/functions/SystemFun.h"
#include "platform/paint/Color.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class CPublicData;

// The data source and the system-function set are the formula engine's own classes.
using formula::CKtDataSource;
using formula::CSystemFun;

// Makes the data source the engine's default one (replaced by each call) and returns the single
// system-function object.
CSystemFun* RegisterCurrentDataSource(CKtDataSource* source);
CKtDataSource* GetCurrentDataSource();

// The map operations the settings object needs beyond the engine's map: storing moves a taken
// name's old value out of the order and appends the new one; clearing drops every name and the
// order without freeing the values.
void StoreVariable(formula::CMapVariabile* map, const std::string& key, formula::CValue* value);
void ClearVariableMap(formula::CMapVariabile* map);
// The typed name of a formula: its kind's digit, then its name.
std::string FormulaTypedName(const formula::CExpression* formula);

// The image list handed to the formula library (entry 6 of the shared table), cut from the
// program's image strip; it holds no images when the strip cannot be loaded.
struct SharedImageList {
    static constexpr int kBitmapResource = 28601;
    int imageWidth = kSharedStripCellWidth;
    plat::Color maskColour = kSharedStripMask;
    plat::ImageList images;
};

// Fills the table once (a second call changes nothing): the fixed entries laid out as the formula
// engine's SharedObjectTable (formula/engine/SharedObjectTable.h), then the further pointers up
// to the first null, which take the slots from kSharedSupport on. Returns the table's size.
int BuildSharedObjectTable(CPublicData* data, std::initializer_list<void*> further);

formula::CMapVariabile* GetGlobalVariableMap();

// The common-indicator list (the global map): 'd' empties it; '+' adds an indicator formula
// under its name unless the name is there, and marks it common (style bit 0x01); '-' takes one
// out and clears its mark; 'e' does nothing and answers 0, the others answer 1.
// A '+' puts the formula where the user's order (SaveCommonIndicatorOrder) has it; formulas
// it does not name come last, in the order they are added.
int UpdateCommonIndicatorList(formula::CExpValue* entry, char operation);
// Keeps the list's present order in the main profile for the next start, when the formula
// library adds the common formulas in its own order. False when the profile was not written.
bool SaveCommonIndicatorOrder();
// The same once the list is whole, for a list the user never ordered: the formula library
// rewrites its files in its tree's order (a parameter changed is enough), and the next start
// would add them in that order. Nothing for an empty list or an order already kept; false
// when the profile was not written.
bool KeepCommonIndicatorOrder();

// The library reports formula events through this (entry 3 of the table).
using FormulaEventFunction = formula::NotifyFn;
int FormulaEventCallback(void* value, intptr_t unused1, intptr_t unused2, char event);

formula::CExpression* FindFormulaExpression(const std::string& name, uint8_t kind);
formula::CMapVariabile* FindFormulaParams(const std::string& name, uint8_t kind);
void GetGlobalFormulaName(std::string& out, int position);
void GetAdjacentGlobalFormulaName(std::string& out, const std::string& current, bool next);

// The record sent with "OST_GET_OSTMAIN" (wParam = message number + 500) for a rich tip.
struct TipRequestRecord {
    int32_t code = 0;
    std::string title;
    std::string text;
    int32_t rect[4] = {0, 0, 0, 0};  // left, top, right, bottom
    int32_t value = 0;
};
inline constexpr const char* kMainWindowMessage = "OST_GET_OSTMAIN";
inline constexpr int kTipRequestOffset = 500;


// Tests look at what would be sent: the registered message's name, the offset added to its
// number for wParam, and lParam. Null goes back to sending to the main window.
using MainWindowSender = intptr_t (*)(const char* messageName, int wParamOffset, void* lParam);
void SetMainWindowSenderForTests(MainWindowSender sender);

intptr_t SendToMainWindow(intptr_t windowValue, int code, const std::string& title,
                          const std::string& text, const int32_t rect[4]);
