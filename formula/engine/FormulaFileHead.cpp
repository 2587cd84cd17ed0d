#include "formula/engine/FormulaFileHead.h"

#include "platform/base/Archive.h"

namespace formula {

void FormulaFileHead::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeI32(count);
        ar.writeI32(version);
        ar.writeString(signature);
        return;
    }
    ar.readI32(count);
    ar.readI32(version);
    ar.readString(signature);
}

} // namespace formula
