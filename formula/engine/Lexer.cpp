#include "formula/engine/Lexer.h"

#include "formula/engine/EngineErrors.h"
#include "formula/engine/GbkText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <vector>

namespace formula {

namespace {

// Splits a UTF-8 list of full-width characters into their GBK byte pairs.
std::vector<std::string> GbkPairs(const char* utf8)
{
    std::vector<std::string> out;
    const std::string gbk = ToGbk(utf8);
    for (size_t i = 0; i + 1 < gbk.size(); i += 2)
        out.push_back(gbk.substr(i, 2));
    return out;
}

struct FullWidth {
    std::vector<std::string> plus = GbkPairs("＋"), minus = GbkPairs("－"), star = GbkPairs("＊"),
                             slash = GbkPairs("／"), bang = GbkPairs("！"), open = GbkPairs("（"),
                             close = GbkPairs("）"), bar = GbkPairs("｜"), semicolon = GbkPairs("；"),
                             comma = GbkPairs("，"), colon = GbkPairs("："), greater = GbkPairs("〉》＞"),
                             less = GbkPairs("〈《＜"), equal = GbkPairs("＝"), period = GbkPairs("。．"),
                             dollar = GbkPairs("＄"), hash = GbkPairs("＃"), blank = GbkPairs("　"),
                             dquote = GbkPairs("”“＂"), squote = GbkPairs("’‘＇");
    std::vector<std::string> punctuation =
        GbkPairs("！＠＃＄％＾＆＊（）｜｛｝：；＇＂“”＜＞《》〈〉，．。／？－＋＝");
    std::vector<std::string> unaryContext = GbkPairs("（，＆｜！－＝＜＞《》〈〉");
    std::vector<std::string> digits = GbkPairs("０１２３４５６７８９．。");
    std::vector<std::string> letters = GbkPairs("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ");
    std::string orWord = ToGbk("或"), andWord = ToGbk("并且");
};

const FullWidth& Fw()
{
    static const FullWidth tables;
    return tables;
}

bool PairAt(const std::string& s, int pos, std::string& pair)
{
    if (pos < 0 || pos + 1 >= static_cast<int>(s.size()))
        return false;
    pair.assign(s, pos, 2);
    return true;
}

bool InSet(const std::vector<std::string>& set, const std::string& pair)
{
    for (const std::string& p : set)
        if (p == pair)
            return true;
    return false;
}

int Test(const std::string& s, int& pos, char ascii, const std::vector<std::string>& forms)
{
    const unsigned char c = ByteAt(s, pos);
    if (c == static_cast<unsigned char>(ascii) && c != 0)
        return 1;
    if (c < 0x80)
        return 0;
    std::string pair;
    if (!PairAt(s, pos, pair) || !InSet(forms, pair))
        return 0;
    pos += 1;
    return 2;
}

int IndexIn(const std::vector<std::string>& set, const std::string& pair)
{
    for (size_t i = 0; i < set.size(); ++i)
        if (set[i] == pair)
            return static_cast<int>(i);
    return -1;
}

// Applies a per-character fold to a GBK text.
template <typename Fold>
std::string FoldEach(const std::string& gbk, Fold fold)
{
    std::string out;
    for (size_t i = 0; i < gbk.size();) {
        const unsigned char c = static_cast<unsigned char>(gbk[i]);
        const size_t len = (c >= 0x80 && i + 1 < gbk.size()) ? 2 : 1;
        std::string ch = gbk.substr(i, len);
        fold(ch);
        out += ch;
        i += len;
    }
    return out;
}

} // namespace

bool AtEnd(const std::string& s, int pos)
{
    if (pos < 0 || pos + 1 >= static_cast<int>(s.size()))
        return true;
    return s[pos] == '\0' && s[pos + 1] == '\0';
}

unsigned char ByteAt(const std::string& s, int pos)
{
    return pos >= 0 && pos < static_cast<int>(s.size()) ? static_cast<unsigned char>(s[pos]) : 0;
}

int IsPlus(const std::string& s, int& pos) { return Test(s, pos, '+', Fw().plus); }
int IsMinus(const std::string& s, int& pos) { return Test(s, pos, '-', Fw().minus); }
int IsStar(const std::string& s, int& pos) { return Test(s, pos, '*', Fw().star); }
int IsSlash(const std::string& s, int& pos) { return Test(s, pos, '/', Fw().slash); }
int IsBang(const std::string& s, int& pos) { return Test(s, pos, '!', Fw().bang); }
int IsOpenParen(const std::string& s, int& pos) { return Test(s, pos, '(', Fw().open); }
int IsCloseParen(const std::string& s, int& pos) { return Test(s, pos, ')', Fw().close); }
int IsBar(const std::string& s, int& pos) { return Test(s, pos, '|', Fw().bar); }
int IsSemicolon(const std::string& s, int& pos) { return Test(s, pos, ';', Fw().semicolon); }
int IsComma(const std::string& s, int& pos) { return Test(s, pos, ',', Fw().comma); }
int IsColon(const std::string& s, int& pos) { return Test(s, pos, ':', Fw().colon); }
int IsGreater(const std::string& s, int& pos) { return Test(s, pos, '>', Fw().greater); }
int IsLess(const std::string& s, int& pos) { return Test(s, pos, '<', Fw().less); }
int IsEqual(const std::string& s, int& pos) { return Test(s, pos, '=', Fw().equal); }
int IsPeriod(const std::string& s, int& pos) { return Test(s, pos, '.', Fw().period); }
int IsDollar(const std::string& s, int& pos) { return Test(s, pos, '$', Fw().dollar); }
int IsHash(const std::string& s, int& pos) { return Test(s, pos, '#', Fw().hash); }
int IsBlank(const std::string& s, int& pos) { return Test(s, pos, ' ', Fw().blank); }
int IsDoubleQuote(const std::string& s, int& pos) { return Test(s, pos, '"', Fw().dquote); }
int IsSingleQuote(const std::string& s, int& pos) { return Test(s, pos, '\'', Fw().squote); }

int IsNumberStart(const std::string& s, int pos)
{
    const unsigned char c = ByteAt(s, pos);
    if (c == '.')
        return 1;
    std::string pair;
    if (c >= 0x80 && PairAt(s, pos, pair) && InSet(Fw().digits, pair))
        return 2;
    return 0;
}

bool IsNameStart(const std::string& s, int pos)
{
    const unsigned char c = ByteAt(s, pos);
    if (std::isalpha(c))
        return true;
    std::string pair;
    if (c < 0x80 || !PairAt(s, pos, pair))
        return false;
    return !InSet(Fw().punctuation, pair) && !InSet(Fw().blank, pair) && !InSet(Fw().squote, pair)
           && !InSet(Fw().dquote, pair);
}

bool IsNameBreak(const std::string& s, int& pos)
{
    const unsigned char c = ByteAt(s, pos);
    if (c >= 0x80) {
        std::string pair;
        if (PairAt(s, pos - 1, pair) && (InSet(Fw().punctuation, pair) || InSet(Fw().blank, pair))) {
            pos -= 1;
            return true;
        }
        return false;
    }
    return !std::isalnum(c);
}

int NameCharLength(const std::string& s, int pos)
{
    const unsigned char c = ByteAt(s, pos);
    if (c < 0x80)
        return (c != 0 && std::isalnum(c)) ? 1 : 0;
    // Whole characters, so a trail byte in the ASCII range never cuts a name in two.
    std::string pair;
    if (!PairAt(s, pos, pair) || ByteAt(s, pos + 1) == 0)
        return 0;
    if (InSet(Fw().punctuation, pair) || InSet(Fw().blank, pair) || InSet(Fw().squote, pair)
        || InSet(Fw().dquote, pair))
        return 0;
    return 2;
}

int ScanNameEnd(const std::string& s, int pos)
{
    for (int len; (len = NameCharLength(s, pos)) > 0;)
        pos += len;
    return pos;
}

int ScanNumberEnd(const std::string& s, int pos)
{
    for (;;) {
        const unsigned char c = ByteAt(s, pos);
        if (std::isdigit(c) || c == '.') {
            ++pos;
            continue;
        }
        if (IsNumberStart(s, pos) == 2) {
            pos += 2;
            continue;
        }
        return pos;
    }
}

bool IsPeriodName(const std::string& text)
{
    static const char* const kNames[] = {"MIN1", "MIN5", "MIN15", "MIN30", "MIN60", "DAY", "WEEK", "MONTH"};
    for (const char* n : kNames)
        if (strcasecmp(text.c_str(), n) == 0)
            return true;
    return false;
}

int IsUnaryMinusContext(const std::string& s, int pos)
{
    int probe = pos;
    const int length = IsMinus(s, probe);
    if (length == 0)
        return 0;
    if (pos == 0)
        return length;
    int i = pos - 1;
    while (i >= 0 && s[i] == ' ')
        --i;
    if (i < 0)
        return length;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::strchr("(,&|!-=><", c) && c != 0)
        return length;
    std::string pair;
    if (c >= 0x40 && PairAt(s, i - 1, pair) && static_cast<unsigned char>(pair[0]) >= 0x80
        && InSet(Fw().unaryContext, pair))
        return length;
    return 0;
}

