#include "chart/figures/SerializeFile.h"

#include "chart/objects/KtBase.h"
#include "common/ArchiveFileHeader.h"
#include "platform/base/Archive.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"

// A damaged file is kept aside (plat::setAsideDamagedFile), not removed, so it can still be
// looked at or mended.

bool SerializeFile(CKtBase& object, const std::string& path, bool load)
{
    if (path.empty())
        return false;
    if (!load) {
        plat::Archive ar;
        ArchiveFileHeader header;
        header.Serialize(ar);
        object.Serialize(ar);
        return ar.ok() && ar.saveToFile(path);
    }
    plat::Archive ar;
    if (!ar.loadFile(path, kSerializeFileMaxBytes))
        return false;
    ArchiveFileHeader header;
    if (header.Serialize(ar))
        object.Serialize(ar);
    if (ar.ok())
        return true;
    plat::setAsideDamagedFile(path);
    return false;
}
