#pragma once
// UTF-8 (the component's text) to and from UTF-16 (the driver's SQLWCHAR text).
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

namespace db::odbc {

using WideString = std::basic_string<SQLWCHAR>;

// Invalid UTF-8 bytes become U+FFFD; characters beyond the BMP become surrogate pairs.
WideString toWide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string fromWide(const SQLWCHAR* text, size_t length);
inline std::string fromWide(const WideString& text) { return fromWide(text.data(), text.size()); }
// fromWide into `out`, replacing what it held and reusing its storage.
void assignUtf8(std::string& out, const SQLWCHAR* text, size_t length);

}  // namespace db::odbc
