// The main program's formula calculator: a formula's named lines over one instrument's local
// bars, for the trading-system test of the formula library ("Compile Data" 0x42), and the
// quick-alarm and signal entries that answer nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <array>
#include <utility>

#include "common/instruments/CodeInfo.h"
#include "common/instruments/ExRightData.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/engine/LineProperty.h"

struct StockDay;
struct StockUserInfo;
class StoredBarsAhead;
namespace plat {
class Folder;
}
namespace formula {
class CMapVariabile;
class CExpression;
class CValue;
class CKtDataSource;
struct TExchStockRequest;
}

// The instrument's bars of the local store in the period (a multiple of the unit), adjusted as
// asked (0 none); empty when the store has none.
std::vector<StockDay> ReadStoredBars(const CodeInfo& code, std::int16_t multiple, std::uint16_t unit, int adjust);
// The code's stored file of the unit as it is stored (the first step of ReadStoredBars) into
// bars, whose room is kept; empty when the store has none. It touches no calculation state:
// worker threads read with it.
void ReadStoredFile(const CodeInfo& code, std::uint16_t unit, std::vector<StockDay>& bars);
// The same file's records as stored (StockDay::kImageSize bytes each) into images, whose room
// is kept; empty when the store has none. Worker threads read with it too.
void ReadStoredImages(const CodeInfo& code, std::uint16_t unit, std::vector<std::uint8_t>& images);

// What loading an instrument's bars looks up besides its file, taken on the user-interface
// thread before a run on other threads: they read these copies, never the tables (ex-rights,
// markets, the main window's answers) that the user-interface thread may reload meanwhile.
struct StockBarsHostData {
    // The stored file of a unit the run reads, and the run's open folder of it (null: none): the
    // file is opened by its name there, without the folders' lookup each time.
    struct StoredFile {
        std::uint16_t unit = 0;
        std::string path;  // only the file's name when it has a folder
        const plat::Folder* folder = nullptr;
    };
    CodeInfo code;
    std::vector<StoredFile> files;
    std::int32_t priceUnit = 1;
    std::int16_t decimals = 0;
    bool exRightMap = false;
    std::vector<ChuQuanData> exRights;
    // The main window's answers of the code's finance record and ex-rights.
    bool hasFinance = false;
    std::array<std::uint8_t, formula::kFinanceRecordSize> finance{};
    bool hasExRightsAnswer = false;
    std::vector<const void*> exRightsItems;
};

// The folders of a run's stored files, each opened once, when the host data is taken.
class StoredFolders {
public:
    StoredFolders();
    ~StoredFolders();
    StoredFolders(const StoredFolders&) = delete;
    StoredFolders& operator=(const StoredFolders&) = delete;
    // The open folder of the file at the path and where the file's name starts in it; null when
    // the folder cannot be opened.
    const plat::Folder* Of(const std::string& path, std::size_t& nameAt);

private:
    // A few: one per market and unit; those that cannot be opened too, so each is tried once.
    // Keyed on the folder part as asked, which the opened folder may spell otherwise.
    std::vector<std::pair<std::string, std::unique_ptr<plat::Folder>>> m_folders;
};

// Answers of CFormulaCalc::ExchCalcStock.
inline constexpr int kExchCalcDone = 0;
inline constexpr int kExchCalcNoBuffer = 1;
inline constexpr int kExchCalcNoBars = 100;
inline constexpr int kExchCalcBadRequest = 101;
inline constexpr int kExchCalcNoLine = 103;

class CFormulaCalc {
public:
    // One calculation of a formula's named lines; made per request.
    struct CalcRetData {
        // One variable of the formula with the values computed for it.
        struct LineEntry {
            formula::CLineProperty line;
            formula::CValue* variable = nullptr;
        };
        LineEntry* lineEntry1 = nullptr;
        LineEntry* lineEntry2 = nullptr;
        LineEntry* lineEntry3 = nullptr;
        formula::CValue* lineValue1 = nullptr;
        formula::CValue* lineValue3 = nullptr;
        formula::CValue* lineValue2 = nullptr;
        std::int32_t resolved = 0;
        std::vector<std::unique_ptr<LineEntry>> entries;

