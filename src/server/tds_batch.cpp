/*
 * Runs client requests against the shared database and writes the token replies. Text batches are
 * split by splitBatch and each statement is run by runStatement. RPC messages are parsed by
 * readRpcCalls and each call is run by runCall. runStatement substitutes server values first,
 * answers session options, USE, WAITFOR and the procedure catalogue itself, and sends everything
 * else to the database, streaming rows through ResultStream. Each statement ends with a DONE
 * marked more. lastDone_ remembers the last DONE so runBatch and runCalls can finish the reply,
 * and a set attention_ stops both loops.
 */
#include "server/tds_batch.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/db/backend_details.h"
#include "platform/db/error.h"
#include "server/procedure_catalogue.h"
#include "server/result_encoder.h"
#include "server/tds_tokens.h"

namespace server {
namespace {

constexpr int kNotSupported = 40000;  // a request this endpoint does not serve
constexpr int kNoDatabase = 911;
constexpr int kConversion = 8114;

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Characters that can be part of a name or variable, including '@', '#', '$' and any non-ASCII
// byte, so '@@SPID' and '##t' each read as one word.
bool wordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The first few words of a statement, upper-cased; brackets and parentheses are skipped.
std::vector<std::string> leadingWords(std::string_view s, size_t count) {
  std::vector<std::string> words;
  size_t i = 0;
  // The scan stops at the first character that is not a word character, a blank, '(' or a bracket.
  // For 'SELECT * FROM t' the only word is SELECT, because '*' ends the scan.
  while (i < s.size() && words.size() < count) {
    if (wordChar(s[i])) {
      size_t start = i;
      while (i < s.size() && wordChar(s[i])) ++i;
      words.push_back(upper(s.substr(start, i - start)));
    } else if (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == '(' || s[i] == '[' || s[i] == ']') {
      ++i;
    } else {
      break;
    }
  }
  return words;
}

std::string trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

std::string quoted(const std::string& v) {
  std::string out = "'";
  // Embedded quotes are doubled: O'Neil becomes 'O''Neil'.
  for (char c : v) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

// The procedure name without brackets and owner: "[dbo].[GetSizeCount]" → "getsizecount".
std::string bareProcedure(std::string_view name) {
  std::string s;
  for (char c : name)
    if (c != '[' && c != ']') s += c;
  size_t dot = s.rfind('.');
  if (dot != std::string::npos) s = s.substr(dot + 1);
  return lower(s);
}

// The type an output parameter is answered with: the type the client declared, in the form
// with a length (INT4 → INTN(4) …).
TypeInfo answerType(const TypeInfo& t) {
  // Fixed-length types map to their nullable forms with a length. Types that already carry a
  // length are answered as declared, and any other type as nvarchar(4000).
  switch (t.id) {
    case type::kInt1: return TypeInfo::intN(1);
    case type::kInt2: return TypeInfo::intN(2);
    case type::kInt4: return TypeInfo::intN(4);
    case type::kInt8: return TypeInfo::intN(8);
    case type::kBit: return TypeInfo::bitN();
    case type::kReal:
    case type::kFloat: return TypeInfo::floatN();
    case type::kMoney:
    case type::kMoney4: return TypeInfo::moneyN();
    case type::kDateTime:
    case type::kDateTime4: return TypeInfo::dateTimeN();
    case type::kIntN:
    case type::kBitN:
    case type::kFloatN:
    case type::kMoneyN:
    case type::kDateTimeN:
    case type::kDecimalN:
    case type::kNumericN:
    case type::kVarChar:
    case type::kChar:
    case type::kNVarChar:
    case type::kNChar:
    case type::kDateN:
    case type::kDateTime2N:
      return t;
    default: return TypeInfo::nVarChar(4000);
  }
}

// Writes an ERROR of severity 16 and a DONE with error and more set. lastDone holds the DONE's
// offset plus one, so zero still means no DONE has been written.
void fail(Writer& out, uint8_t doneKind, int number, const std::string& text, size_t& lastDone,
          const std::string& procedure = {}) {
  messageToken(out, token::kError, number, 1, 16, text, procedure);
  lastDone = out.offset() + 1;
  doneToken(out, doneKind, done::kError | done::kMore, 0, 0);
}

// The named arguments of "EXEC proc @a = N'x', @b = 1": name (lower case) → value.
std::vector<std::pair<std::string, std::string>> execArguments(std::string_view s) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
  };
  // Past EXEC and the procedure name.
  for (int words = 0; words < 2; ++words) {
    skipBlanks();
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  while (true) {
    skipBlanks();
    if (i >= s.size()) break;
    std::string name;
    if (s[i] == '@') {
      size_t start = i;
      while (i < s.size() && wordChar(s[i])) ++i;
      name = lower(s.substr(start, i - start));
      skipBlanks();
      if (i < s.size() && s[i] == '=') ++i;
      skipBlanks();
    }
    std::string value;
    // An N before a quote is dropped, quoted values lose their doubled quotes, and an unquoted
    // NULL becomes an empty value. Example: @column_name = N'@Name' gives ('@column_name',
    // '@Name').
    if (i < s.size() && (s[i] == 'N' || s[i] == 'n') && i + 1 < s.size() && s[i + 1] == '\'') ++i;
    if (i < s.size() && s[i] == '\'') {
      ++i;
      while (i < s.size()) {
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            value += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += s[i++];
      }
    } else {
      while (i < s.size() && s[i] != ',' && !std::isspace(static_cast<unsigned char>(s[i]))) value += s[i++];
      if (upper(value) == "NULL") value.clear();
    }
    // An argument without '@name' keeps an empty name and is identified by its position.
    out.emplace_back(name, value);
  }
  return out;
}

// The procedure and parameter patterns of an sp_sproc_columns call, by name or position.
ResultSet sprocColumns(const std::vector<std::pair<std::string, std::string>>& arguments) {
  std::string procedure, column;
  for (size_t k = 0; k < arguments.size(); ++k) {
    const auto& [name, value] = arguments[k];
    // Of the positional arguments, the first is the procedure pattern and the fourth the column
    // pattern. Positional arguments anywhere else are ignored.
    if (name == "@procedure_name" || (name.empty() && k == 0)) procedure = value;
    else if (name == "@column_name" || (name.empty() && k == 3)) column = value;
  }
  return procedureColumns(procedure, column);
}

// The end of the parenthesised arguments that open at `open`, across literals; npos if unclosed.
size_t closingParen(std::string_view s, size_t open) {
  // Quoted literals are skipped whole, so the ')' in 'a)b' does not close the call.
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == '\'') {
      for (++i; i < s.size() && !(s[i] == '\'' && (i + 1 >= s.size() || s[i + 1] != '\'')); ++i)
        if (s[i] == '\'') ++i;
    } else if (s[i] == '(') {
      ++depth;
    } else if (s[i] == ')' && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// The last quoted argument of a call's argument text, upper-cased ("…, 'Collation'" → "COLLATION").
std::string lastQuoted(std::string_view args) {
  // The text ends before the closing parenthesis. For "('Collation'" the last quote closes the
  // argument and the one before it opens it, giving 'COLLATION'. Fewer than two quotes give an
  // empty string.
  size_t end = args.rfind('\'');
  if (end == std::string_view::npos || end == 0) return {};
  size_t start = args.rfind('\'', end - 1);
  if (start == std::string_view::npos) return {};
  return upper(args.substr(start + 1, end - start - 1));
}

}  // namespace

// Replaces @@VERSION, @@SPID, @@SERVERNAME and calls to DB_NAME, SERVERPROPERTY,
// DATABASEPROPERTYEX and COLLATIONPROPERTY with literals, leaving quoted text alone. A statement
// containing none of the trigger words comes back unchanged without a scan.
std::string BatchRunner::withServerValues(const std::string& statement) const {
  const std::string up = upper(statement);
  if (up.find("@@") == std::string::npos && up.find("PROPERTY") == std::string::npos &&
      up.find("DB_NAME") == std::string::npos)
    return statement;
  const std::string collation = "'Chinese_PRC_CI_AS'";
  std::string out;
  size_t i = 0;
  while (i < statement.size()) {
    char c = statement[i];
    if (c == '\'') {  // literals pass untouched
      size_t j = i + 1;
      while (j < statement.size() && !(statement[j] == '\'' && (j + 1 >= statement.size() || statement[j + 1] != '\'')))
        j += statement[j] == '\'' ? 2 : 1;
      out.append(statement, i, j + 1 - i);
      i = j + 1;
      continue;
    }
    // Only the start of a word is examined. The characters of a word are copied one at a time once
    // its first character has been passed.
    if (!wordChar(c) || (i > 0 && wordChar(statement[i - 1]))) {
      out += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < statement.size() && wordChar(statement[end])) ++end;
    // Words are looked up in the upper-cased copy, which keeps the same offsets as statement
    // because upper maps byte for byte.
    const std::string word = up.substr(i, end - i);
    std::string value;
    size_t next = end;
    if (word == "@@VERSION") value = "'Velquist serve 16.0.0.1: a test endpoint over the embedded database, not SQL Server'";
    else if (word == "@@SPID") value = std::to_string(session_);
    else if (word == "@@SERVERNAME") value = "'VELQUIST'";
    else if (word == "DB_NAME" || word == "SERVERPROPERTY" || word == "DATABASEPROPERTYEX" || word == "COLLATIONPROPERTY") {
      size_t open = end;
      while (open < statement.size() && std::isspace(static_cast<unsigned char>(statement[open]))) ++open;
      // A function name not followed by a closed '(' is left as written.
      size_t close = open < statement.size() && statement[open] == '(' ? closingParen(statement, open) : std::string::npos;
      if (close != std::string::npos) {
        const std::string property = lastQuoted(std::string_view(statement).substr(open, close - open));
        next = close + 1;
        if (word == "DB_NAME") value = quoted(databaseName_);
        else if (word == "COLLATIONPROPERTY") value = property == "CODEPAGE" ? "936" : property == "LCID" ? "2052" : "NULL";
        else if (property == "COLLATION") value = collation;
        else if (property == "PRODUCTVERSION") value = "'16.0.0.1'";
        else if (property == "SERVERNAME" || property == "MACHINENAME") value = "'VELQUIST'";
        else value = "NULL";
      }
    }
    // A word that matched nothing is copied as written, keeping its case.
    if (value.empty()) out.append(statement, i, end - i);
    else out += value;
    i = value.empty() ? end : next;
  }
  return out;
}

// WAITFOR DELAY 'hh:mm:ss[.mmm]': waits without holding the database, until an attention.
bool BatchRunner::waitFor(const std::string& statement, Writer& out, uint8_t doneKind) {
  // "WAITFOR DELAY '00:00:01.5'" parses to h 0, m 0, sec 1.5 and waits 1500 ms.
  size_t q = statement.find('\'');
  int h = 0, m = 0;
  double sec = 0;
  if (upper(statement).find("DELAY") == std::string::npos || q == std::string::npos ||
      std::sscanf(statement.c_str() + q + 1, "%d:%d:%lf", &h, &m, &sec) != 3) {
    fail(out, doneKind, kNotSupported, "Only WAITFOR DELAY 'hh:mm:ss' is supported by this test endpoint.", lastDone_);
    return false;
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>((h * 3600 + m * 60 + sec) * 1000));
  // Polls every 10 ms so that an attention ends the wait. An interrupted wait writes no DONE, and
  // the caller stops the batch.
  while (std::chrono::steady_clock::now() < until) {
    if (attention_) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  markDone(out);
  doneToken(out, doneKind, done::kMore, command::kNone, 0);
  return true;
}

// Splits a batch at semicolons outside single quotes, brackets, double quotes and comments, and
// drops pieces that are empty after trimming. "SELECT ';'; SELECT 2" gives two statements and
// keeps the quoted semicolon.
std::vector<std::string> splitBatch(std::string_view sql) {
  std::vector<std::string> out;
  std::string current;
  size_t i = 0;
  auto flush = [&] {
    std::string t = trimmed(current);
    if (!t.empty()) out.push_back(t);
    current.clear();
  };
  while (i < sql.size()) {
    char c = sql[i];
    auto copyUntil = [&](char close, bool doubled) {
      current += sql[i++];
      while (i < sql.size()) {
        char d = sql[i];
        current += d;
        ++i;
        if (d == close) {
          // A doubled closing character is an escaped one and does not end the literal: 'it''s'
          // stays one literal.
          if (doubled && i < sql.size() && sql[i] == close) {
            current += sql[i++];
            continue;
          }
          return;
        }
      }
    };
    if (c == '\'') copyUntil('\'', true);
    else if (c == '[') copyUntil(']', true);
    else if (c == '"') copyUntil('"', true);
    else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') current += sql[i++];
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      // An unclosed block comment runs to the end of the batch.
      size_t end = sql.find("*/", i + 2);
      size_t stop = end == std::string_view::npos ? sql.size() : end + 2;
      current.append(sql.substr(i, stop - i));
      i = stop;
    } else if (c == ';') {
      flush();
      ++i;
    } else {
      current += c;
      ++i;
    }
  }
  flush();
  return out;
}

std::vector<RpcCall> readRpcCalls(Reader& r) {
  std::vector<RpcCall> calls;
  while (!r.atEnd()) {
    RpcCall call;
    uint16_t n = r.u16();
    // A length of 0xFFFF announces a numeric procedure id in place of a name.
    if (n == 0xFFFF) call.procedureId = r.u16();
    else call.procedure = r.utf16(n);
    if (call.procedureId == 0 && call.procedure.empty()) throw WireError("RPC call without a procedure name");
    r.u16();  // option flags
    while (!r.atEnd()) {
      uint8_t next = r.peek();
      if (next == 0xFF || next == 0xFE || next == 0x80) {  // the next call of the same message
        r.u8();
        break;
      }
      RpcParameter p;
      p.name = r.bVarChar();
      p.status = r.u8();
      p.type = readTypeInfo(r);
      p.value = readValue(r, p.type);
      call.parameters.push_back(std::move(p));
    }
    calls.push_back(std::move(call));
  }
  if (calls.empty()) throw WireError("RPC message without a call");
  return calls;
}

void BatchRunner::noteGlobalTables(const std::string& statement) {
  // Uses the statement's first word and the word before each `##` name. SELECT … INTO ##t and
  // CREATE TABLE ##t record this session as the maker. DROP TABLE ##t, or any EXEC naming a `##`
  // table, forgets it.
  auto words = leadingWords(statement, 1);
  if (words.empty()) return;
  const std::string& first = words[0];
  size_t at = 0;
  while ((at = statement.find("##", at)) != std::string::npos) {
    size_t end = at;
    while (end < statement.size() && wordChar(statement[end])) ++end;
    std::string name = statement.substr(at, end - at);
    // The keyword in front of the name, across blanks and an opening bracket.
    size_t k = at;
    while (k > 0 && (statement[k - 1] == '[' || std::isspace(static_cast<unsigned char>(statement[k - 1])))) --k;
    size_t w = k;
    while (w > 0 && wordChar(statement[w - 1])) --w;
    std::string before = upper(statement.substr(w, k - w));
    if ((first == "SELECT" && before == "INTO") || (first == "CREATE" && before == "TABLE"))
      database_.tableMade(session_, name);
    else if ((first == "DROP" && before == "TABLE") || (first == "EXEC" || first == "EXECUTE"))
      database_.tableDropped(name);
    at = end;
  }
}

bool BatchRunner::runStatement(const std::string& text, Writer& out, uint8_t doneKind) {
  // Server values are substituted before the leading words are read, and the database receives the
  // substituted text.
  const std::string statement = withServerValues(text);
  const auto words = leadingWords(statement, 3);
  const std::string first = words.empty() ? std::string() : words[0];
  const std::string second = words.size() > 1 ? words[1] : std::string();

  // Session options: NOCOUNT is kept; the others (ANSI settings, TEXTSIZE …) a driver sends on
  // connecting change nothing here.
  if (first == "SET") {
    if (!second.empty() && second[0] == '@') {
      fail(out, doneKind, kNotSupported, "Variables are not supported by this test endpoint.", lastDone_);
      return false;
    }
    // Only 'SET NOCOUNT ON' turns counting off; NOCOUNT followed by any other word turns it back
    // on.
    if (second == "NOCOUNT") noCount_ = words.size() > 2 && words[2] == "ON";
    markDone(out);
    doneToken(out, doneKind, done::kMore, command::kNone, 0);
    return true;
  }
  if (first == "USE") {
    // The name is everything after the first blank, with one enclosing pair of brackets removed.
    // Only the served database is accepted, compared without case.
    std::string name = trimmed(statement.substr(statement.find_first_of(" \t\r\n") + 1));
    if (!name.empty() && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (!equalsIgnoringCase(name, databaseName_)) {
      fail(out, doneKind, kNoDatabase,
           "Database '" + name + "' does not exist. This endpoint serves the database '" + databaseName_ + "'.", lastDone_);
      return false;
    }
    envChange(out, 1, databaseName_, databaseName_);
    messageToken(out, token::kInfo, 5701, 2, 0, "Changed database context to '" + databaseName_ + "'.");
    markDone(out);
    doneToken(out, doneKind, done::kMore, command::kNone, 0);
    return true;
  }
  // Both 'BEGIN TRAN' and 'BEGIN TRANSACTION' start with TRAN. A plain BEGIN is not refused here.
  if ((first == "BEGIN" && second.rfind("TRAN", 0) == 0) || first == "COMMIT" || first == "ROLLBACK" || first == "SAVE") {
    fail(out, doneKind, kNotSupported,
         "Transactions are not supported by this test endpoint: statements commit as they run.", lastDone_);
    return false;
  }

  if (first == "WAITFOR") return waitFor(statement, out, doneKind);
  // The catalogue procedure is answered from the built-in table, without using the database.
  if ((first == "EXEC" || first == "EXECUTE") && lower(second) == "sp_sproc_columns") {
    writeResult(sprocColumns(execArguments(statement)), out, doneKind);
    return true;
  }

  // Rows go out as the statement produces them (see ResultStream); an error after some rows
  // ends the result with ERROR and a DONE with the error status, as the server does.
  bool hasResult = false;
  // -1 means no count was obtained, so the DONE carries none.
  long long affected = -1, rows = 0;
  try {
    bool ran = database_.run(session_, attention_, [&](db::Connection& c) {
      auto rs = c.open(statement, db::CursorType::ForwardOnly);
      if (rs->isOpen()) {
        hasResult = true;
        const int n = rs->fieldCount();
        const auto* types = dynamic_cast<const db::DeclaredColumnTypes*>(rs.get());
        std::vector<std::string> names, declared;
        for (int i = 0; i < n; ++i) {
          names.push_back(rs->fieldName(i));
          declared.push_back(types ? types->declaredType(i) : std::string());
        }
        ResultStream stream(out, std::move(names), std::move(declared));
        // Rows are added until the end or an attention. A stream stopped by an attention is not
        // finished, and the statement then returns false without a DONE.
        while (!rs->eof() && !attention_) {
          stream.add(*rs);
          rs->moveNext();
        }
        rs->close();
        if (!attention_) stream.finish();
        rows = stream.rows();
      } else if (first == "INSERT" || first == "DELETE" || first == "UPDATE") {
        // Affected-row counts come only from connections that implement StatementControl, and only
        // for INSERT, DELETE and UPDATE.
        if (auto* control = dynamic_cast<db::StatementControl*>(&c)) affected = control->rowsAffected();
      }
    });
    if (!ran || attention_) return false;
  } catch (const ValueNotSent& e) {
    fail(out, doneKind, kConversion, std::string("Error converting a result value: ") + e.what(), lastDone_);
    return false;
  } catch (const db::DatabaseError& e) {
    // A database error raised after an attention is not reported; the caller just stops.
    if (attention_) return false;
    fail(out, doneKind, e.number(), e.what(), lastDone_);
    return false;
  }
  // `##` tables are noted only after the statement has succeeded.
  noteGlobalTables(statement);

  if (!hasResult) {
    // A count is sent when one was obtained and NOCOUNT is off. An UPDATE touching 3 rows gives a
    // DONE with count 3 and the update command.
    const bool counted = affected >= 0 && !noCount_;
    const uint16_t cmd = first == "INSERT" ? command::kInsert : first == "DELETE" ? command::kDelete
                         : first == "UPDATE" ? command::kUpdate : command::kNone;
    markDone(out);
    doneToken(out, doneKind, done::kMore | (counted ? done::kCount : 0), cmd, counted ? affected : 0);
    return true;
  }
  markDone(out);
  doneToken(out, doneKind, done::kMore | (noCount_ ? 0 : done::kCount), command::kSelect, rows);
  return true;
}

bool BatchRunner::writeResult(const ResultSet& result, Writer& out, uint8_t doneKind) {
  // Encoded aside, so a failure writes only the error and none of the result.
  Writer tokens;
  try {
    writeResultSet(tokens, result);
  } catch (const WireError& e) {
    fail(out, doneKind, kConversion, std::string("Error converting a result value: ") + e.what(), lastDone_);
    return false;
  }
  out.raw(tokens.bytes());
  markDone(out);
  doneToken(out, doneKind, done::kMore | (noCount_ ? 0 : done::kCount), command::kSelect, result.rows.size());
  return true;
}

void BatchRunner::runBatch(const std::string& sql, Writer& out) {
  for (const std::string& statement : splitBatch(sql)) {
    // Statements run in order until one fails or an attention arrives, and the rest of the batch
    // is skipped.
    if (attention_ || !runStatement(statement, out, token::kDone)) break;
  }
  // When no DONE has been written yet, a final DONE ends the reply. Otherwise clearMore is applied
  // to the reply, whose last DONE lastDone_ records.
  if (lastDone_ == 0) doneToken(out, token::kDone, done::kFinal, command::kNone, 0);
  else clearMore(out);
}

bool BatchRunner::runCall(const RpcCall& call, Writer& out) {
  const std::string name = bareProcedure(call.procedure);
  // Every call ends with a return status, 0 on success and -6 on failure, followed by a DONEPROC.
  auto finish = [&](bool ok) {
    out.u8(token::kReturnStatus);
    out.u32(ok ? 0 : static_cast<uint32_t>(-6));
    markDone(out);
    doneToken(out, token::kDoneProc, done::kMore | (ok ? 0 : done::kError), command::kExecute, 0);
    return ok;
  };
  // Calls by procedure id and the prepare, execute and cursor system procedures are all refused
  // with one error.
  if (call.procedureId != 0 || name == "sp_executesql" || name.rfind("sp_prep", 0) == 0 || name == "sp_execute" ||
      name == "sp_unprepare" || name.rfind("sp_cursor", 0) == 0) {
    messageToken(out, token::kError, kNotSupported, 1, 16,
                 "Parameterised statements (" + (name.empty() ? "procedure id " + std::to_string(call.procedureId) : name) +
                     ") are not supported by this test endpoint; send the statement text as a batch.");
    return finish(false);
  }
  if (name == "sp_columns") {
    // The catalogue procedure as the component sends it in a text command.
    std::string text = "SP_COLUMNS ";
    bool firstArg = true;
    for (const RpcParameter& p : call.parameters) {
      if (p.value.isNull()) continue;
      text += (firstArg ? "" : ",") + (p.name.empty() ? std::string() : p.name + "=") + quoted(p.value.toText());
      firstArg = false;
    }
    // A failure caused by an attention writes no return status. Any other failure is answered with
    // status -6.
    if (!runStatement(text, out, token::kDoneInProc)) return attention_ ? false : finish(false);
    return finish(true);
  }

  if (name == "sp_sproc_columns") {
    std::vector<std::pair<std::string, std::string>> arguments;
    // Parameter names are lower-cased to match the text form, and unnamed ones stay positional.
    for (const RpcParameter& p : call.parameters) arguments.emplace_back(lower(p.name), p.value.toText());
    if (!writeResult(sprocColumns(arguments), out, token::kDoneInProc)) return finish(false);
    return finish(true);
  }

  // Parameters passed by position take the names the procedure declares.
  const ProcedureSignature* signature = findProcedure(call.procedure);
  std::vector<db::Parameter> parameters;
  for (size_t i = 0; i < call.parameters.size(); ++i) {
    const RpcParameter& p = call.parameters[i];
    std::string pname = p.name;
    // Unnamed parameters past the signature's end, or of an unknown procedure, keep an empty name.
    if (pname.empty() && signature && i < signature->parameters.size()) pname = signature->parameters[i].name;
    // Status bit 0x01 marks an output parameter. Its value after the call is sent back in a
    // RETURNVALUE token below.
    parameters.push_back({pname, p.value, (p.status & 0x01) ? db::ParameterDirection::InputOutput
                                                           : db::ParameterDirection::Input});
  }
  try {
    bool ran = database_.run(session_, attention_, [&](db::Connection& c) { c.callProcedure(call.procedure, parameters); });
    if (!ran || attention_) return false;
  } catch (const db::DatabaseError& e) {
    if (attention_) return false;
    messageToken(out, token::kError, e.number(), 1, 16, e.what(), call.procedure);
    return finish(false);
  }
  // A table dropped through p_DropTable is also forgotten as a `##` table, with the first
  // parameter taken as its name.
  if (name == "p_droptable" && !parameters.empty()) database_.tableDropped(parameters[0].value.toText());

  Writer values;
  try {
    // Output parameters are answered in call order, each with its position and name and typed by
    // answerType. They are encoded aside, so a conversion failure sends only the error.
    for (size_t i = 0; i < call.parameters.size(); ++i) {
      const RpcParameter& p = call.parameters[i];
      if (!(p.status & 0x01)) continue;
      TypeInfo t = answerType(p.type);
      values.u8(token::kReturnValue);
      values.u16(static_cast<uint16_t>(i));
      values.bVarChar(p.name);
      values.u8(0x01);
      values.u32(0);
      values.u16(0x0001);
      writeTypeInfo(values, t);
      writeValue(values, t, parameters[i].value);
    }
  } catch (const WireError& e) {
    messageToken(out, token::kError, kConversion, 1, 16, std::string("Error converting an output parameter: ") + e.what(),
                 call.procedure);
    return finish(false);
  }
  out.raw(values.bytes());
  return finish(true);
}

void BatchRunner::runCalls(const std::vector<RpcCall>& calls, Writer& out) {
  for (const RpcCall& call : calls) {
    // Calls stop at the first failure or attention, and the reply then ends as in runBatch.
    if (attention_ || !runCall(call, out)) break;
  }
  if (lastDone_ == 0) doneToken(out, token::kDoneProc, done::kFinal, command::kNone, 0);
  else clearMore(out);
}

}  // namespace server
