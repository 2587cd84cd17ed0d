#include "common/settings/ConnectBlockCopy.h"

int CopySiteToConnectBlock(CommConnectInfo* target, const CommConnectInfo* source, const CommSiteInfo* site)
{
    if (!target || !source)
        return 0;
    using B = CommConnectInfo;
    target->SetRawText(B::kName, B::kNameWidth, source->RawText(B::kName, B::kNameWidth));
    target->SetRawText(B::kAddress, B::kAddressWidth, source->RawText(B::kAddress, B::kAddressWidth));
    target->SetU16(B::kPort, source->Port());
    if (site && site->U8(CommSiteInfo::kUseSiteLogin)) {
        target->SetRawText(B::kUser, B::kUserWidth, site->RawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth));
        target->SetRawText(B::kPassword, B::kPasswordWidth,
                           site->RawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth));
        target->SetU8(B::kLoginFlag, site->U8(CommSiteInfo::kLoginFlag));
    } else {
        target->SetRawText(B::kUser, B::kUserWidth, source->RawText(B::kUser, B::kUserWidth));
        target->SetRawText(B::kPassword, B::kPasswordWidth, source->RawText(B::kPassword, B::kPasswordWidth));
        target->SetU8(B::kLoginFlag, source->U8(B::kLoginFlag));
    }
    return 1;
}