        // Keeps the first n entries.
        void TrimLines(int n);
        LineEntry* GetLine(int index) const;
        // Every entry gets n values, all no value (n <= 0 frees them).
        void PrepareLines(int n);
    };

    // The formula table the calculation looks formulas up in (the caller refreshes it before
    // each request); not owned.
    static void SetFormulaTable(formula::CMapVariabile* table);
    static formula::CMapVariabile* GetFormulaTable();
    // The compiled expression of the table's formula of that name and kind, compiled on first
    // use (a formula no chart has shown yet has only its source); null when not found or when
    // its source does not compile.
    static formula::CExpression* CompiledFormula(const std::string& name, int kind);

    // The lines of the request's formula over the instrument's local bars into the library's
    // buffers; the answer codes above.
    static int ExchCalcStock(formula::TExchStockRequest* request);
    // The instrument's bars of the period (forward ex-rights with exRights) dated up to the end
    // date (0: all), read from the local store into the calculation's source; their count, -1
    // for a period the store cannot serve.
    static int LoadStockBars(const CodeInfo& code, int periodCode, bool exRights, std::uint32_t endDate);
    // The store's unit the bars of the period code are read from; false for a period the store
    // cannot serve.
    static bool StoredUnitOf(int periodCode, std::uint16_t& unit);
    // The same for a period whose bars are the stored ones (of multiple 1): those a run on
    // other threads loads from host data taken before.
    static bool StoredPeriodOf(int periodCode, std::uint16_t& unit);
    // The host data of the code's bars in the units; call on the user-interface thread.
    // The files' folders are opened in folders when given.
    static StockBarsHostData TakeHostData(const CodeInfo& code, const std::vector<std::uint16_t>& units,
                                          StoredFolders* folders = nullptr);
    // LoadStockBars on this thread loads the code's bars with these (null: looks them up), and
    // the main window's answers of its requests of the code are these; not owned.
    static void UseHostData(const StockBarsHostData* data);
    // The answer of a request of the thread's host data, as the main window gave it; null for
    // one it has not or another code.
    static void* AnswerFromHostData(std::uintptr_t code, void* argument);
    // The files a run reads ahead for the instrument it tests: LoadStockBars takes its file
    // there before reading it (null: none). Not owned.
    static void SetBarsAhead(StoredBarsAhead* ahead);
    // Evaluates the formula's variables over bars 0 .. count - 1; the last bar's index, or -1
    // when line 1 is not found or there are no bars.
    static int CalcLines(const std::string& name, int kind, const std::string& line1, const std::string& line2,
                         const std::string& line3, CalcRetData* data, int& first, int& count);
    // The same for the compiled formula a caller has already found (null: none).
    static int CalcLines(formula::CExpression* expression, const std::string& line1, const std::string& line2,
                         const std::string& line3, CalcRetData* data, int& first, int& count);
    // The compiled formula's variable of the line name (upper-cased; empty with build: the last
    // variable); with build the calculation's entries are made too. Null when not found.
    static formula::CValue* FindLine(CalcRetData* data, const std::string& line, formula::CExpression* expression,
                                     bool build);

    // The first bar dated on or after the date (0 when the date precedes every bar); -1 when
    // every bar is earlier or there are none.
    static int FindStartBar(std::uint32_t date, const StockDay* bars, int count);
    // The same, but the count when every bar is earlier.
    static int FindEndBar(std::uint32_t date, const StockDay* bars, int count);

    static int InitCalcData();
    static void ReleaseCalcData();
    // The bars the last request read (what offset 44 points into).
    static const std::vector<StockDay>& GetLastBars();

    // The quick-alarm menu and the trading-test results grid: nothing to show.
    static int GetSignalList(const CodeInfo* code, const void* data, int kind, int side, int reserved, void* list)
    {
        return 0;
    }
    static int GetQuickAlarmNames(const std::string& name, std::vector<std::string>* names) { return 0; }
    static int IsQuickAlarm(const std::string& name, double a, double b, double c, double d) { return 0; }
    static int AddQuickAlarm(const std::string& name, const std::vector<StockUserInfo*>* stocks,
                             std::uint16_t market, const void* bars, int a, int b, int c, int d, int e)
    {
        return 0;
    }

private:
    static int Calculate(formula::TExchStockRequest* request);
};
