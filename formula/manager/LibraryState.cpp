#include "formula/manager/LibraryState.h"

#include "common/FolderBuilder.h"

#include "formula/data/ExchangeRecords.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "platform/ui/Window.h"

namespace formula {

namespace {

// "Compile Data": a key for the keyboard lookup.
constexpr plat::WParam kKeyboardLookupCode = 0x17;

} // namespace

LibraryState& Library()
{
    static LibraryState state;
    return state;
}

std::string LibraryProfilePath() { return GetUserDataPath(kFolderSetting) + kLibraryProfileFile; }

plat::LParam SendCompileDataToMain(plat::WParam code, plat::LParam argument)
{
    if (!Library().mainWindow)
        return 0;
    return plat::sendMessage(Library().mainWindow, plat::registerMessage(kMsgCompileData), code, argument);
}

plat::LParam SendKeyToKeyboardLookup(plat::Window* asker, plat::Msg& msg)
{
    KeyForwardRecord record;
    record.msg = &msg;
    record.dialog = asker;
    return SendCompileDataToMain(kKeyboardLookupCode, reinterpret_cast<plat::LParam>(&record));
}

void NotifyHost(void* object, int flag, char code)
{
    if (Library().notify)
        Library().notify(object, flag, 0, code);
}

void NotifyHostOfFormula(const CExpression* formula, int flag, char code)
{
    CMapVariabile* map = SharedFormulaMap();
    CValue* entry = nullptr;
    if (!formula || !map || !map->LookupTyped(formula->GetName(), formula->GetKind(), entry))
        return;
    NotifyHost(entry, flag, code);
}

} // namespace formula
