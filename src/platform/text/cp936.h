#pragma once
// Text measured and cut in bytes of code page 936, the double-byte code page of the host's
// Chinese text. A character the code page holds in two bytes counts 2; ASCII counts 1; a
// character the code page cannot hold becomes '?' on the server and counts 1.
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Decodes one UTF-8 character at `pos`, advancing `pos`. Malformed bytes decode as themselves
// (one byte, code point 0xFFFD) so that no input can stall a loop.
char32_t decodeUtf8(std::string_view s, size_t& pos);
void appendUtf8(std::string& out, char32_t cp);

// Byte width of one code point in code page 936 (1 or 2).
int cp936Width(char32_t cp);

// Sort key of one code point in the host's collation: ASCII letters fold to lower case, other
// ASCII keeps its code, a code-page character sorts by its code-page code (after all ASCII),
// anything else after those by code point.
uint32_t collationKey(char32_t cp);

// Byte width of a whole text (2 per double-byte character, 1 otherwise).
int DisplayWidth(std::string_view s);

// True when every byte is ASCII (the fast paths of the byte-width routines).
bool isAscii(std::string_view s);

// The text trimmed of blanks at both ends, then padded with the first character of `fill`
// until its byte width reaches `width` (rounded to a whole number). Wider texts come back
// trimmed and unpadded.
std::string PadRightBytes(std::string_view s, double width, std::string_view fill = " ");

// The first n bytes of the text. A double-byte character that straddles the cut is left out.
std::string LeftBytes(std::string_view s, int n);

// The bytes from byte `start` (1 = first), `length` bytes, or to the end when `length` is 0.
// Only characters that lie wholly inside that byte range are kept.
std::string MidBytes(std::string_view s, int start, int length);

// SQL Server's char(n) (pad = true) and varchar(n) (pad = false) on non-Unicode text: cut to at
// most n bytes without splitting a double-byte character, and for char(n) pad with blanks to
// exactly n bytes.
std::string fitBytes(std::string_view s, int n, bool pad);

// Length in characters, not counting trailing blanks (SQL Server's LEN).
int lenWithoutTrailingBlanks(std::string_view s);

// Text with trailing blanks removed (view into the argument).
std::string_view rtrimBlanks(std::string_view s);

// Case-insensitive, trailing-blank-insensitive three-way comparison in code-page order.
int compareCi(std::string_view a, std::string_view b);

}  // namespace text
