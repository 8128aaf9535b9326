#include "query/goods_query.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "platform/db/error.h"

namespace vq {
namespace {

bool wordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '@' || c == '#' || c == '$' || u >= 0x80;
}

bool equalsCi(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A word of the statement outside parentheses, quotes and brackets.
struct Word {
  size_t begin, end;
};

// The top-level words of `s` (identifiers and keywords; bracketed names and parenthesised
// parts are skipped). False when a quote, bracket or parenthesis is left open.
bool topWords(std::string_view s, std::vector<Word>& words) {
  int depth = 0;
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\'') {
      size_t j = i + 1;
      for (;; ++j) {
        if (j >= s.size()) return false;
        if (s[j] == '\'') {
          if (j + 1 < s.size() && s[j + 1] == '\'') { ++j; continue; }
          break;
        }
      }
      i = j + 1;
    } else if (c == '[') {
      const size_t j = s.find(']', i);
      if (j == std::string_view::npos) return false;
      i = j + 1;
    } else if (c == '(') {
      ++depth, ++i;
    } else if (c == ')') {
      if (--depth < 0) return false;
      ++i;
    } else if (wordChar(c)) {
      size_t j = i;
      while (j < s.size() && wordChar(s[j])) ++j;
      if (depth == 0 && (i == 0 || s[i - 1] != '.')) words.push_back({i, j});
      i = j;
    } else {
      ++i;
    }
  }
  return depth == 0;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view unbracketed(std::string_view s) {
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') return s.substr(1, s.size() - 2);
  return s;
}

// The name a table is referred to by: its alias, else the last part of its name. Empty when
// the reference is not a plain "[dbo.]name [[AS] alias]" or "(…) alias".
std::string referenceName(std::string_view ref) {
  ref = trim(ref);
  std::vector<std::string_view> parts;
  for (size_t i = 0; i < ref.size();) {
    if (std::isspace(static_cast<unsigned char>(ref[i]))) { ++i; continue; }
    size_t j = i;
    int depth = 0;
    while (j < ref.size() && (depth > 0 || !std::isspace(static_cast<unsigned char>(ref[j])))) {
      if (ref[j] == '[') {
        const size_t k = ref.find(']', j);
        j = k == std::string_view::npos ? ref.size() : k + 1;
        continue;
      }
      if (ref[j] == '(') ++depth;
      if (ref[j] == ')') --depth;
      ++j;
    }
    parts.push_back(ref.substr(i, j - i));
    i = j;
  }
  if (parts.size() == 3 && equalsCi(parts[1], "as")) parts.erase(parts.begin() + 1);
  if (parts.size() == 2) {
    const std::string_view alias = unbracketed(parts[1]);
    for (char c : alias)
      if (!wordChar(c)) return {};
    return std::string(alias);
  }
  if (parts.size() != 1 || parts[0].front() == '(') return {};
  std::string_view name = parts[0];
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(dot + 1);
  name = unbracketed(name);
  for (char c : name)
    if (!wordChar(c)) return {};
  return std::string(name);
}

// Whether `text` names a column of the table referred to as `name` ("name." or "[name].").
bool mentions(std::string_view text, std::string_view name) {
  for (size_t i = 0; i + name.size() <= text.size(); ++i) {
    if (!equalsCi(text.substr(i, name.size()), name)) continue;
    if (i > 0 && wordChar(text[i - 1])) continue;
    size_t j = i + name.size();
    if (j < text.size() && text[j] == ']') ++j;
    if (j < text.size() && text[j] == '.') return true;
  }
  return false;
}

// An equality "outer = inner" (either way round) whose one side names the table `name` and whose
// other does not, as "outer IN (SELECT inner FROM ref)": the rows the join would keep, without
// joining. Empty when the condition is anything else.
std::string membershipTest(std::string_view condition, std::string_view name, std::string_view ref) {
  size_t at = std::string_view::npos;
  int depth = 0;
  for (size_t i = 0; i < condition.size(); ++i) {
    const char c = condition[i];
    if (c == '\'') {
      const size_t j = condition.find('\'', i + 1);
      if (j == std::string_view::npos) return {};
      i = j;
    } else if (c == '[') {
      const size_t j = condition.find(']', i + 1);
      if (j == std::string_view::npos) return {};
      i = j;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (depth == 0 && (c == '<' || c == '>' || c == '!')) {
      return {};
    } else if (depth == 0 && c == '=') {
      if (at != std::string_view::npos) return {};
      at = i;
    }
  }
  if (at == std::string_view::npos) return {};
  std::vector<Word> words;
  if (!topWords(condition, words)) return {};
  for (const Word& w : words) {
    const std::string_view word = condition.substr(w.begin, w.end - w.begin);
    if (equalsCi(word, "and") || equalsCi(word, "or") || equalsCi(word, "not")) return {};
  }
  std::string_view left = trim(condition.substr(0, at)), right = trim(condition.substr(at + 1));
  const bool l = mentions(left, name), r = mentions(right, name);
  if (l == r || left.empty() || right.empty()) return {};
  if (l) std::swap(left, right);
  return std::string(left) + " IN (SELECT " + std::string(right) + " FROM " + std::string(ref) + ")";
}

struct Join {
  enum class Kind { First, Inner, Left } kind;
  std::string_view ref;        // the table (or derived table) with its alias
  std::string_view condition;  // after ON
  std::string name;            // what columns are qualified with
  enum class Fate { Keep, Drop, Member } fate = Fate::Keep;
  std::string membership;  // Member: the test that stands for the join
};

}  // namespace

std::string NarrowGoodsQuery(const std::string& query) {
  const std::string_view q = query;
  std::vector<Word> words;
  if (!topWords(q, words) || words.empty()) return query;
  auto word = [&](size_t k) { return q.substr(words[k].begin, words[k].end - words[k].begin); };
  auto is = [&](size_t k, std::string_view w) { return k < words.size() && equalsCi(word(k), w); };
  if (!is(0, "select")) return query;

  // The clauses: SELECT list, FROM, an optional WHERE, nothing after it.
  size_t from = 0, where = 0;
  for (size_t k = 1; k < words.size(); ++k) {
    const std::string_view w = word(k);
    for (std::string_view stop : {"group", "order", "having", "union", "except", "intersect", "into", "right", "full",
                                  "cross", "outer", "apply", "with", "select", "distinct", "top", "option"}) {
      // "LEFT OUTER JOIN" is the one OUTER allowed.
      if (equalsCi(w, stop) && !(equalsCi(w, "outer") && is(k - 1, "left"))) return query;
    }
    if (equalsCi(w, "from")) {
      if (from) return query;
      from = k;
    } else if (equalsCi(w, "where")) {
      if (where || !from) return query;
      where = k;
    }
  }
  if (!from) return query;
  const size_t fromEnd = where ? words[where].begin : q.size();
  const std::string_view selectList = trim(q.substr(words[0].end, words[from].begin - words[0].end));
  const std::string_view condition = where ? trim(q.substr(words[where].end)) : std::string_view();
  // A comma at the top of the FROM part is an old-style join: left alone.
  {
    int depth = 0;
    bool quoted = false, bracketed = false;
    for (size_t i = words[from].end; i < fromEnd; ++i) {
      const char c = q[i];
      if (quoted) quoted = c != '\'';
      else if (bracketed) bracketed = c != ']';
      else if (c == '\'') quoted = true;
      else if (c == '[') bracketed = true;
      else if (c == '(') ++depth;
      else if (c == ')') --depth;
      else if (c == ',' && depth == 0) return query;
    }
  }

  // The joins of the FROM part.
  std::vector<Join> joins;
  size_t refBegin = words[from].end;
  Join::Kind kind = Join::Kind::First;
  auto close = [&](size_t end) -> bool {
    std::string_view part = q.substr(refBegin, end - refBegin);
    std::string_view ref = part, on;
    if (kind != Join::Kind::First) {
      size_t onAt = std::string_view::npos;
      for (size_t k = from + 1; k < words.size() && words[k].begin < end; ++k)
        if (words[k].begin >= refBegin && is(k, "on")) {
          onAt = words[k].begin;
          break;
        }
      if (onAt == std::string_view::npos) return false;
      ref = q.substr(refBegin, onAt - refBegin);
      on = trim(q.substr(onAt + 2, end - onAt - 2));
    }
    Join j{kind, trim(ref), on, referenceName(ref)};
    if (j.name.empty()) return false;
    joins.push_back(std::move(j));
    return true;
  };
  for (size_t k = from + 1; k < words.size() && words[k].begin < fromEnd; ++k) {
    Join::Kind next;
    size_t last;
    if (is(k, "inner") && is(k + 1, "join")) next = Join::Kind::Inner, last = k + 1;
    else if (is(k, "join")) next = Join::Kind::Inner, last = k;
    else if (is(k, "left") && is(k + 1, "join")) next = Join::Kind::Left, last = k + 1;
    else if (is(k, "left") && is(k + 1, "outer") && is(k + 2, "join")) next = Join::Kind::Left, last = k + 2;
    else continue;
    if (!close(words[k].begin)) return query;
    kind = next;
    refBegin = words[last].end;
    k = last;
  }
  if (!close(fromEnd) || joins.size() < 2) return query;

  // The goods number must come from a table of the FROM part.
  {
    const size_t dot = selectList.rfind('.');
    if (dot == std::string_view::npos || !equalsCi(unbracketed(trim(selectList.substr(dot + 1))), "goods_no")) return query;
    bool known = false;
    for (const Join& j : joins) known = known || mentions(selectList, j.name);
    if (!known) return query;
  }

  // Tables nobody reads leave, repeatedly: a LEFT JOIN adds no goods number and removes none;
  // an INNER JOIN on one equality only asks whether its table has a matching row, an IN test.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t t = 1; t < joins.size(); ++t) {
      Join& j = joins[t];
      if (j.fate != Join::Fate::Keep) continue;
      bool read = mentions(selectList, j.name) || mentions(condition, j.name);
      for (size_t o = 0; o < joins.size() && !read; ++o)
        if (o != t && joins[o].fate != Join::Fate::Drop && mentions(joins[o].condition, j.name)) read = true;
      if (read) continue;
      if (j.kind == Join::Kind::Left) {
        j.fate = Join::Fate::Drop;
      } else {
        j.membership = membershipTest(j.condition, j.name, j.ref);
        if (j.membership.empty()) continue;
        j.fate = Join::Fate::Member;
      }
      changed = true;
    }
  }
  bool narrower = false;
  for (const Join& j : joins) narrower = narrower || j.fate != Join::Fate::Keep;
  if (!narrower) return query;

  std::string out = "SELECT " + std::string(selectList) + " FROM " + std::string(joins[0].ref);
  std::string tests;
  for (size_t t = 1; t < joins.size(); ++t) {
    const Join& j = joins[t];
    if (j.fate == Join::Fate::Keep) {
      out += (j.kind == Join::Kind::Left ? " LEFT JOIN " : " INNER JOIN ") + std::string(j.ref) + " ON " +
             std::string(j.condition);
    } else if (j.fate == Join::Fate::Member) {
      tests += " AND " + j.membership;
    }
  }
  if (!condition.empty()) out += " WHERE (" + std::string(condition) + ")" + tests;
  else if (!tests.empty()) out += " WHERE " + tests.substr(5);
  return out;
}

bool GoodsQueryHasRows(db::Connection& connection, std::string& query) {
  const std::string narrow = NarrowGoodsQuery(query);
  if (narrow != query) {
    try {
      auto rs = connection.open(narrow);
      const bool any = rs->isOpen() && !rs->eof();
      rs->close();
      query = narrow;
      return any;
    } catch (const db::DatabaseError& e) {
      // A time-out would only come again; anything else (a name that needed a table the narrower
      // form left out) leaves the query as it is.
      if (e.number() == db::errors::kTimeout) throw;
    }
  }
  auto rs = connection.open(query);
  const bool any = rs->isOpen() && !rs->eof();
  rs->close();
  return any;
}

}  // namespace vq
