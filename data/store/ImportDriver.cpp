#include "data/store/KtDisk.h"

#include <cstdio>
#include <exception>

#include "common/comm/RequestHeader.h"
#include "data/files/DataMerger.h"
#include "data/files/DownloadProgress.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/HisFinanceInstaller.h"
#include "data/store/ImportSources.h"
#include "platform/ui/Messages.h"

namespace {

constexpr double kDornAmountDivisor = 1000.0;
constexpr const char* kCompileDragData = "Compile Drag Data";
constexpr std::uintptr_t kFinanceInstalledParam = 0x1002;
// The period body SaveAfterCloseData reads: period at 0, type at 10, code at 12.
constexpr int kBodySize = 20;
constexpr int kBodyTypeAt = 10;
constexpr int kBodyCodeAt = 12;

struct Progress {
    uint32_t window;

    void send(int32_t kind, int32_t total, int32_t done, const std::string& text) const
    {
        DownloadProgress p;
        p.kind = kind;
        p.total = total;
        p.position = done;
        p.text = text;
        SendDownloadProgress(window, p);
    }
};

static_assert(kInstallReportParam == kDownloadNoticeParam);

bool running(const std::atomic<int32_t>* flag)
{
    return flag == nullptr || flag->load() == 1;
}

}  // namespace

void CKtDisk::ImportDataFiles(const InstallRequest& request)
{
    if (request.flags & kInstallNothing)
        return;
    if (GetInstallWindow() == 0)
        SetInstallWindow(request.window);
    const Progress progress{GetInstallWindow()};
    std::vector<StockUserInfo*> stocks;
    CollectAllStocks(&stocks, 0);
    std::string report = "提示信息开始\r\n\r\n";
    std::atomic<int32_t>* runFlag = nullptr;
    bool success = true;
    std::unique_ptr<CDataManagerBase> source;

    try {
        if (request.flags & kInstallFromPath) {
            DownloadProgress start;
            start.kind = kProgressStart;
            start.total = -1;
            runFlag = reinterpret_cast<std::atomic<int32_t>*>(SendDownloadProgress(progress.window, start));
            if (runFlag)
                runFlag->store(1);
            if (request.flags & kInstallFinance) {
                const uint32_t asker = request.window ? request.window : progress.window;
                report += "操作:\r\n安装财务报表分析数据文件\r\n\r\n路径:\r\n" + request.path +
                          "\r\n\r\n信息:\r\n" + InstallHistoryFinance(request.path, asker, runFlag) +
                          "\r\n\r\n";
                if (progress.window)
                    plat::postMessage(progress.window, plat::registerMessage(kCompileDragData),
                                      kFinanceInstalledParam, 0);
            }
            uint16_t flags = 0;
            std::vector<std::string> files;
            if (!(request.flags & kInstallFinance))
                OpenImportSource(request.path, flags, &files);
            if (files.empty() && !(request.flags & kInstallFinance))
                report += "无法识别的数据格式!!!\r\n\r\n";
            for (const std::string& file : files) {
                try {
                    progress.send(kProgressWorking, 0, 0, file);
                    source = OpenImportSource(file, flags, nullptr);
                    const bool folderSource = (flags & kImportFolderSource) != 0;
                    CDataManagerBase* from = folderSource ? this : source.get();
                    if (folderSource)
                        SetImportFolder(file);
                    if (!from) {
                        report += "打开文件 " + file + " 错误!!!\r\n\r\n";
                        continue;
                    }
                    if (!from->OpenSource(file, runFlag)) {
                        report += "初始化文件 " + file + " 失败，请您确认磁盘空间是否够用!!!\r\n\r\n";
                        source.reset();
                        progress.send(kProgressFileFailed, 0, 0, file);
                        continue;
                    }
                    report += "):安装文件 " + file + " 数据开始!!!\r\n\r\n";
                    if (!running(runFlag)) {
                        report += "被用户强制终止!!!\r\n\r\n";
                        break;
                    }
                    std::vector<uint8_t> dayRequest(kRequestWithCodeSize, 0);
                    dayRequest[kReqType] = static_cast<uint8_t>(flags & 0xF0);
                    uint8_t body[kBodySize] = {};
                    body[kBodyTypeAt] = static_cast<uint8_t>(flags & 0xF0);
                    const bool dorn = HasExtension(file, "dad");
                    const auto total = static_cast<int32_t>(stocks.size());
                    int32_t done = 0;
                    int counter = 0;
                    progress.send(kProgressWorking, total, done, file);
                    for (const StockUserInfo* stock : stocks) {
                        if (!running(runFlag))
                            break;
                        stock->key.toBytes(dayRequest.data() + kReqCodes);
                        stock->key.toBytes(body + kBodyCodeAt);
                        int unit = GetBourseUnitOfCode(&stock->key);
                        if (unit <= 0)
                            unit = 1;
                        const std::vector<StockDay>* found =
                            from->GetDayBars(dayRequest.data(), static_cast<int>(dayRequest.size()), unit);
                        if (found && !found->empty()) {
                            std::vector<StockDay> bars = *found;
                            if (dorn)
                                ScaleBarAmounts(bars.data(), static_cast<int>(bars.size()), kDornAmountDivisor);
                            if (CDataManagerBase::SaveAfterCloseData(body, bars.data(), static_cast<int>(bars.size()))) {
                                char number[32];
                                std::snprintf(number, sizeof number, " %04i.股票 ", ++counter);
                                report += number + stock->GetName() + "-" + stock->key.codeText() + " 数据成功安装!\r\n";
                            }
                        }
                        progress.send(kProgressWorking, total, ++done, file);
                    }
                    if (!running(runFlag)) {
                        report += "\r\n被用户强制终止!!!\r\n\r\n";
                        SetImportFolder("");
                        source.reset();
                        break;
                    }
                    SetImportFolder("");
                    source.reset();
                    report += "\r\n):安装文件 " + file + " 数据结束!!!\r\n\r\n";
                } catch (const std::exception&) {
                    SetImportFolder("");
                    source.reset();
                    progress.send(kProgressFileFailed, 0, 0, file);
                }
            }
        } else if (request.flags & kInstallMerge) {
            CDataMerger merger;
            merger.SetProgressWindow(progress.window, plat::registerMessage(kDownloadDataMessage));
            DataGenerateRequest generate;
            generate.firstDate = request.words[0];
            generate.end = request.words[1];
            generate.outputPath = request.path;
            generate.minuteFlag = request.options[0];
            report += merger.Generate(generate);
        }
    } catch (const std::exception&) {
        report += "处理过程中出现异常错误,不能完整进行!!!\r\n\r\n";
        progress.send(kProgressException, 0, 0, std::string());
        SetInstallWindow(0);
    }
    source.reset();
    SetImportFolder("");
    const uint32_t window = GetInstallWindow() ? GetInstallWindow() : progress.window;
    if (window) {
        Progress{window}.send(kProgressFinished, success ? 1 : -1, 0, std::string());
        report += "提示信息终止\r\n\r\n";
        DataTaskNotice notice;
        notice.strText = report;
        plat::sendMessage(window, plat::registerMessage(kDownloadDataMessage), kInstallReportParam,
                          reinterpret_cast<plat::LParam>(&notice));
    }
    if (runFlag)
        runFlag->store(0);
}
