/*
 * Translates one T-SQL statement into SQLite text in a single recursive-descent pass. tokenize
 * first turns the whole text into tokens closed by one End token, and Parser then walks them with
 * the cursor i_, writing SQLite text as it reads. Each expression comes back as a Frag that
 * carries its SQL type, collation, literal text and sizes, so comparisons, '+', CONVERT and
 * aggregates can be given SQL Server's meaning through the TSQL_CI collation and tsql_* functions.
 * Scopes chain to their parent so a subquery can resolve outer names, and SchemaLookup supplies
 * column types. Anything outside the dialect throws DatabaseError with a 1-based character
 * position.
 */
#include "platform/db/sqlite/translator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/db/error.h"
#include "platform/text/ascii.h"

namespace db::sqlite {
namespace {

// ---------------------------------------------------------------------------------------------
// Tokens

enum class TokenKind { Identifier, Quoted, String, Number, Variable, Symbol, End };

// One lexical unit; a default-constructed Token is an End token at offset 0.
struct Token {
  TokenKind kind = TokenKind::End;
  std::string value;  // identifier as written, name inside brackets, string content, symbol
  size_t offset = 0;  // byte offset in the statement
};

// '#' starts a name so that temporary table names such as ##t read as one identifier; bytes from
// 0x80 up let UTF-8 letters in names stay whole.
bool isIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80; }
// '$' and '@' may follow the first character but never start a name.
bool isIdentPart(unsigned char c) { return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c == '@' || c >= 0x80; }

// Builds "T-SQL not understood: <what> '<token>' at position N" and throws. The byte offset is
// turned into a character count, so a multi-byte UTF-8 character advances the reported position by
// one.
[[noreturn]] void failAt(std::string_view sql, size_t offset, const std::string& what, std::string_view token) {
  std::string msg = "T-SQL not understood: " + what;
  if (!token.empty()) msg += " '" + std::string(token) + "'";
  msg += " at position " + std::to_string(characterPosition(sql, offset));
  throw DatabaseError(errors::kTranslation, msg);
}

// Splits the statement into tokens. Blanks are skipped, comments are refused rather than skipped,
// and an End token at sql.size() is always appended, so the parser's look-ahead never runs off the
// vector.
std::vector<Token> tokenize(std::string_view sql) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < sql.size()) {
    auto c = static_cast<unsigned char>(sql[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    // The token's offset is its first byte, so for N'…' it stays on the N and error positions
    // point there.
    Token t;
    t.offset = i;
    // Both comment forms throw here instead of being skipped.
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') failAt(sql, i, "comments are not part of the dialect:", "--");
    if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') failAt(sql, i, "comments are not part of the dialect:", "/*");
    // An N prefix is stepped over and the rest is read as a plain string literal; N not followed
    // by a quote falls through to the identifier branch.
    if ((c == 'N' || c == 'n') && i + 1 < sql.size() && sql[i + 1] == '\'') ++i, c = '\'';  // N'…' reads as '…'
    // The value holds the unescaped content: 'it''s' becomes it's, with each doubled quote read as
    // one.
    if (c == '\'') {
      t.kind = TokenKind::String;
      size_t j = i + 1;
      for (;;) {
        // Reaching the end before a closing quote reports the opening quote's position.
        if (j >= sql.size()) failAt(sql, t.offset, "unterminated string literal", "");
        // A quote followed by another quote is an escaped quote; a single quote ends the literal.
        if (sql[j] == '\'') {
          if (j + 1 < sql.size() && sql[j + 1] == '\'') {
            t.value += '\'';
            j += 2;
            continue;
          }
          break;
        }
        t.value += sql[j++];
      }
      // Moves past the closing quote.
      i = j + 1;
    } else if (c == '[' || c == '"') {
      // Bracketed and double-quoted names end at the first closing character found; no escape of
      // it inside the name is read.
      char close = c == '[' ? ']' : '"';
      t.kind = TokenKind::Quoted;
      size_t j = sql.find(close, i + 1);
      if (j == std::string_view::npos) failAt(sql, i, "unterminated quoted name", "");
      t.value = std::string(sql.substr(i + 1, j - i - 1));
      i = j + 1;
    } else if (std::isdigit(c) || (c == '.' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
      // A number is digits, an optional '.' and fraction, and an exponent only when a digit
      // follows 'e' and its optional sign. "1e" therefore gives the number "1" and then the
      // identifier "e", and ".5" is a number too.
      t.kind = TokenKind::Number;
      size_t j = i;
      while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      if (j < sql.size() && sql[j] == '.') {
        ++j;
        while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      }
      // k probes past 'e' and the sign; j moves only if digits are found, so an incomplete
      // exponent is left for the next token.
      if (j < sql.size() && (sql[j] == 'e' || sql[j] == 'E')) {
        size_t k = j + 1;
        if (k < sql.size() && (sql[k] == '+' || sql[k] == '-')) ++k;
        if (k < sql.size() && std::isdigit(static_cast<unsigned char>(sql[k]))) {
          j = k;
          while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
        }
      }
      t.value = std::string(sql.substr(i, j - i));
      i = j;
    } else if (c == '@') {
      // The value keeps its '@'. Because '@' is also a name character, "@@x" reads as one variable
      // token.
      t.kind = TokenKind::Variable;
      size_t j = i + 1;
      while (j < sql.size() && isIdentPart(static_cast<unsigned char>(sql[j]))) ++j;
      t.value = std::string(sql.substr(i, j - i));
      i = j;
    } else if (isIdentStart(c)) {
      // The value is the word as written; reserved words are told apart later by isReserved, not
      // here.
      t.kind = TokenKind::Identifier;
      size_t j = i + 1;
      while (j < sql.size() && isIdentPart(static_cast<unsigned char>(sql[j]))) ++j;
      t.value = std::string(sql.substr(i, j - i));
      i = j;
    } else {
      // Two-character operators are matched before single characters, so "<=" never splits into
      // "<" and "=".
      static constexpr std::string_view kTwo[] = {"<=", ">=", "<>", "!=", "!<", "!>"};
      t.kind = TokenKind::Symbol;
      std::string_view two = sql.substr(i, 2);
      bool matched = false;
      for (std::string_view s : kTwo) {
        if (two == s) {
          t.value = std::string(s);
          i += 2;
          matched = true;
          break;
        }
      }
      // Only the listed single characters are accepted; any other character, such as '!' alone, is
      // reported as unexpected.
      if (!matched) {
        if (std::string_view("(),.*+-/%=<>;").find(static_cast<char>(c)) == std::string_view::npos)
          failAt(sql, i, "unexpected character", sql.substr(i, 1));
        t.value = std::string(1, static_cast<char>(c));
        ++i;
      }
      // "!<" and "!>" are tokenized as operators only so that they get their own message.
      if (t.value == "!<" || t.value == "!>") failAt(sql, t.offset, "unknown operator", t.value);
    }
    out.push_back(std::move(t));
  }
  // The End token sits at the statement's length, so errors at the end report the position after
  // the last character.
  Token end;
  end.offset = sql.size();
  out.push_back(end);
  return out;
}

// Words that end an expression or a list, so they can never be read as a column or an alias.
constexpr std::string_view kReserved[] = {
    "select", "from", "where", "group", "order", "by", "having", "into", "on", "join", "inner", "left",
    "right", "full", "outer", "cross", "as", "and", "or", "not", "in", "is", "null", "like", "between",
    "case", "when", "then", "else", "end", "union", "with", "distinct", "top", "asc", "desc", "values",
    "set", "insert", "delete", "update", "drop", "create", "table", "exec", "execute", "exists", "all",
    "escape", "collate", "percent", "intersect", "except", "declare", "print", "go", "begin", "commit",
    "rollback", "truncate", "alter", "over", "any", "some"};

// Case-insensitive linear search over kReserved.
bool isReserved(std::string_view word) {
  for (std::string_view r : kReserved)
    if (text::equalsIgnoringCase(word, r)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Scopes and expression fragments

struct Source {
  // A source is matched by this name, case-insensitively, when a column is qualified or a star is
  // qualified.
  std::string alias;  // the name the statement uses for it (alias, or the table name)
  std::string table;  // the table it reads, when it is a table
  // From SchemaLookup::table; null when the table is not known, in which case star expansion and
  // column typing get nothing from this source.
  const TableInfo* info = nullptr;
  // Set only for a subquery in FROM; copies of the Source share this one column list through the
  // shared_ptr.
  std::shared_ptr<TableInfo> derived;  // columns of a derived table
};

// Names visible to one SELECT, DELETE or INSERT. columnRef searches sources from the innermost
// scope outward through parent.
struct Scope {
  // Non-null for subqueries in expressions, so they can resolve names of the enclosing query.
  Scope* parent = nullptr;
  std::vector<Source> sources;
  // Filled from the finished select list before WHERE is read; names there are matched only while
  // outputsFirst is set.
  std::vector<ColumnInfo> outputs;  // the select list, for ORDER BY
  bool outputsFirst = false;        // ORDER BY names its output columns before the tables' columns
};

// The translated form of one expression, with what the parser knows about its value. Operators
// rebuild a new Frag and clear these flags whenever the result is no longer a plain column or
// literal.
struct Frag {
  std::string sql;
  SqlType type = SqlType::Unknown;
  // When set, needsCi and ci wrapping are skipped, since the column's declared collation already
  // applies.
  bool collated = false;       // compares with the host collation by itself (a collated column)
  // A column reference keeps its own name as the result label, so the select list adds no AS text
  // for it.
  bool column = false;         // a plain column reference
  bool stringLiteral = false;  // a quoted literal; `literal` is its text
  std::string literal;
  // Set only by columnRef; other expressions leave it empty.
  std::string name;            // the name a result column of this expression gets (columns)
  // Byte offset of the expression's first token, for error messages.
  size_t offset = 0;
  // The decimal text of a whole number, cut to `digitsWidth` characters: no blanks, no
  // letters. `digitsOf` is the number itself, so such a text can be tested as a number.
  bool digits = false;
  // The SQL of the integer before it was cast to text, compared directly by compare's shortcut.
  std::string digitsOf;
  // The character count the integer's text was cut to; compare uses the shortcut only for literals
  // shorter than this.
  int digitsWidth = 0;
  // Set by columnRef from the column's metadata and by CONVERT to char or to a fixed-size number
  // type; DATALENGTH uses it.
  int byteLength = 0;  // storage size of a fixed-size type (DATALENGTH), 0: varies or unknown
  // Carried into CONVERT to text, which then emits tsql_fixed so the text keeps all s decimals.
  int scale = -1;      // decimals of a numeric(p,s) value, which its text keeps; -1: not numeric(p,s)
};

// Only Integer and Real count as numbers; DateTime, Text, Null and Unknown do not.
bool isNumeric(SqlType t) { return t == SqlType::Integer || t == SqlType::Real; }

// Brackets a name for SQLite. A name containing ']' is refused because no escaping is done.
std::string quoteName(std::string_view name, std::string_view sql, size_t offset) {
  if (name.find(']') != std::string_view::npos) failAt(sql, offset, "a name may not contain ']':", name);
  return "[" + std::string(name) + "]";
}

// Single-quotes a text and doubles each embedded quote: it's becomes 'it''s'.
std::string quoteLiteral(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

// Turns each run of blanks, tabs and line breaks into one space and drops leading and trailing
// ones: "a \n  + b " becomes "a + b".
std::string collapseBlanks(std::string_view s) {
  std::string out;
  for (char c : s) {
    bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Checks only the shape of the first ten characters, four digits, dash, two, dash, two, with no
// range check on month or day; longer texts also pass.
bool matchesDate(std::string_view s) {
  auto digits = [&](size_t from, size_t n) {
    for (size_t k = from; k < from + n; ++k)
      if (k >= s.size() || !std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    return true;
  };
  // The length test first keeps the s[4] and s[7] reads inside the string.
  return s.size() >= 10 && digits(0, 4) && s[4] == '-' && digits(5, 2) && s[7] == '-' && digits(8, 2);
}

// Exactly 19 characters, "yyyy-mm-dd hh:mm:ss" by shape only, with no range check on the fields.
bool matchesDateTime(std::string_view s) {
  auto digits = [&](size_t from, size_t n) {
    for (size_t k = from; k < from + n; ++k)
      if (k >= s.size() || !std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    return true;
  };
  // matchesDate already proved the first ten characters, so only the time part is checked here.
  return s.size() == 19 && matchesDate(s) && s[10] == ' ' && digits(11, 2) && s[13] == ':' && digits(14, 2) &&
         s[16] == ':' && digits(17, 2);
}

// A numeric literal the server can hold: at most 38 digits, or a float that does not overflow.
bool numberFits(const std::string& literal) {
  // With an exponent the literal is read by strtod and must not overflow to infinity.
  if (literal.find_first_of("eE") != std::string::npos) return std::isfinite(std::strtod(literal.c_str(), nullptr));
  // Counts significant digits: leading zeros and the point are skipped, trailing zeros count.
  // "000123.4500" gives 7 digits and "0.001" gives 1.
  size_t digits = 0;
  bool leading = true;
  for (char c : literal) {
    if (c == '.') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits <= 38;
}

// ---------------------------------------------------------------------------------------------
// Parser and emitter: one pass that writes SQLite text while it reads T-SQL, carrying the type
// of every expression so that each operator can be given SQL Server's meaning.

class Parser {
 public:
  // The whole statement is tokenized in the constructor, so a lexical error throws before any
  // parsing. schema_ is a reference and must outlive the parser.
  Parser(std::string_view sql, SchemaLookup& schema) : sql_(sql), toks_(tokenize(sql)), schema_(schema) {}

  Translation statement();

 private:
  // The statement's text; offsets in tokens and fragments index into it, and select labels are cut
  // from it.
  std::string_view sql_;
  // Filled once in the constructor and never changed, so Token references taken from it stay valid
  // while i_ moves.
  std::vector<Token> toks_;
  // Index of the next unread token; select moves it back and forth to read the select list after
  // FROM.
  size_t i_ = 0;
  // Consulted for table metadata by tablePrimary, insertStatement and deleteStatement.
  SchemaLookup& schema_;

  // Nesting of parentheses, function arguments, CASE, NOT, unary signs and subqueries. The
  // parser recurses once per level, so a bound keeps a hostile or broken statement from
  // exhausting the stack; the component's own statements stay far below it.
  static constexpr int kMaxNesting = 100;
  // Current depth counted by Nested guards.
  int nesting_ = 0;
  // Scope guard for one level of nesting: it raises nesting_ and throws when the bound is passed,
  // and lowers it again on destruction, including while an exception unwinds.
  struct Nested {
    explicit Nested(Parser& parser) : parser_(parser) {
      if (++parser_.nesting_ > kMaxNesting)
        parser_.fail(parser_.peek(), "the statement is nested more than " + std::to_string(kMaxNesting) + " levels deep at");
    }
    // Keeps the count balanced when the recursive call returns.
    ~Nested() { --parser_.nesting_; }
    // Copies are deleted so that no extra destructor can lower the count twice.
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    Parser& parser_;
  };
  // A number of a type length, scale or style: digits only, from `least` to `most`.
  int smallNumber(const Token& t, const std::string& what, int least, int most) {
    // Accepts only plain digit strings: "1.5" or "1e3" are refused here even though they are
    // Number tokens.
    if (t.kind != TokenKind::Number || t.value.find_first_not_of("0123456789") != std::string::npos)
      fail(t, "expected " + what + " but found");
    // Leading zeros are dropped but one digit is kept: "007" becomes "7" and "000" becomes "0".
    const std::string digits = t.value.substr(std::min(t.value.find_first_not_of('0'), t.value.size() - 1));
    // More than nine digits is refused before stoi runs, so stoi never overflows an int; the value
    // is then checked against least and most, e.g. a length of 8001 fails.
    if (digits.size() > 9 || std::stoi(digits) < least || std::stoi(digits) > most)
      fail(t, what + " must lie from " + std::to_string(least) + " to " + std::to_string(most) + ", found");
    return std::stoi(digits);
  }

  // -- token helpers
  const Token& peek(size_t k = 0) const { return toks_[std::min(i_ + k, toks_.size() - 1)]; }
  // Never steps past the End token, so repeated next() at the end keeps returning End.
  const Token& next() { return toks_[i_ < toks_.size() - 1 ? i_++ : i_]; }
  bool atEnd() const { return peek().kind == TokenKind::End; }
  // Only identifier tokens match words; a quoted [select] is never read as the keyword.
  static bool isWord(const Token& t, std::string_view w) { return t.kind == TokenKind::Identifier && text::equalsIgnoringCase(t.value, w); }
  bool atWord(std::string_view w, size_t k = 0) const { return isWord(peek(k), w); }
  bool acceptWord(std::string_view w) {
    if (!atWord(w)) return false;
    ++i_;
    return true;
  }
  void expectWord(std::string_view w) {
    if (!acceptWord(w)) fail(peek(), "expected " + std::string(w) + " but found");
  }
  bool atSymbol(std::string_view s, size_t k = 0) const { return peek(k).kind == TokenKind::Symbol && peek(k).value == s; }
  bool acceptSymbol(std::string_view s) {
    if (!atSymbol(s)) return false;
    ++i_;
    return true;
  }
  void expectSymbol(std::string_view s) {
    if (!acceptSymbol(s)) fail(peek(), "expected '" + std::string(s) + "' but found");
  }
  [[noreturn]] void fail(const Token& t, const std::string& what) const {
    failAt(sql_, t.offset, what, t.kind == TokenKind::End ? "end of statement" : tokenText(t));
  }
  std::string tokenText(const Token& t) const {
    switch (t.kind) {
      case TokenKind::String: return "'" + t.value + "'";
      case TokenKind::Quoted: return "[" + t.value + "]";
      default: return t.value;
    }
  }
  // Quoted names always qualify; a bare word qualifies only if it is not reserved, which lets the
  // parser tell an alias from the next clause.
  bool atNameToken(size_t k = 0) const {
    const Token& t = peek(k);
    return t.kind == TokenKind::Quoted || (t.kind == TokenKind::Identifier && !isReserved(t.value));
  }

  // -- names
  struct Name {
    std::vector<std::string> parts;
    size_t offset = 0;
  };
  Name readName();
  std::string tableName(const Name& n);
  std::string emitTable(const std::string& name, size_t offset) { return quoteName(name, sql_, offset); }

  // -- statements
  Translation selectStatement();
  struct Select {
    std::string sql;
    std::vector<ColumnInfo> columns;
    std::string into;
    size_t intoOffset = 0;
  };
  Select select(Scope* parent, bool allowInto);
  std::string fromClause(Scope& scope);
  std::string tableReference(Scope& scope);
  std::string tablePrimary(Scope& scope);
  Translation insertStatement();
  Translation deleteStatement();
  Translation dropStatement();
  Translation createStatement();
  Translation execStatement();
  Translation columnsStatement();

  // -- expressions
  Frag expr(Scope& s) { return orExpr(s); }
  Frag orExpr(Scope& s);
  Frag andExpr(Scope& s);
  Frag notExpr(Scope& s);
  Frag predicate(Scope& s);
  Frag additive(Scope& s);
  Frag multiplicative(Scope& s);
  Frag unary(Scope& s);
  Frag primary(Scope& s);
  Frag function(Scope& s, const Token& nameToken);
  Frag convertTo(const Token& at, const Token& typeName, int length, int scale, bool hasLength, Frag value, int style);
  Frag caseExpr(Scope& s);
  Frag columnRef(Scope& s, const Name& n);
  Frag compare(Frag a, const std::string& op, Frag b);
  Frag widenDate(const Frag& literal) const;
  Frag coerceTo(SqlType type, const Frag& replacement) const;
  std::string ci(const Frag& f) const { return "(" + f.sql + ") COLLATE TSQL_CI"; }
  bool needsCi(const Frag& a, const Frag& b) const;
  std::string orderItem(Scope& s, bool allowDirection);
};

// ---------------------------------------------------------------------------------------------

Parser::Name Parser::readName() {
  // Reads a dotted name. Only the first part must be a non-reserved word; later parts may be any
  // identifier or quoted name, so t.order is read as one name.
  Name n;
  n.offset = peek().offset;
  if (!atNameToken()) fail(peek(), "expected a name but found");
  n.parts.push_back(next().value);
  // For "t.*" the loop stops with i_ on the '.', leaving the caller to see ".*".
  while (atSymbol(".")) {
    ++i_;
    if (atSymbol("*")) {
      // Steps back onto the '.' so the caller can match the ".*" itself.
      --i_;  // leave ".*" to the caller
      break;
    }
    // A dot must be followed by a name or by '*'.
    if (peek().kind != TokenKind::Quoted && peek().kind != TokenKind::Identifier) fail(peek(), "expected a name but found");
    n.parts.push_back(next().value);
  }
  return n;
}

// Table names may carry the owner "dbo."; the embedded database has one owner, so it goes.
std::string Parser::tableName(const Name& n) {
  // "dbo.t" gives t and "db.dbo.t" gives t; "db.x.t" or "x.t" fails.
  std::vector<std::string> p = n.parts;
  if (p.size() > 1 && text::equalsIgnoringCase(p[0], "dbo")) p.erase(p.begin());
  // A three-part name is accepted only when its middle part is dbo, and then the database part is
  // dropped too.
  if (p.size() > 2 && text::equalsIgnoringCase(p[1], "dbo")) p.erase(p.begin(), p.begin() + 2);  // database.dbo.table
  // Anything left other than a single part is refused, reporting the first part as written.
  if (p.size() != 1) failAt(sql_, n.offset, "a table name with a database or owner other than dbo:", n.parts[0]);
  return p[0];
}

// Dispatches on the first word, then requires that nothing but semicolons follows, so exactly one
// statement is translated per call.
Translation Parser::statement() {
  Translation t;
  const Token& first = peek();
  if (isWord(first, "select")) t = selectStatement();
  else if (isWord(first, "insert")) t = insertStatement();
  else if (isWord(first, "delete")) t = deleteStatement();
  else if (isWord(first, "drop")) t = dropStatement();
  else if (isWord(first, "create")) t = createStatement();
  else if (isWord(first, "exec") || isWord(first, "execute")) t = execStatement();
  else if (isWord(first, "sp_columns")) t = columnsStatement();
  else if (first.kind == TokenKind::End) fail(first, "empty statement:");
  else fail(first, "unknown construct");
  // Any number of trailing semicolons is consumed.
  while (acceptSymbol(";")) {
  }
  // Leftover tokens, such as a second statement, fail here.
  if (!atEnd()) fail(peek(), "unknown construct");
  return t;
}

// Only a top-level SELECT may carry INTO; the result then becomes a SelectInto translation naming
// its target table.
Translation Parser::selectStatement() {
  Select s = select(nullptr, true);
  Translation t;
  t.columns = std::move(s.columns);
  t.sql = std::move(s.sql);
  // A target beginning "##" is a global temporary table and marks the translation temporary.
  if (!s.into.empty()) {
    t.kind = Translation::Kind::SelectInto;
    t.target = s.into;
    // rfind with position 0 tests only whether the name starts with "##".
    t.temporary = s.into.rfind("##", 0) == 0;
    if (!t.temporary && s.into[0] == '#') failAt(sql_, s.intoOffset, "local temporary tables are not part of the dialect:", s.into);
  }
  return t;
}

// Reads one SELECT. The select list is skipped on a first pass, INTO and FROM are read to build
// the scope, then i_ is rewound to translate the list with those sources in view, and finally the
// cursor jumps past FROM for WHERE and the rest.
Parser::Select Parser::select(Scope* parent, bool allowInto) {
  Nested level(*this);
  Select out;
  expectWord("select");
  bool distinct = false;
  // DISTINCT is remembered because it changes how text items are emitted; ALL is accepted and
  // dropped.
  if (acceptWord("distinct")) distinct = true;
  else acceptWord("all");
  std::string limit;
  // TOP n with optional parentheses; the whole number is kept and emitted as a trailing LIMIT.
  if (acceptWord("top")) {
    bool paren = acceptSymbol("(");
    const Token& n = next();
    // Only a plain digit string is accepted, so TOP 1.5 or TOP (@n) fails.
    if (n.kind != TokenKind::Number || n.value.find_first_not_of("0123456789") != std::string::npos)
      fail(n, "TOP takes a whole number, found");
    limit = n.value;
    if (paren) expectSymbol(")");
    // TOP … PERCENT and TOP … WITH TIES are refused.
    if (atWord("percent") || atWord("with")) fail(peek(), "unknown construct");
  }

  // The select list names columns of the FROM clause, which comes after it: read the FROM
  // clause first, then come back for the list.
  size_t listStart = i_;
  // depth counts parentheses inside the list, so in "SELECT (SELECT b FROM u) FROM t" the inner
  // FROM, at depth 1, does not end the skip.
  int depth = 0;
  while (!atEnd()) {
    const Token& t = peek();
    if (t.kind == TokenKind::Symbol && t.value == "(") ++depth;
    if (t.kind == TokenKind::Symbol && t.value == ")") {
      if (depth == 0) break;
      --depth;
    }
    // At depth 0 a clause word ends the select list.
    if (depth == 0 && t.kind == TokenKind::Identifier &&
        (text::equalsIgnoringCase(t.value, "into") || text::equalsIgnoringCase(t.value, "from") || text::equalsIgnoringCase(t.value, "where") ||
         text::equalsIgnoringCase(t.value, "group") || text::equalsIgnoringCase(t.value, "order") || text::equalsIgnoringCase(t.value, "having") ||
         text::equalsIgnoringCase(t.value, "union") || text::equalsIgnoringCase(t.value, "intersect") || text::equalsIgnoringCase(t.value, "except")))
      break;
    // A ')' at depth 0, which closes the subquery this select is in, or a ';' also ends the list.
    if (depth == 0 && t.kind == TokenKind::Symbol && t.value == ";") break;
    ++i_;
  }
  // The position where the list's translation must end; checked after the second pass.
  size_t listEnd = i_;

  // INTO comes between the list and FROM.
  if (atWord("into")) {
    // Subqueries and INSERT … SELECT pass allowInto false.
    if (!allowInto) fail(peek(), "SELECT … INTO inside another statement:");
    ++i_;
    Name n = readName();
    out.into = tableName(n);
    out.intoOffset = n.offset;
  }

  Scope scope;
  scope.parent = parent;
  std::string from;
  // Reading FROM fills scope.sources; without FROM the list sees only outer scopes.
  if (acceptWord("from")) from = fromClause(scope);
  // Where parsing resumes once the select list has been translated.
  size_t afterFrom = i_;

  // The select list.
  i_ = listStart;
  // Translated list text; items are joined with ", ".
  std::string list;
  do {
    if (!list.empty()) list += ", ";
    // Start of the item in the original text, used to label unnamed expressions.
    size_t itemOffset = peek().offset;
    // A bare '*' stays '*' in SQLite; its metadata is the columns of every source in FROM order,
    // and sources with unknown tables add no entries.
    if (atSymbol("*")) {
      ++i_;
      list += "*";
      for (const Source& src : scope.sources) {
        const TableInfo* info = src.derived ? src.derived.get() : src.info;
        if (info) out.columns.insert(out.columns.end(), info->columns.begin(), info->columns.end());
      }
      continue;
    }
    // A qualified star "t.*": the qualifier is bracketed and only the sources whose alias matches
    // it contribute columns.
    if ((peek().kind == TokenKind::Identifier || peek().kind == TokenKind::Quoted) && atSymbol(".", 1) && atSymbol("*", 2)) {
      const Token& q = next();
      i_ += 2;
      list += quoteName(q.value, sql_, q.offset) + ".*";
      for (const Source& src : scope.sources) {
        if (!text::equalsIgnoringCase(src.alias, q.value)) continue;
        const TableInfo* info = src.derived ? src.derived.get() : src.info;
        if (info) out.columns.insert(out.columns.end(), info->columns.begin(), info->columns.end());
      }
      continue;
    }
    // Three alias forms are read: "alias = expr" before the expression, and "expr AS alias" or
    // "expr alias" after it.
    std::string alias;
    size_t aliasOffset = 0;
    // alias = expression
    if ((peek().kind == TokenKind::Identifier || peek().kind == TokenKind::Quoted) && atSymbol("=", 1) &&
        !(peek().kind == TokenKind::Identifier && isReserved(peek().value))) {
      // The "alias = expr" form needs a name token followed by '=', and the name must not be a
      // reserved word.
      aliasOffset = peek().offset;
      alias = next().value;
      ++i_;
    }
    // Columns in the expression resolve against this select's scope and then its parents.
    Frag f = expr(scope);
    if (alias.empty()) {
      // After AS a string literal is also accepted as an alias.
      if (acceptWord("as")) {
        const Token& a = next();
        if (a.kind != TokenKind::Identifier && a.kind != TokenKind::Quoted && a.kind != TokenKind::String)
          fail(a, "expected an alias but found");
        alias = a.value;
        aliasOffset = a.offset;
      } else if (atNameToken()) {
        // A bare name after the expression is an alias; reserved words such as FROM are never
        // taken, which is why atNameToken checks them.
        aliasOffset = peek().offset;
        alias = next().value;
      }
    }
    std::string item = f.sql;
    // With DISTINCT, uncollated text is emitted under TSQL_CI so that duplicates are judged as
    // text comparisons elsewhere judge them.
    if (distinct && f.type == SqlType::Text && !f.collated) item = ci(f);
    // The label is the item's T-SQL text with blanks collapsed, e.g. "count(*)   + 1" becomes
    // [count(*) + 1]; a label containing ']' is not added.
    if (alias.empty() && !f.column) {
      // An expression without a name is read by position; it is labelled with its own T-SQL
      // text rather than with the translated one.
      std::string label = collapseBlanks(sql_.substr(itemOffset, peek().offset - itemOffset));
      if (label.find(']') == std::string::npos) item += " AS [" + label + "]";
    }
    if (!alias.empty()) item += " AS " + quoteName(alias, sql_, aliasOffset);
    list += item;
    ColumnInfo c;
    // Metadata name: the alias, else the column's own name; an unnamed expression gets an empty
    // name here even though its SQL carries a label.
    c.name = !alias.empty() ? alias : f.name;
    c.type = f.type;
    c.collated = f.collated;
    out.columns.push_back(c);
  } while (acceptSymbol(","));
  // The second pass must stop exactly where the first pass stopped; any stray token in the list
  // fails here.
  if (i_ != listEnd) fail(peek(), "unexpected");
  if (list.empty()) fail(peek(), "empty select list at");
  i_ = afterFrom;

  // Copied so that ORDER BY can resolve select-list names and aliases.
  scope.outputs = out.columns;
  std::string where, group, having, order;
  // WHERE, GROUP BY and HAVING see the table columns first, since outputsFirst is still false.
  if (acceptWord("where")) where = expr(scope).sql;
  if (acceptWord("group")) {
    expectWord("by");
    do {
      if (!group.empty()) group += ", ";
      group += orderItem(scope, false);
    } while (acceptSymbol(","));
  }
  if (acceptWord("having")) having = expr(scope).sql;
  if (acceptWord("order")) {
    expectWord("by");
    // Only during ORDER BY do unqualified names match output columns before table columns, so an
    // alias like total gets its expression's type.
    scope.outputsFirst = true;
    do {
      if (!order.empty()) order += ", ";
      order += orderItem(scope, true);
    } while (acceptSymbol(","));
    scope.outputsFirst = false;
  }
  // Set operators are refused; a later clause word that nothing consumed would otherwise fail as
  // leftover text.
  if (atWord("union") || atWord("intersect") || atWord("except")) fail(peek(), "unknown construct");

  // Clauses are joined in SQLite order with LIMIT last, whatever order TOP had in the source.
  out.sql = std::string("SELECT ") + (distinct ? "DISTINCT " : "") + list;
  if (!from.empty()) out.sql += " FROM " + from;
  if (!where.empty()) out.sql += " WHERE " + where;
  if (!group.empty()) out.sql += " GROUP BY " + group;
  if (!having.empty()) out.sql += " HAVING " + having;
  if (!order.empty()) out.sql += " ORDER BY " + order;
  if (!limit.empty()) out.sql += " LIMIT " + limit;
  return out;
}

// GROUP BY and ORDER BY items: text sorts and groups without regard to case and trailing blanks.
std::string Parser::orderItem(Scope& s, bool allowDirection) {
  // Shared by GROUP BY and ORDER BY; uncollated text items are wrapped in TSQL_CI so grouping and
  // sorting follow the host collation.
  Frag f = expr(s);
  std::string item = f.sql;
  if (f.type == SqlType::Text && !f.collated) item = ci(f);
  // Only ORDER BY accepts ASC or DESC.
  if (allowDirection) {
    if (acceptWord("asc")) item += " ASC";
    else if (acceptWord("desc")) item += " DESC";
  }
  return item;
}

// Comma-separated references all add their sources to the same scope, so later ON clauses and the
// select list can see every one of them.
std::string Parser::fromClause(Scope& scope) {
  std::string out = tableReference(scope);
  while (acceptSymbol(",")) out += ", " + tableReference(scope);
  return out;
}

// A primary followed by any number of joins. Each JOIN except CROSS JOIN must have an ON, whose
// expression sees all sources added so far, including the joined one.
std::string Parser::tableReference(Scope& scope) {
  std::string out = tablePrimary(scope);
  for (;;) {
    std::string join;
    // A bare JOIN is kept as a bare JOIN.
    if (atWord("join")) {
      ++i_;
      join = " JOIN ";
    } else if (atWord("inner") && atWord("join", 1)) {
      i_ += 2;
      join = " INNER JOIN ";
    } else if (atWord("left") && (atWord("join", 1) || (atWord("outer", 1) && atWord("join", 2)))) {
      // The step is computed before i_ moves, because atWord looks relative to the current token.
      i_ += atWord("outer", 1) ? 3 : 2;
      join = " LEFT JOIN ";
    } else if (atWord("cross") && atWord("join", 1)) {
      i_ += 2;
      join = " CROSS JOIN ";
    } else if (atWord("right") || atWord("full") || atWord("outer") || atWord("cross") || atWord("inner")) {
      // RIGHT and FULL joins, or INNER, CROSS or OUTER not followed by the accepted forms, are
      // refused.
      fail(peek(), "unknown construct");
    } else {
      break;
    }
    out += join + tablePrimary(scope);
    // CROSS JOIN takes no ON clause.
    if (join != " CROSS JOIN ") {
      expectWord("on");
      out += " ON " + expr(scope).sql;
    }
  }
  return out;
}

// One table, a derived table "(SELECT …) alias", or a parenthesized join. A plain table gets an
// alias defaulting to its name and its metadata from the schema.
std::string Parser::tablePrimary(Scope& scope) {
  // A parenthesis counts as a nesting level whichever form follows.
  if (atSymbol("(")) {
    Nested level(*this);
    size_t open = i_;
    ++i_;
    if (atWord("select")) {
      // The derived table's select gets this scope's parent, not this scope, so it can see outer
      // queries but not its sibling tables in the same FROM.
      Select inner = select(scope.parent, false);
      expectSymbol(")");
      acceptWord("as");
      // A derived table must have an alias; AS before it is optional.
      if (!atNameToken()) fail(peek(), "a derived table needs an alias, found");
      const Token& a = next();
      Source src;
      src.alias = a.value;
      // The derived table's column list is the inner select's metadata, so star expansion and
      // column typing work through it.
      src.derived = std::make_shared<TableInfo>();
      src.derived->name = a.value;
      src.derived->columns = inner.columns;
      scope.sources.push_back(src);
      return "(" + inner.sql + ") AS " + quoteName(a.value, sql_, a.offset);
    }
    (void)open;
    // A parenthesized join adds its sources straight into the enclosing scope.
    std::string inner = tableReference(scope);
    expectSymbol(")");
    return "(" + inner + ")";
  }
  // Owner and database parts are stripped by tableName.
  Name n = readName();
  std::string table = tableName(n);
  Source src;
  src.table = table;
  // Without an alias, the table's own name qualifies its columns.
  src.alias = table;
  // May be null for a table unknown to the schema; the table is still emitted and left for SQLite
  // to report.
  src.info = schema_.table(table);
  std::string out = emitTable(table, n.offset);
  // AS is optional, but after AS a name must follow.
  if (acceptWord("as") || atNameToken()) {
    if (!atNameToken()) fail(peek(), "expected an alias but found");
    const Token& a = next();
    src.alias = a.value;
    out += " AS " + quoteName(a.value, sql_, a.offset);
  }
  // Only "WITH (" begins hints; the hints are consumed and never emitted.
  if (atWord("with") && atSymbol("(", 1)) {
    // Table hints only tune locking on the server; the embedded file has nothing to tune.
    i_ += 2;
    do {
      // NOLOCK and READUNCOMMITTED are the only hints accepted.
      if (!atWord("nolock") && !atWord("readuncommitted")) fail(peek(), "unknown table hint");
      ++i_;
    } while (acceptSymbol(","));
    expectSymbol(")");
  }
  scope.sources.push_back(src);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Expressions

Frag Parser::orExpr(Scope& s) {
  // Every expression entered through expr counts one nesting level here, so parentheses, function
  // arguments and subqueries are bounded too.
  Nested level(*this);
  Frag a = andExpr(s);
  while (atWord("or")) {
    ++i_;
    Frag b = andExpr(s);
    a.sql = "(" + a.sql + " OR " + b.sql + ")";
    // A logical result is typed Integer and loses column, collation and literal marks; the offset
    // of the first operand is kept.
    a.type = SqlType::Integer;
    a.column = a.collated = a.stringLiteral = false;
  }
  return a;
}

// No Nested guard here: each andExpr is reached only through orExpr, which already counted the
// level.
Frag Parser::andExpr(Scope& s) {
  Frag a = notExpr(s);
  while (atWord("and")) {
    ++i_;
    Frag b = notExpr(s);
    a.sql = "(" + a.sql + " AND " + b.sql + ")";
    a.type = SqlType::Integer;
    a.column = a.collated = a.stringLiteral = false;
  }
  return a;
}

// NOT nests to the right, so "NOT NOT x" recurses, and each level is counted.
Frag Parser::notExpr(Scope& s) {
  if (atWord("not")) {
    Nested level(*this);
    size_t at = peek().offset;
    ++i_;
    Frag a = notExpr(s);
    Frag f;
    f.sql = "(NOT " + a.sql + ")";
    f.type = SqlType::Integer;
    f.offset = at;
    return f;
  }
  // EXISTS is refused by name; without this it would fail later as a reserved word.
  if (atWord("exists")) fail(peek(), "unknown construct");
  return predicate(s);
}

// Decides whether a comparison needs the TSQL_CI collation. Text against 'abc' does; text against
// a number or datetime does not, since those compare as numbers or dates; if either side is a
// collated column its declared collation already governs.
bool Parser::needsCi(const Frag& a, const Frag& b) const {
  if (a.collated || b.collated) return false;
  if (isNumeric(a.type) || isNumeric(b.type) || a.type == SqlType::DateTime || b.type == SqlType::DateTime) return false;
  return a.type == SqlType::Text || b.type == SqlType::Text;
}

// Only string literals are changed: "yyyy-mm-dd" gets " 00:00:00" appended and typed DateTime, a
// full date-time stays as is, and any other shape fails. Non-literals are returned unchanged.
Frag Parser::widenDate(const Frag& f) const {
  if (!f.stringLiteral) return f;
  Frag w = f;
  std::string v = f.literal;
  if (v.empty()) v = "1900-01-01 00:00:00";  // the server reads an empty text as its zero date
  else if (v.size() == 10 && matchesDate(v)) v += " 00:00:00";
  else if (!matchesDateTime(v))
    failAt(sql_, f.offset, "a date must be written yyyy-mm-dd or yyyy-mm-dd hh:mm:ss, found", f.sql);
  w.literal = v;
  w.sql = quoteLiteral(v);
  w.type = SqlType::DateTime;
  return w;
}

namespace {

// A literal that is a whole number's decimal text ("0", "-12").
bool isNumberText(const Frag& f) {
  // Accepts an optional '-' then digits with no leading zero: "0" and "-12" pass, while "", "-",
  // "007", "1.5" and " 1" fail.
  if (!f.stringLiteral || f.literal.empty()) return false;
  size_t i = f.literal[0] == '-' ? 1 : 0;
  // A bare "-" or a leading zero in a multi-digit number is refused.
  if (i == f.literal.size() || (f.literal[i] == '0' && f.literal.size() > i + 1)) return false;
  return f.literal.find_first_not_of("0123456789", i) == std::string::npos;
}

}  // namespace

// Builds a comparison for = <> != < > <= >=. Datetimes widen a literal on the other side, number
// texts take a shortcut, text meeting a number becomes a number, and uncollated text compares
// under TSQL_CI.
Frag Parser::compare(Frag a, const std::string& op, Frag b) {
  // Date literals on either side are widened before anything else so they compare with stored
  // datetimes.
  if (a.type == SqlType::DateTime) b = widenDate(b);
  if (b.type == SqlType::DateTime) a = widenDate(a);
  Frag f;
  f.offset = a.offset;
  // The text of a number equals a shorter number text exactly when the numbers are equal (the
  // size columns' test for a zero sum): compare the numbers, no text is made.
  if (b.digits && !a.digits) std::swap(a, b);
  // Example: CONVERT(varchar(3), x) = '0' has digitsOf x, width 3 and literal "0" of length 1 < 3,
  // so it emits "(x = 0)" instead of cutting and comparing text.
  if ((op == "=" || op == "<>" || op == "!=") && a.digits && isNumberText(b) &&
      static_cast<int>(b.literal.size()) < a.digitsWidth) {
    f.sql = "(" + a.digitsOf + " " + op + " " + b.literal + ")";
    f.type = SqlType::Integer;
    return f;
  }
  // A text meeting a number is compared as a number (the server's type precedence): a literal
  // is converted here, any other text when it is read, failing as there when it is not one.
  auto asNumber = [&](const Frag& textual, SqlType numeric) {
    // A literal is converted now by coerceTo, so a literal that is not a number fails at
    // translation time.
    if (textual.stringLiteral) return coerceTo(numeric, textual);
    Frag n;
    n.sql = "tsql_number(" + textual.sql + ")";
    n.type = SqlType::Real;
    n.offset = textual.offset;
    return n;
  };
  // Whichever side is text is converted, and takes the other side's numeric type when it is a
  // literal.
  if (isNumeric(a.type) && b.type == SqlType::Text) b = asNumber(b, a.type);
  else if (isNumeric(b.type) && a.type == SqlType::Text) a = asNumber(a, b.type);
  // The collation is attached to the left operand only; in SQLite an explicit COLLATE on either
  // operand decides the comparison.
  std::string left = needsCi(a, b) ? ci(a) : a.sql;
  f.sql = "(" + left + " " + op + " " + b.sql + ")";
  f.type = SqlType::Integer;
  return f;
}

// A comparison, [NOT] IN, [NOT] BETWEEN, [NOT] LIKE or IS [NOT] NULL after an additive expression;
// with none of these the operand is returned unchanged with its flags.
Frag Parser::predicate(Scope& s) {
  Frag a = additive(s);
  const Token& t = peek();
  // A comparison operator is applied once; "a = b = c" leaves the second '=' unread and the caller
  // fails on it.
  if (t.kind == TokenKind::Symbol &&
      (t.value == "=" || t.value == "<>" || t.value == "!=" || t.value == "<" || t.value == ">" ||
       t.value == "<=" || t.value == ">=")) {
    std::string op = next().value;
    Frag b = additive(s);
    return compare(std::move(a), op, std::move(b));
  }
  bool negated = false;
  // NOT is taken here only when IN, LIKE or BETWEEN follows; otherwise it belongs to an enclosing
  // notExpr.
  if (atWord("not") && (atWord("in", 1) || atWord("like", 1) || atWord("between", 1))) {
    ++i_;
    negated = true;
  }
  Frag f;
  f.offset = a.offset;
  f.type = SqlType::Integer;
  // IN takes a subquery, which sees this scope, or a list of additive expressions.
  if (acceptWord("in")) {
    expectSymbol("(");
    std::string inner;
    bool textItems = false;
    // The subquery's first column decides whether the left side needs TSQL_CI.
    if (atWord("select")) {
      Select sub = select(&s, false);
      inner = sub.sql;
      textItems = !sub.columns.empty() && sub.columns[0].type == SqlType::Text;
    } else {
      do {
        if (!inner.empty()) inner += ", ";
        Frag item = additive(s);
        // Against a datetime left side, list literals are widened to dates.
        if (a.type == SqlType::DateTime) item = widenDate(item);
        if (item.type == SqlType::Text) textItems = true;
        inner += item.sql;
      } while (acceptSymbol(","));
    }
    expectSymbol(")");
    Frag probe;
    probe.type = textItems ? SqlType::Text : SqlType::Unknown;
    std::string left = needsCi(a, probe) ? ci(a) : a.sql;
    f.sql = "(" + left + (negated ? " NOT IN (" : " IN (") + inner + "))";
    return f;
  }
  // Bounds are read as additive expressions, so the AND between them is consumed here and "x
  // BETWEEN 1 AND 2 AND y" still splits at the second AND.
  if (acceptWord("between")) {
    Frag lo = additive(s);
    expectWord("and");
    Frag hi = additive(s);
    // Both bounds widen against a datetime operand.
    if (a.type == SqlType::DateTime) lo = widenDate(lo), hi = widenDate(hi);
    std::string left = needsCi(a, lo) || needsCi(a, hi) ? ci(a) : a.sql;
    f.sql = "(" + left + (negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql + " AND " + hi.sql + ")";
    return f;
  }
  // A literal pattern without '[' keeps SQLite's LIKE; any other pattern, including a non-literal
  // one, goes through tsql_like, and NOT wraps the call.
  if (acceptWord("like")) {
    Frag pattern = additive(s);
    // SQLite's own LIKE knows % and _ only: a pattern that may hold a [class] is matched the
    // server's way.
    if (pattern.stringLiteral && pattern.literal.find('[') == std::string::npos)
      f.sql = "(" + a.sql + (negated ? " NOT LIKE " : " LIKE ") + pattern.sql + ")";
    else
      f.sql = std::string(negated ? "(NOT " : "(") + "tsql_like(" + a.sql + ", " + pattern.sql + "))";
    // ESCAPE is refused.
    if (atWord("escape")) fail(peek(), "unknown construct");
    return f;
  }
  if (negated) fail(peek(), "unexpected");
  // IS NULL and IS NOT NULL are the only IS forms.
  if (atWord("is")) {
    ++i_;
    bool isNot = acceptWord("not");
    expectWord("null");
    f.sql = "(" + a.sql + (isNot ? " IS NOT NULL)" : " IS NULL)");
    return f;
  }
  return a;
}

// Left-associative '+' and '-'. '-' is always numeric; '+' concatenates or adds according to the
// operand types known now, or leaves the choice to tsql_add at run time.
Frag Parser::additive(Scope& s) {
  Frag a = multiplicative(s);
  while (atSymbol("+") || atSymbol("-")) {
    const Token& opToken = next();
    Frag b = multiplicative(s);
    Frag f;
    f.offset = a.offset;
    // Subtraction is typed Real when either side is Real, otherwise Integer, whatever the
    // operands' own types.
    if (opToken.value == "-") {
      f.sql = "(" + a.sql + " - " + b.sql + ")";
      f.type = (a.type == SqlType::Real || b.type == SqlType::Real) ? SqlType::Real : SqlType::Integer;
    } else if (a.type == SqlType::DateTime || b.type == SqlType::DateTime) {
      // '+' with a datetime on either side is refused.
      failAt(sql_, opToken.offset, "adding to a datetime is not part of the dialect:", "+");
    } else if ((a.type == SqlType::Text || a.type == SqlType::Null) && (b.type == SqlType::Text || b.type == SqlType::Null) &&
               !(a.type == SqlType::Null && b.type == SqlType::Null)) {
      // Text with text, or text with NULL, concatenates; NULL plus NULL falls to the numeric
      // branch instead.
      f.sql = "(" + a.sql + " || " + b.sql + ")";  // two texts: concatenation
      f.type = SqlType::Text;
    } else if ((isNumeric(a.type) || a.type == SqlType::Null) && (isNumeric(b.type) || b.type == SqlType::Null)) {
      // Numbers, or a number and NULL, add.
      f.sql = "(" + a.sql + " + " + b.sql + ")";  // two numbers: addition
      f.type = (a.type == SqlType::Real || b.type == SqlType::Real) ? SqlType::Real : SqlType::Integer;
    } else {
      // Not known before the rows are read: decided per value, text meeting a number converts.
      f.sql = "tsql_add(" + a.sql + ", " + b.sql + ")";
      // Example: an Unknown-typed column + 1 gives tsql_add(col, 1) typed Integer, from the
      // numeric side.
      f.type = isNumeric(a.type) ? a.type : isNumeric(b.type) ? b.type : SqlType::Unknown;
    }
    a = std::move(f);
  }
  return a;
}

// Left-associative '*', '/' and '%'.
Frag Parser::multiplicative(Scope& s) {
  Frag a = unary(s);
  while (atSymbol("*") || atSymbol("/") || atSymbol("%")) {
    std::string op = next().value;
    Frag b = unary(s);
    Frag f;
    f.offset = a.offset;
    // Typed Real when either side is Real, otherwise Integer.
    f.type = (a.type == SqlType::Real || b.type == SqlType::Real) ? SqlType::Real : SqlType::Integer;
    // Division goes through tsql_div; '*' and '%' are written as SQLite operators.
    if (op == "/") f.sql = "tsql_div(" + a.sql + ", " + b.sql + ")";  // fails on zero, as the server does
    else f.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
    a = std::move(f);
  }
  return a;
}

// Prefix signs, applied right to left and each counted as a nesting level.
Frag Parser::unary(Scope& s) {
  // The sign is recognised only at the start of a factor, so "a - -b" reads the second '-' here.
  if (atSymbol("-") || atSymbol("+")) {
    Nested level(*this);
    const Token& op = next();
    Frag a = unary(s);
    // Unary '+' returns the operand unchanged, keeping its column and literal marks.
    if (op.value == "+") return a;
    Frag f = a;
    f.sql = "(-" + a.sql + ")";
    f.column = f.collated = f.stringLiteral = false;
    f.byteLength = 0;
    // Negating text or an unknown value gives an Unknown result; a number keeps its type.
    if (a.type == SqlType::Text || a.type == SqlType::Unknown) f.type = SqlType::Unknown;
    return f;
  }
  return primary(s);
}

// Literals, NULL, CASE, function calls, parenthesized expressions, scalar subqueries and column
// references.
Frag Parser::primary(Scope& s) {
  const Token& t = peek();
  Frag f;
  f.offset = t.offset;
  switch (t.kind) {
    // String literals keep their text in literal so widenDate, coerceTo and LIKE can inspect it.
    case TokenKind::String:
      ++i_;
      f.sql = quoteLiteral(t.value);
      f.type = SqlType::Text;
      f.stringLiteral = true;
      f.literal = t.value;
      return f;
    case TokenKind::Number:
      // Numbers beyond what the server holds are refused at translation time.
      if (!numberFits(t.value)) fail(t, "a number outside the range of the server's numbers:");
      ++i_;
      f.sql = t.value;
      // The text is emitted as written; a '.' or exponent makes it Real: "10" is Integer and "1.0"
      // is Real.
      f.type = t.value.find_first_of(".eE") == std::string::npos ? SqlType::Integer : SqlType::Real;
      return f;
    // Variables are refused; the dialect has none.
    case TokenKind::Variable:
      fail(t, "variables are not part of the dialect:");
    case TokenKind::End:
      fail(t, "expected an expression but found");
    case TokenKind::Symbol:
      // A parenthesis opens either a subquery or a grouped expression.
      if (t.value == "(") {
        ++i_;
        // A scalar subquery sees this scope and is typed by its first column.
        if (atWord("select")) {
          Select sub = select(&s, false);
          expectSymbol(")");
          f.sql = "(" + sub.sql + ")";
          if (!sub.columns.empty()) f.type = sub.columns[0].type;
          return f;
        }
        // The parenthesized expression is returned as it is, flags included, so "(col)" is still
        // treated as a column.
        Frag inner = expr(s);
        expectSymbol(")");
        // The fragment's SQL gains no parentheses here, since each operator already wraps its own
        // output.
        return inner;
      }
      fail(t, "expected an expression but found");
    case TokenKind::Identifier:
      // NULL is the only word literal; it is typed Null so '+' and CASE can see it.
      if (text::equalsIgnoringCase(t.value, "null")) {
        ++i_;
        f.sql = "NULL";
        f.type = SqlType::Null;
        return f;
      }
      // CASE must be checked before the function test.
      if (text::equalsIgnoringCase(t.value, "case")) return caseExpr(s);
      // A word followed by '(' is a function call; only the name is consumed, and function expects
      // the '('.
      if (atSymbol("(", 1)) {
        ++i_;
        return function(s, t);
      }
      // Any other reserved word cannot start an expression.
      if (isReserved(t.value)) fail(t, "unknown construct");
      [[fallthrough]];
    case TokenKind::Quoted:
      // Identifiers and quoted names read as a possibly dotted column name.
      return columnRef(s, readName());
  }
  fail(t, "unexpected");
}

// Emits a bracketed, possibly qualified column and looks up its metadata, innermost scope first; a
// name found nowhere keeps type Unknown and is still emitted.
Frag Parser::columnRef(Scope& s, const Name& n) {
  std::vector<std::string> p = n.parts;
  // "dbo.t.c" loses its owner part and becomes t.c.
  if (p.size() == 3 && text::equalsIgnoringCase(p[0], "dbo")) p.erase(p.begin());
  if (p.size() > 2) failAt(sql_, n.offset, "a column name with more than one qualifier:", n.parts[0]);
  Frag f;
  f.offset = n.offset;
  f.column = true;
  f.name = p.back();
  // Each part is bracketed separately: t.c becomes [t].[c].
  for (size_t k = 0; k < p.size(); ++k) {
    if (k) f.sql += ".";
    f.sql += quoteName(p[k], sql_, n.offset);
  }
  // Copies type, collation, storage size and scale from the schema's column; returns false for a
  // missing column so the search continues.
  auto fromInfo = [&](const ColumnInfo* c) {
    if (!c) return false;
    f.type = c->type;
    f.collated = c->collated;
    f.byteLength = c->byteLength;
    f.scale = c->scale;
    return true;
  };
  // The first scope, and the first source in it, holding the column wins.
  for (Scope* sc = &s; sc; sc = sc->parent) {
    // Only during ORDER BY are output names matched first, and only for unqualified names.
    if (p.size() == 1 && sc->outputsFirst) {
      for (const ColumnInfo& c : sc->outputs)
        if (text::equalsIgnoringCase(c.name, p[0]) && fromInfo(&c)) return f;
    }
    for (const Source& src : sc->sources) {
      // A qualified name looks only at sources whose alias matches its qualifier.
      if (p.size() == 2 && !text::equalsIgnoringCase(src.alias, p[0])) continue;
      const TableInfo* info = src.derived ? src.derived.get() : src.info;
      // Derived tables answer from their own column list, tables from the schema.
      if (info && fromInfo(info->column(p.back()))) return f;
    }
  }
  return f;  // unknown: the database reports a missing column itself
}

// Searched CASE, or simple CASE with a base expression. The result type is the first THEN or ELSE
// type that is neither Unknown nor Null: THEN NULL … THEN 'x' gives Text.
Frag Parser::caseExpr(Scope& s) {
  Frag f;
  f.offset = peek().offset;
  ++i_;  // CASE
  std::string out = "CASE";
  // A base expression means simple CASE; uncollated text is wrapped in TSQL_CI so the WHEN values
  // match by the host collation.
  if (!atWord("when")) {
    Frag base = expr(s);
    out += " " + ((base.type == SqlType::Text && !base.collated) ? ci(base) : base.sql);
  }
  // Stays Unknown when every branch is NULL or unknown.
  SqlType type = SqlType::Unknown;
  auto takeType = [&](const Frag& r) {
    if (type == SqlType::Unknown || type == SqlType::Null) type = r.type;
  };
  // At least one WHEN is required.
  if (!atWord("when")) fail(peek(), "expected WHEN but found");
  while (acceptWord("when")) {
    Frag w = expr(s);
    expectWord("then");
    Frag r = expr(s);
    takeType(r);
    out += " WHEN " + w.sql + " THEN " + r.sql;
  }
  // ELSE is optional and its type is considered after the branches.
  if (acceptWord("else")) {
    Frag e = expr(s);
    takeType(e);
    out += " ELSE " + e.sql;
  }
  expectWord("end");
  f.sql = "(" + out + " END)";
  f.type = type;
  return f;
}

// The replacement of IsNull(x, y) takes the type of x: an empty text stands for the zero date
// of a datetime and for 0 of a number; a number stands for its text in a text.
Frag Parser::coerceTo(SqlType type, const Frag& r) const {
  // Anything not matched below is returned unchanged.
  Frag c = r;
  // A datetime takes the widened date literal, an empty text becoming the zero date.
  if (type == SqlType::DateTime && r.stringLiteral) return widenDate(r);
  // For a number: blanks trimmed at both ends, an empty text becomes 0, and only digits, '.', '-'
  // and '+' are allowed. IsNull(n, ' 12 ') gives ifnull(n, 12) and IsNull(n, '') gives ifnull(n,
  // 0).
  if (isNumeric(type) && r.stringLiteral) {
    std::string v = r.literal;
    while (!v.empty() && v.back() == ' ') v.pop_back();
    while (!v.empty() && v.front() == ' ') v.erase(v.begin());
    if (v.empty()) v = "0";
    if (v.find_first_not_of("0123456789.-+") != std::string::npos)
      failAt(sql_, r.offset, "conversion of a text to a number fails for", r.sql);
    // The cleaned text is emitted bare, as a number.
    c.sql = v;
    c.type = type;
    c.stringLiteral = false;
    return c;
  }
  // A numeric literal meeting text becomes its quoted text: IsNull(name, 0) gives ifnull(name,
  // '0'). Columns and computed expressions are left as they are.
  if (type == SqlType::Text && (r.type == SqlType::Integer || r.type == SqlType::Real) && !r.column &&
      r.sql.find_first_not_of("0123456789.-") == std::string::npos) {
    c.sql = quoteLiteral(r.sql);
    c.type = SqlType::Text;
    c.stringLiteral = true;
    c.literal = r.sql;
  }
  return c;
}

// Shared by CONVERT and CAST; style is -1 when none was given. Supports the char family,
// numeric/decimal, the integer and float families and datetime; any other type fails.
Frag Parser::convertTo(const Token& at, const Token& typeName, int length, int scale, bool hasLength, Frag v, int style) {
  std::string type = text::lowerAscii(typeName.value);
  Frag f;
  f.offset = at.offset;
  // With a datetime value only styles 120, 20, 121 and 23 are accepted.
  if (style >= 0 && v.type == SqlType::DateTime && style != 120 && style != 20 && style != 121 && style != 23)
    failAt(sql_, at.offset, "date style " + std::to_string(style) + " is not part of the dialect:", typeName.value);
  // Text targets; the length defaults to 30 when none is given.
  if (type == "char" || type == "nchar" || type == "varchar" || type == "nvarchar") {
    // char and nchar are padded to n and so have a fixed storage size.
    int n = hasLength ? length : 30;
    bool pad = type == "char" || type == "nchar";
    f.type = SqlType::Text;
    if (pad) f.byteLength = n;
    // A styled datetime is cut from its stored text: style 23 keeps 10 characters, the others 19.
    // CONVERT(char(12), d, 23) gives substr(d, 1, 10) with two blanks appended.
    if (v.type == SqlType::DateTime && (style == 120 || style == 20 || style == 23 || style == 121)) {
      // Datetimes are stored as style 120 already ("yyyy-mm-dd hh:mi:ss", ASCII): cutting and
      // padding them needs no code-page arithmetic.
      int keep = std::min(n, style == 23 ? 10 : 19);
      // keep never exceeds n, so a shorter target simply cuts more.
      std::string cut = "substr(" + v.sql + ", 1, " + std::to_string(keep) + ")";
      // Only char(n) pads, and only when n is longer than what was kept.
      f.sql = pad && n > keep ? "(" + cut + " || '" + std::string(n - keep, ' ') + "')" : cut;
      return f;
    }
    // Integers become text with SQLite's own cast.
    if (v.type == SqlType::Integer) {
      // A whole number's text is ASCII digits: SQLite's own conversion, cut (and for char(n)
      // padded) to n characters, is the same as the code-page rule and far cheaper.
      std::string digits = "CAST(" + v.sql + " AS TEXT)";
      // char(n) appends n blanks and then cuts to n: CONVERT(char(5), 42) gives "42" followed by
      // three blanks.
      if (pad) {
        f.sql = "substr(" + digits + " || '" + std::string(n, ' ') + "', 1, " + std::to_string(n) + ")";
      } else {
        // A 64-bit integer's text has at most 20 characters, so from 20 on no cut is needed;
        // varchar(3) of 12345 gives '123'. The fragment is marked as digits for compare's
        // shortcut.
        f.sql = n >= 20 ? digits : "substr(" + digits + ", 1, " + std::to_string(n) + ")";
        f.digits = true;
        f.digitsOf = v.sql;
        f.digitsWidth = n;
      }
      return f;
    }
    // A numeric(p,s) becomes text with all its s decimals ("3.00").
    std::string value = v.scale >= 0 ? "tsql_fixed(" + v.sql + ", " + std::to_string(v.scale) + ")" : v.sql;
    // Everything else goes through tsql_char or tsql_varchar with the target length.
    f.sql = std::string(pad ? "tsql_char(" : "tsql_varchar(") + value + ", " + std::to_string(n) + ")";
    f.type = SqlType::Text;
    return f;
  }
  // Precision defaults to 18 and scale to 0; the result is typed Real and remembers its scale for
  // later text conversion.
  if (type == "numeric" || type == "decimal") {
    int p = hasLength ? length : 18;
    int sc = hasLength ? scale : 0;
    // readType allows lengths up to 8000, so precision is checked against 38 here.
    if (p > 38) fail(typeName, "a precision must lie from 1 to 38 for");
    // A scale larger than the precision is refused.
    if (sc > p) fail(typeName, "a scale must not exceed the precision for");
    f.sql = "tsql_numeric(" + v.sql + ", " + std::to_string(p) + ", " + std::to_string(sc) + ")";
    f.type = SqlType::Real;
    f.scale = sc;
    return f;
  }
  // Integer types cast to INTEGER and take their storage size from fixedLengthFromDeclared, e.g.
  // int 4 and bit 1.
  if (type == "int" || type == "smallint" || type == "bigint" || type == "tinyint" || type == "bit") {
    f.sql = "CAST(" + v.sql + " AS INTEGER)";
    f.type = SqlType::Integer;
    f.byteLength = fixedLengthFromDeclared(type);
    return f;
  }
  // Money and float types cast to REAL with their fixed sizes.
  if (type == "money" || type == "float" || type == "real" || type == "smallmoney") {
    f.sql = "CAST(" + v.sql + " AS REAL)";
    f.type = SqlType::Real;
    f.byteLength = fixedLengthFromDeclared(type);
    return f;
  }
  // A date literal is widened; other values pass through, retyped DateTime and no longer a column.
  if (type == "datetime" || type == "smalldatetime") {
    // widenDate fails on a literal that is not in a date shape.
    f = v.stringLiteral ? widenDate(v) : v;
    f.type = SqlType::DateTime;
    f.column = f.collated = false;
    return f;
  }
  // Any other target type, such as text or binary, is refused.
  fail(typeName, "conversion to a type outside the dialect:");
}

// Translates a call whose name token was consumed and whose '(' is next. Function names are
// matched case-insensitively against isnull, convert, cast, the aggregates, datalength and the
// simple table; anything else fails.
Frag Parser::function(Scope& s, const Token& nameToken) {
  // Lower-casing makes ISNULL, IsNull and isnull the same function.
  std::string name = text::lowerAscii(nameToken.value);
  expectSymbol("(");
  Frag f;
  f.offset = nameToken.offset;
  // Reads comma-separated expressions up to ')', with "f()" giving none, then checks the count
  // against min and max.
  auto args = [&](size_t min, size_t max) {
    std::vector<Frag> out;
    if (!atSymbol(")")) {
      do out.push_back(expr(s));
      while (acceptSymbol(","));
    }
    expectSymbol(")");
    if (out.size() < min || out.size() > max)
      fail(nameToken, "wrong number of arguments for");
    return out;
  };
  // Reads a type name and an optional (length[, scale]); without parentheses length and scale are
  // 0 and hasLength is false.
  auto readType = [&](int& length, int& scale, bool& hasLength) -> const Token& {
    const Token& t = next();
    if (t.kind != TokenKind::Identifier) fail(t, "expected a type name but found");
    hasLength = false;
    length = scale = 0;
    // The length must be 1 to 8000 and the scale 0 to 38, both plain digits.
    if (acceptSymbol("(")) {
      // The server's bounds: 8000 bytes of text, 38 digits of a number.
      length = smallNumber(next(), "a length", 1, 8000);
      hasLength = true;
      // A second number is the scale, as in numeric(10, 2).
      if (acceptSymbol(",")) scale = smallNumber(next(), "a scale", 0, 38);
      expectSymbol(")");
    }
    return t;
  };

  // IsNull becomes ifnull, with the replacement coerced to the first argument's type.
  if (name == "isnull") {
    auto a = args(2, 2);
    // Coercion depends on the first argument's type being known; an Unknown type leaves the
    // replacement unchanged.
    Frag r = coerceTo(a[0].type, a[1]);
    f.sql = "ifnull(" + a[0].sql + ", " + r.sql + ")";
    // The result takes the first argument's type when known, otherwise the replacement's.
    f.type = a[0].type != SqlType::Unknown && a[0].type != SqlType::Null ? a[0].type : r.type;
    return f;
  }
  // CONVERT(type, value[, style]); the style is a plain number from 0 to 999.
  if (name == "convert") {
    int length, scale;
    bool hasLength;
    const Token& type = readType(length, scale, hasLength);
    expectSymbol(",");
    Frag v = expr(s);
    int style = -1;
    // Styles are checked against the value's type in convertTo.
    if (acceptSymbol(",")) {
      style = smallNumber(next(), "a style number", 0, 999);
    }
    expectSymbol(")");
    return convertTo(nameToken, type, length, scale, hasLength, std::move(v), style);
  }
  // CAST(value AS type) never has a style.
  if (name == "cast") {
    Frag v = expr(s);
    expectWord("as");
    int length, scale;
    bool hasLength;
    const Token& type = readType(length, scale, hasLength);
    expectSymbol(")");
    return convertTo(nameToken, type, length, scale, hasLength, std::move(v), -1);
  }
  // COUNT(*), and COUNT, SUM, MAX, MIN and AVG with optional DISTINCT or ALL; the name is emitted
  // lower-cased.
  if (name == "count" || name == "sum" || name == "max" || name == "min" || name == "avg") {
    std::string inner;
    SqlType argType = SqlType::Unknown;
    // Only COUNT accepts '*'.
    if (name == "count" && atSymbol("*")) {
      ++i_;
      inner = "*";
    } else {
      // ALL is accepted and dropped.
      bool distinct = acceptWord("distinct");
      if (!distinct) acceptWord("all");
      Frag a = expr(s);
      argType = a.type;
      // SUM, MAX and MIN of a numeric(p,s) are numeric with the same scale.
      if (name != "count" && name != "avg") f.scale = a.scale;
      // DISTINCT is written inside the parentheses, before the argument.
      inner = (distinct ? "DISTINCT " : "") + a.sql;
      // MAX, MIN and DISTINCT of text follow the host collation, as its comparisons do.
      if ((name == "max" || name == "min" || distinct) && a.type == SqlType::Text && !a.collated)
        inner = (distinct ? "DISTINCT " : "") + ci(a);
    }
    expectSymbol(")");
    f.sql = name + "(" + inner + ")";
    // COUNT is Integer, AVG is Real, and the others take the argument's type.
    f.type = name == "count" ? SqlType::Integer : name == "avg" ? SqlType::Real : argType;
    return f;
  }
  // One row of the simple function table: T-SQL name, SQLite name, argument count bounds and
  // result type.
  struct Simple {
    const char* tsql;
    const char* sqlite;
    size_t min, max;
    SqlType type;  // Unknown: the type of the first argument
  };
  // Functions passed straight through after their argument count is checked; several map to tsql_*
  // helpers.
  static constexpr Simple kSimple[] = {
      {"len", "len", 1, 1, SqlType::Integer},          {"datalength", "datalength", 1, 1, SqlType::Integer},
      {"space", "space", 1, 1, SqlType::Text},         {"getdate", "getdate", 0, 0, SqlType::DateTime},
      {"substring", "tsql_substring", 3, 3, SqlType::Text}, {"right", "tsql_right", 2, 2, SqlType::Text},
      {"left", "tsql_left", 2, 2, SqlType::Text},
      {"ltrim", "ltrim", 1, 1, SqlType::Text},         {"rtrim", "rtrim", 1, 1, SqlType::Text},
      {"upper", "upper", 1, 1, SqlType::Text},         {"lower", "lower", 1, 1, SqlType::Text},
  };
  // DATALENGTH is handled before the table is searched, so its table row is never used.
  if (name == "datalength") {
    auto a = args(1, 1);
    // Fixed-size types have their storage size whatever the value: bit 1, smallint 2,
    // datetime 8, char(n) n …
    int bytes = a[0].type == SqlType::DateTime ? 8 : a[0].byteLength;
    // A fixed size becomes a constant that stays NULL for NULL: DATALENGTH(CONVERT(char(10), x))
    // gives 10. Other values are measured at run time.
    f.sql = bytes > 0 ? "(CASE WHEN (" + a[0].sql + ") IS NULL THEN NULL ELSE " + std::to_string(bytes) + " END)"
                      : "datalength(" + a[0].sql + ")";
    f.type = SqlType::Integer;
    return f;
  }
  // Linear search by lower-cased name.
  for (const Simple& fn : kSimple) {
    if (name != fn.tsql) continue;
    auto a = args(fn.min, fn.max);
    // The text of a number has no blanks to trim.
    if ((name == "ltrim" || name == "rtrim") && a[0].digits) return a[0];
    // Arguments are emitted in order, separated by ", ".
    f.sql = std::string(fn.sqlite) + "(";
    for (size_t k = 0; k < a.size(); ++k) f.sql += (k ? ", " : "") + a[k].sql;
    f.sql += ")";
    f.type = fn.type;
    return f;
  }
  // No matching function: the call is refused.
  fail(nameToken, "unknown function");
}

// ---------------------------------------------------------------------------------------------
// Other statements

Translation Parser::insertStatement() {
  // Single-row INSERT … VALUES or INSERT … SELECT; INTO is optional.
  ++i_;  // INSERT
  // Column values aimed at datetime columns are widened from date literals.
  acceptWord("into");
  Name n = readName();
  std::string table = tableName(n);
  // May be null; then no target types are known and no value is widened.
  const TableInfo* info = schema_.table(table);
  std::string out = "INSERT INTO " + emitTable(table, n.offset);
  std::vector<const ColumnInfo*> targets;
  // A '(' not followed by SELECT is a column list; "(SELECT …" is the source query.
  if (atSymbol("(") && !atWord("select", 1)) {
    ++i_;
    std::string cols;
    do {
      const Token& c = next();
      if (c.kind != TokenKind::Identifier && c.kind != TokenKind::Quoted) fail(c, "expected a column name but found");
      cols += (cols.empty() ? "" : ", ") + quoteName(c.value, sql_, c.offset);
      // Each listed column is resolved by name; an unknown one leaves a null entry so its value is
      // not widened.
      targets.push_back(info ? info->column(c.value) : nullptr);
    } while (acceptSymbol(","));
    expectSymbol(")");
    out += " (" + cols + ")";
  } else if (info) {
    // Without a column list the targets are all the table's columns in declared order.
    for (const ColumnInfo& c : info->columns) targets.push_back(&c);
  }
  // An empty scope: VALUES items have no columns to refer to.
  Scope scope;
  // Only one row of values is read.
  if (acceptWord("values")) {
    expectSymbol("(");
    std::string values;
    size_t k = 0;
    do {
      Frag v = expr(scope);
      // The k-th value meets the k-th target; extra values beyond the known targets are emitted
      // unchanged.
      if (k < targets.size() && targets[k] && targets[k]->type == SqlType::DateTime) v = widenDate(v);
      values += (values.empty() ? "" : ", ") + v.sql;
      ++k;
    } while (acceptSymbol(","));
    expectSymbol(")");
    out += " VALUES (" + values + ")";
  } else if (atWord("select") || (atSymbol("(") && atWord("select", 1))) {
    // An INSERT … SELECT may be wrapped in one pair of parentheses, which is not emitted.
    bool paren = acceptSymbol("(");
    // The source select has no parent scope and may not use INTO.
    out += " " + select(nullptr, false).sql;
    if (paren) expectSymbol(")");
  } else {
    fail(peek(), "expected VALUES or SELECT but found");
  }
  Translation t;
  t.sql = out;
  return t;
}

// DELETE [FROM] table [WHERE …].
Translation Parser::deleteStatement() {
  ++i_;  // DELETE
  // FROM is optional.
  acceptWord("from");
  Name n = readName();
  std::string table = tableName(n);
  // The scope holds only the target table, so WHERE columns are typed from its metadata.
  Scope scope;
  Source src;
  src.table = src.alias = table;
  src.info = schema_.table(table);
  scope.sources.push_back(src);
  Translation t;
  t.sql = "DELETE FROM " + emitTable(table, n.offset);
  // Without WHERE every row is deleted.
  if (acceptWord("where")) t.sql += " WHERE " + expr(scope).sql;
  return t;
}

// Only DROP TABLE, with owner parts stripped.
Translation Parser::dropStatement() {
  ++i_;  // DROP
  // Other DROP forms fail at TABLE.
  expectWord("table");
  Name n = readName();
  Translation t;
  t.sql = "DROP TABLE " + emitTable(tableName(n), n.offset);
  return t;
}

// CREATE TABLE with plain column declarations. Text columns get the TSQL_CI collation, "##" names
// become temporary tables, and constraints, defaults and identity are refused.
Translation Parser::createStatement() {
  ++i_;  // CREATE
  expectWord("table");
  Name n = readName();
  std::string table = tableName(n);
  // "##" at the start marks a global temporary table.
  bool temporary = table.rfind("##", 0) == 0;
  // tableName returned a non-empty name here, so reading its first character is within bounds.
  if (!temporary && table[0] == '#') failAt(sql_, n.offset, "local temporary tables are not part of the dialect:", table);
  expectSymbol("(");
  std::string cols;
  // Each column is a name, one type word and an optional size list.
  do {
    const Token& c = next();
    if (c.kind != TokenKind::Identifier && c.kind != TokenKind::Quoted) fail(c, "expected a column name but found");
    const Token& type = next();
    if (type.kind != TokenKind::Identifier) fail(type, "expected a type name but found");
    // The type word is written as given; SQLite accepts any type name.
    std::string decl = quoteName(c.value, sql_, c.offset) + " " + type.value;
    // Sizes are copied as written, numbers or MAX: varchar(20) and varchar(max) stay so.
    if (acceptSymbol("(")) {
      decl += "(";
      do {
        const Token& num = next();
        // MAX is accepted as a word, checked case-insensitively and copied as written.
        if (num.kind != TokenKind::Number && !isWord(num, "max")) fail(num, "expected a length but found");
        decl += num.value;
        // The comma is written to the output here because acceptSymbol below consumes it.
        if (atSymbol(",")) decl += ",";
      } while (acceptSymbol(","));
      expectSymbol(")");
      decl += ")";
    }
    // Text columns compare as the host database's collation does.
    if (typeFromDeclared(type.value) == SqlType::Text) decl += " COLLATE TSQL_CI";
    // NOT NULL and NULL are kept; neither is required.
    if (acceptWord("not")) {
      expectWord("null");
      decl += " NOT NULL";
    } else if (acceptWord("null")) {
      decl += " NULL";
    }
    // A name or constraint word after the declaration is refused.
    if (atNameToken() || atWord("primary") || atWord("default") || atWord("identity")) fail(peek(), "unknown construct");
    cols += (cols.empty() ? "" : ", ") + decl;
  } while (acceptSymbol(","));
  expectSymbol(")");
  Translation t;
  // Global temporary tables become SQLite TEMP tables.
  t.sql = std::string(temporary ? "CREATE TEMP TABLE " : "CREATE TABLE ") + emitTable(table, n.offset) + " (" + cols + ")";
  return t;
}

// EXEC name [arg, …]: the procedure and its arguments are handed back uninterpreted as a Procedure
// translation.
Translation Parser::execStatement() {
  ++i_;  // EXEC
  Name n = readName();
  Translation t;
  t.kind = Translation::Kind::Procedure;
  // The name goes through tableName, so "dbo.p" becomes p.
  t.procedure = tableName(n);
  // A call without arguments ends here.
  if (atEnd() || atSymbol(";")) return t;
  do {
    std::string param;
    // An argument may be named "@p = value"; the name keeps its '@'.
    if (peek().kind == TokenKind::Variable) {
      param = next().value;
      expectSymbol("=");
    }
    // The value is a single token: a string's content without quotes, a number's text, or a name.
    const Token& v = next();
    // Symbols, variables and the end are refused as argument values.
    if (v.kind == TokenKind::Symbol || v.kind == TokenKind::End || v.kind == TokenKind::Variable)
      fail(v, "expected a procedure argument but found");
    // Unnamed arguments get an empty name.
    t.arguments.emplace_back(param, v.value);
  } while (acceptSymbol(","));
  return t;
}

// sp_columns with one or more arguments, each a string, name or quoted name, optionally named "@p
// = …".
Translation Parser::columnsStatement() {
  ++i_;  // SP_COLUMNS
  Translation t;
  t.kind = Translation::Kind::Columns;
  t.procedure = "sp_columns";
  // At least one argument is read: at the end the End token fails the kind test.
  do {
    std::string param;
    if (peek().kind == TokenKind::Variable) {
      param = next().value;
      expectSymbol("=");
    }
    // Only the token's value is kept, so 'x', x and [x] give the same argument.
    const Token& v = next();
    if (v.kind != TokenKind::String && v.kind != TokenKind::Identifier && v.kind != TokenKind::Quoted)
      fail(v, "expected a table or column name but found");
    t.arguments.emplace_back(param, v.value);
  } while (acceptSymbol(","));
  return t;
}

}  // namespace

// Maps a declared type to an SqlType by substring, first match wins: "nvarchar(50)" gives Text,
// "datetime" DateTime, "bigint" Integer, "money" and "numeric(10,2)" Real.
SqlType typeFromDeclared(std::string_view declared) {
  std::string d = text::lowerAscii(declared);
  auto has = [&](const char* w) { return d.find(w) != std::string::npos; };
  // An empty declaration is Unknown.
  if (d.empty()) return SqlType::Unknown;
  // Text is tested first, so any declaration containing char, text or clob is Text.
  if (has("char") || has("text") || has("clob")) return SqlType::Text;
  // "date" or "time" anywhere means DateTime, including smalldatetime.
  if (has("date") || has("time")) return SqlType::DateTime;
  // Integer and bit types.
  if (has("int") || has("bit")) return SqlType::Integer;
  // "floa", "doub" and "dec" also catch float, double and decimal.
  if (has("real") || has("floa") || has("doub") || has("money") || has("dec") || has("numeric")) return SqlType::Real;
  return SqlType::Unknown;
}

// Storage size of a fixed-size declared type, 0 when it varies or is unknown. Names must match
// exactly, apart from case, except char(n) and nchar(n).
int fixedLengthFromDeclared(std::string_view declared) {
  std::string d = text::lowerAscii(declared);
  struct Size {
    std::string_view type;
    int bytes;
  };
  // Exact type names and their byte sizes.
  static constexpr Size kSizes[] = {{"bit", 1},      {"tinyint", 1},  {"smallint", 2},      {"int", 4},
                                    {"integer", 4},  {"bigint", 8},   {"smallmoney", 4},    {"money", 8},
                                    {"real", 4},     {"float", 8},    {"smalldatetime", 4}, {"datetime", 8}};
  // A declaration with a size or extra words, such as "int not null", does not match here.
  for (const Size& size : kSizes)
    if (d == size.type) return size.bytes;
  // char(n) and nchar(n): n bytes of the code page, blanks included.
  for (std::string_view fixed : {std::string_view("char("), std::string_view("nchar(")}) {
    // Only declarations starting "char(" or "nchar(" count; "varchar(10)" and bare "char" give 0.
    if (d.rfind(fixed, 0) != 0) continue;
    int n = 0;
    // Reads the digits after the parenthesis; "char(10)" gives 10, and accumulation stops once n
    // reaches 100000.
    for (size_t k = fixed.size(); k < d.size() && d[k] >= '0' && d[k] <= '9' && n < 100000; ++k) n = n * 10 + (d[k] - '0');
    return n;
  }
  return 0;
}

// Decimals of a numeric or decimal declaration, -1 for any other type: "numeric(10, 2)" gives 2
// and "decimal(5)" gives 0.
int scaleFromDeclared(std::string_view declared) {
  std::string d = text::lowerAscii(declared);
  // The declaration must start with numeric or decimal.
  if (d.rfind("numeric", 0) != 0 && d.rfind("decimal", 0) != 0) return -1;
  size_t comma = d.find(',');
  // With no comma there is no scale.
  if (comma == std::string::npos) return 0;  // numeric(p) and numeric have no decimals
  int scale = 0;
  // Blanks after the comma are skipped and reading stops at the first other non-digit; the value
  // is capped at 38.
  for (size_t k = comma + 1; k < d.size() && scale < 100; ++k) {
    if (d[k] == ' ') continue;
    if (d[k] < '0' || d[k] > '9') break;
    scale = scale * 10 + (d[k] - '0');
  }
  return std::min(scale, 38);
}

// Case-insensitive lookup by name; the first match is returned, null when none.
const ColumnInfo* TableInfo::column(std::string_view n) const {
  for (const ColumnInfo& c : columns)
    if (text::equalsIgnoringCase(c.name, n)) return &c;
  return nullptr;
}

// 1-based character position of a byte offset: counts the bytes before the offset that are not
// UTF-8 continuation bytes (10xxxxxx). In "aéb", byte offset 3, the 'b', is character 3.
size_t characterPosition(std::string_view text, size_t byteOffset) {
  size_t n = 1;
  // Offsets past the end count only the bytes that exist.
  for (size_t k = 0; k < byteOffset && k < text.size(); ++k)
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) ++n;
  return byteOffset >= text.size() ? n : n;
}

// Translates exactly one statement; anything outside the dialect throws DatabaseError.
Translation translate(std::string_view tsql, SchemaLookup& schema) {
  Parser p(tsql, schema);
  return p.statement();
}

}  // namespace db::sqlite
