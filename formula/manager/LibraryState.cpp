#include "formula/manager/LibraryState.h"

#include "common/FolderBuilder.h"

#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"

namespace formula {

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