int BlankLength(const std::string& s, int pos)
{
    const unsigned char c = ByteAt(s, pos);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        return 1;
    int probe = pos;
    return IsBlank(s, probe) == 2 ? 2 : 0;
}

bool SkipBlanks(const std::string& s, int& pos)
{
    while (!AtEnd(s, pos)) {
        if (const int blank = BlankLength(s, pos)) {
            pos += blank;
            continue;
        }
        const unsigned char c = ByteAt(s, pos);
        const unsigned char next = ByteAt(s, pos + 1);
        if ((c == '/' && next == '*') || c == '{') {
            const int start = pos;
            int i = pos + (c == '{' ? 1 : 2);
            bool closed = false;
            while (!AtEnd(s, i)) {
                if (s[i] == '}') {
                    i += 1;
                    closed = true;
                    break;
                }
                if (s[i] == '*' && ByteAt(s, i + 1) == '/') {
                    i += 2;
                    closed = true;
                    break;
                }
                ++i;
            }
            pos = i;
            if (!closed) {
                AddCompileError(new nodErrorInfo(kErrComment, start, pos, {}, {}));
                return false;
            }
            continue;
        }
        if (c == '/' && next == '/') {
            // A line comment ends at the line break, or at the end of the text on the last line.
            int i = pos + 2;
            while (!AtEnd(s, i) && s[i] != '\n' && s[i] != '\r')
                ++i;
            pos = i;
            continue;
        }
        break;
    }
    return true;
}

