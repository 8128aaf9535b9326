#pragma once
// The output-field catalogue: for every report type, the fields a user may pick as output
// columns, each with the SQL expression behind it. The fields are written as data, one row per
// field in the order the field list offers them; one engine turns a type's rows into the
// OutPutFieldTable of the current user, leaving out the fields his rights, the installation's
// options, the edition or the host database's columns withhold.
#include <cstdint>
#include <span>
#include <string>

#include "component/output_fields.h"

namespace vq {

// How a field's expression is made from its group columns.
enum class Form : std::uint8_t {
  Text,  // IsNull(group,'')
  Zero,  // IsNull(group,0)
  AsIs,  // the group columns themselves are the expression
  Own,   // an expression of its own; "%Q" in it stands for the quantity sum
};

enum Kind : char { Descriptive = '1', Numeric = '2' };

// What a field needs to be offered; every part that is set must hold.
struct Gate {
  const char* right = nullptr;     // a module right of the user
  const char* option = nullptr;    // an installation option that must read 1
  const char* table = nullptr;     // a document table of the host database that must have `column`
  const char* column = nullptr;
  int edition = -1;                // offered only in this edition
  // Franchise rule of the shop receipt and return reports: in franchise mode the field needs,
  // besides the rest, this option not to be 0 and this right.
  const char* leagueOption = nullptr;
  const char* leagueRight = nullptr;
};

constexpr Gate right(const char* r) { return Gate{.right = r}; }
constexpr Gate optionAndRight(const char* o, const char* r) { return Gate{.right = r, .option = o}; }
constexpr Gate hasColumn(const char* t, const char* c) { return Gate{.table = t, .column = c}; }
constexpr Gate inEdition(int e) { return Gate{.edition = e}; }
constexpr Gate franchiseSettlement(const char* r, const char* leagueOption, const char* leagueRight) {
  return Gate{.right = r, .leagueOption = leagueOption, .leagueRight = leagueRight};
}

struct FieldRow {
  const char* caption;
  Form form;
  const char* group;                  // group columns; "" for an aggregate
  const char* expression = nullptr;   // Form::Own only
  Kind kind = Descriptive;
  Gate gate = {};
};

// The catalogue routines that build the field lists, in the order the query window runs them.
enum class CatalogueRoutine : std::uint8_t {
  LoadDocumentFields,
  Get_OutPutFields1,
  Get_OutPutFields2,
  Get_OutPutFields3,
  LoadShopSupplyFields,
  LoadCompanyPriceFields,
};

struct TypeFields {
  std::int16_t type;
  CatalogueRoutine routine;
  const char* subroutine;  // the routine that builds it for its parent, when there is one
  std::span<const FieldRow> rows;
};

// The field lists of each family of documents.
std::span<const TypeFields> ordersPurchasingFields();
std::span<const TypeFields> warehouseDistributionFields();
std::span<const TypeFields> shopDocumentFields();
std::span<const TypeFields> priceFields();
std::span<const TypeFields> financeFields();
std::span<const TypeFields> masterDataFields();

// The field list of a report type, or nullptr when no family has one.
const TypeFields* findTypeFields(int type);

// What decides whether a gated field is offered: the user's rights, the options, the host
// database's columns, the edition and franchise mode. The engine asks each question once.
class GateAnswers {
 public:
  virtual ~GateAnswers() = default;
  virtual bool hasRight(const std::string& moduleId) = 0;
  virtual std::string option(const std::string& name) = 0;
  virtual bool hasColumn(const std::string& table, const std::string& column) = 0;
  virtual int edition() = 0;
  virtual bool league() = 0;
};

// The quantity sum over the size columns S1 … Sn: "IsNull(S1 ,0)  + IsNull(S2 ,0) " …
std::string QuantitySum(int sizeCount);

// A row's expression with the quantity sum in place of "%Q".
std::string fieldExpression(const FieldRow& row, const std::string& quantitySum);

// The offered fields of a type's rows for the given answers (withheld fields left out).
OutPutFieldTable buildFieldTable(std::span<const FieldRow> rows, GateAnswers& answers, const std::string& quantitySum);

}  // namespace vq
