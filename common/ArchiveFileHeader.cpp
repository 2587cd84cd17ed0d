#include "common/ArchiveFileHeader.h"

#include "platform/base/Archive.h"

bool ArchiveFileHeader::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeI32(first);
        ar.writeI32(version);
        ar.writeI32(reserved1);
        ar.writeI32(reserved2);
        return ar.ok();
    }
    ar.readI32(first);
    ar.readI32(version);
    ar.readI32(reserved1);
    ar.readI32(reserved2);
    version = kVersion;
    return ar.ok();
}