bool FoldDigits(std::string& ch)
{
    if (ch.size() != 2)
        return false;
    const int index = IndexIn(Fw().digits, ch);
    if (index < 0)
        return false;
    ch = index < 10 ? std::string(1, static_cast<char>('0' + index)) : std::string(".");
    return true;
}

void FoldLetters(std::string& ch)
{
    if (ch.size() != 2)
        return;
    const int index = IndexIn(Fw().letters, ch);
    if (index >= 0)
        ch = std::string(1, static_cast<char>('A' + index));
}

std::string FoldNumberText(const std::string& gbk)
{
    return FoldEach(gbk, [](std::string& ch) { FoldDigits(ch); });
}

std::string FoldNameText(const std::string& gbk)
{
    return FoldEach(gbk, [](std::string& ch) {
        FoldLetters(ch);
        FoldDigits(ch);
    });
}

std::string UpperAscii(std::string text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            ++i; // a trail byte is never a letter to fold
            continue;
        }
        text[i] = static_cast<char>(std::toupper(c));
    }
    return text;
}

std::string NormalizeItem(const std::string& gbk)
{
    std::string t = FoldNameText(gbk);
    auto isBlankAt = [&](size_t i) { return t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n'; };
    size_t b = 0;
    while (b < t.size()) {
        if (isBlankAt(b)) {
            ++b;
        } else if (b + 1 < t.size() && InSet(Fw().blank, t.substr(b, 2))) {
            b += 2;
        } else {
            break;
        }
    }
    size_t e = t.size();
    while (e > b) {
        if (isBlankAt(e - 1)) {
            --e;
        } else if (e >= b + 2 && InSet(Fw().blank, t.substr(e - 2, 2))) {
            e -= 2;
        } else {
            break;
        }
    }
    return UpperAscii(t.substr(b, e - b));
}

std::string NameKey(const std::string& name)
{
    // An ASCII name reads the same in both encodings and has no wide letter or digit to fold:
    // only its letters go upper (names are looked up at every calculation).
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return UpperAscii(name);
    return FromGbk(UpperAscii(FoldNameText(ToGbk(name))));
}

static int ScanWord(const std::string& s, int& pos, const char* asciiWord, const std::string& gbkWord)
{
    const int start = pos;
    if (!IsNameStart(s, pos))
        return 0;
    const int end = ScanNameEnd(s, pos);
    const std::string word = FoldNameText(s.substr(start, end - start));
    if (strcasecmp(word.c_str(), asciiWord) == 0 || word == gbkWord) {
        pos = end;
        return 2;
    }
    pos = start;
    return 0;
}

int ScanOr(const std::string& s, int& pos)
{
    const int start = pos;
    int probe = pos;
    if (const int len = IsBar(s, probe)) {
        int second = pos + len;
        if (IsBar(s, second)) {
            pos += len; // on the second bar
            return 1;
        }
        pos = start;
        return 0;
    }
    return ScanWord(s, pos, "or", Fw().orWord);
}

int ScanAnd(const std::string& s, int& pos)
{
    if (ByteAt(s, pos) == '&') {
        if (ByteAt(s, pos + 1) == '&') {
            pos += 1;
            return 1;
        }
        return 0;
    }
    return ScanWord(s, pos, "and", Fw().andWord);
}

int StatementStart(const std::string& s, int pos)
{
    for (int i = pos - 1; i >= 0; --i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ';' || c == ',' || c == '\r' || c == '\n' || c == '/')
            return i + 1;
        std::string pair;
        if (i >= 1 && PairAt(s, i - 1, pair) && static_cast<unsigned char>(pair[0]) >= 0x80
            && (InSet(Fw().semicolon, pair) || InSet(Fw().comma, pair)))
            return i + 1;
    }
    return 0;
}

} // namespace formula
