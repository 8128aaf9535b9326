#pragma once
// A recordset kept in memory: the wizards' caption recordsets, and their results once read, so
// that the grid and the export can go over them again after the work tables are gone.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace vq {

class MemoryRecordset : public db::Recordset {
 public:
  MemoryRecordset() = default;
  explicit MemoryRecordset(std::vector<std::string> fields) : fields_(std::move(fields)) {}
  // Reads every remaining row of `source`.
  static MemoryRecordset readAll(db::Recordset& source);

  void addRow(std::vector<db::Value> row) { rows_.push_back(std::move(row)); }
  const std::vector<std::vector<db::Value>>& rows() const { return rows_; }

  using db::Recordset::field;
  bool isOpen() const override { return open_; }
  bool eof() const override { return row_ >= rows_.size(); }
  void moveNext() override {
    if (!eof()) ++row_;
  }
  void moveFirst() override { row_ = 0; }
  long long recordCount() override { return static_cast<long long>(rows_.size()); }
  int fieldCount() const override { return static_cast<int>(fields_.size()); }
  const std::string& fieldName(int index) const override { return fields_.at(index); }
  const db::Value& field(int index) const override {
    if (eof()) throw std::out_of_range("no current record");
    return rows_[row_].at(index);
  }
  void close() override { open_ = false; }

 private:
  std::vector<std::string> fields_;
  std::vector<std::vector<db::Value>> rows_;
  std::size_t row_ = 0;
  bool open_ = true;
};

inline MemoryRecordset MemoryRecordset::readAll(db::Recordset& source) {
  std::vector<std::string> fields;
  for (int c = 0; c < source.fieldCount(); ++c) fields.push_back(source.fieldName(c));
  MemoryRecordset out(std::move(fields));
  for (; source.isOpen() && !source.eof(); source.moveNext()) {
    std::vector<db::Value> row;
    row.reserve(out.fields_.size());
    for (int c = 0; c < source.fieldCount(); ++c) row.push_back(source.field(c));
    out.rows_.push_back(std::move(row));
  }
  return out;
}

}  // namespace vq
