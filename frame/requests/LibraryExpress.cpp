// The formula library's windows that the program's commands and links open by request kind.
#include "frame/requests/FormulaRequests.h"

#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "host/CommandIds.h"

namespace {

struct CommandKind {
    std::uint32_t command;
    std::int32_t kind;
    const char* prompt;
};
constexpr CommandKind kLibraryCommandKinds[] = {{kCmdSelStockFirst, 0x900, nullptr},
                                               {kCmdCustomScreening, 0x910, nullptr},
                                               {kCmdIndicatorScreening, 0x920, nullptr},
                                               {kCmdSmartScreening, 0x930, nullptr},
                                               {kCmdTechSortReplace, 0x721, "请选择技术指标"},
                                               {kCmdTechSortAdd, 0x731, "请选择添加技术指标"}};

bool IsScreeningKind(std::int32_t kind)
{
    return kind == 0x900 || kind == 0x910 || kind == 0x920 || kind == 0x930 || kind == 0xA00;
}

} // namespace

std::intptr_t OpenLibraryExpress(std::int32_t kind, const char* text)
{
    CApiCompile* api = ApiCompileInstance();
    if (!api) return 0;
    ExpressRequest request;
    request.text = text;
    request.kind = kind;
    // The library keeps the open dialog's id there while it runs; the run's answers go to it.
    if (IsScreeningKind(kind)) request.data = &GetCompileWindows().selDialog;
    return api->OpenExpressIfBound(0, &request);
}

bool OpenLibraryWindowOfCommand(std::uint32_t command)
{
    for (const CommandKind& k : kLibraryCommandKinds)
        if (k.command == command) {
            OpenLibraryExpress(k.kind, k.prompt);
            return true;
        }
    return false;
}
