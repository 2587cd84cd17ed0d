// Character tests, blank and comment skipping, folding and keyword detection on formula text.
#pragma once

#include <string>

namespace formula {

// The text is the formula's GBK bytes with two NULs appended; positions are byte offsets. A
// test returns 0 (no match), 1 (the ASCII character) or 2 (a full-width form; pos is then moved
// to the trail byte).
bool AtEnd(const std::string& s, int pos);
unsigned char ByteAt(const std::string& s, int pos);

int IsPlus(const std::string& s, int& pos);
int IsMinus(const std::string& s, int& pos);
int IsStar(const std::string& s, int& pos);
int IsSlash(const std::string& s, int& pos);
int IsBang(const std::string& s, int& pos);
int IsOpenParen(const std::string& s, int& pos);
int IsCloseParen(const std::string& s, int& pos);
int IsBar(const std::string& s, int& pos);
int IsSemicolon(const std::string& s, int& pos);
int IsComma(const std::string& s, int& pos);
int IsColon(const std::string& s, int& pos);
int IsGreater(const std::string& s, int& pos);
int IsLess(const std::string& s, int& pos);
int IsEqual(const std::string& s, int& pos);
int IsPeriod(const std::string& s, int& pos);
int IsDollar(const std::string& s, int& pos);
int IsHash(const std::string& s, int& pos);
int IsBlank(const std::string& s, int& pos);
int IsDoubleQuote(const std::string& s, int& pos);
int IsSingleQuote(const std::string& s, int& pos);

int IsNumberStart(const std::string& s, int pos);
bool IsNameStart(const std::string& s, int pos);
// Byte-wise test of the pair ending at pos; steps pos back to the lead byte on a break.
bool IsNameBreak(const std::string& s, int& pos);
// Bytes of the name character at pos (1 or 2), 0 at a break.
int NameCharLength(const std::string& s, int pos);
// Scans a name from pos and returns the position after it.
int ScanNameEnd(const std::string& s, int pos);
// Scans a number from pos and returns the position after it.
int ScanNumberEnd(const std::string& s, int pos);
bool IsPeriodName(const std::string& text);
// 1 or 2 when the minus at pos is a sign, 0 when it is a subtraction.
int IsUnaryMinusContext(const std::string& s, int pos);

// Bytes of the blank at pos (1, or 2 for the full-width one), 0 where there is none.
int BlankLength(const std::string& s, int pos);
// Skips blanks and comments; a comment left open records -1033 and returns false.
bool SkipBlanks(const std::string& s, int& pos);

// Folding (GBK in, GBK out).
bool FoldDigits(std::string& character);
void FoldLetters(std::string& character);
std::string FoldNumberText(const std::string& gbk);
std::string FoldNameText(const std::string& gbk);
std::string UpperAscii(std::string text);
std::string NormalizeItem(const std::string& gbk);
// The key a name (UTF-8) is looked up by: full-width letters and digits folded, ASCII upper case.
std::string NameKey(const std::string& name);

// Logical keywords: 0 no match (pos restored), 1 the doubled symbol (pos on its second
// character), 2 the word (pos after it).
int ScanOr(const std::string& s, int& pos);
int ScanAnd(const std::string& s, int& pos);

// Start of the statement that holds pos.
int StatementStart(const std::string& s, int pos);

} // namespace formula
