#pragma once
// The goods-number query of a report with sizes ("SELECT goods.[Goods_No] FROM … WHERE …") in a
// narrower form that reads the same set of goods numbers: joins that only add columns nobody
// reads are left out, and a detail table that only decides whether a document line has any row
// becomes an IN test instead of a join over every detail row. Every reader of the query
// (the count of size classes, the size header rows) asks only which goods it names, never how
// often.
#include <string>

#include "platform/db/connection.h"

namespace vq {

// The narrower form of `query`, or `query` itself when it has no such form or is not a plain
// SELECT of one goods number over INNER and LEFT joins (GROUP BY, UNION, other joins, hints).
std::string NarrowGoodsQuery(const std::string& query);

// Whether the goods query has a row. Its narrower form is run when there is one and replaces
// `query`; when the narrower form fails to run (an unqualified name of a table it left out),
// the query runs as it is. A time-out fails as it would for the query itself.
bool GoodsQueryHasRows(db::Connection& connection, std::string& query);

}  // namespace vq
