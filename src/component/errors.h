#pragma once
// The component's one error type and its two conventions: routines that do not show errors
// re-raise them with their name and statement number appended to the source, so that the one
// error box finally shown lists the chain of routines, innermost last.
#include <exception>
#include <string>

namespace vq {

class ComponentError : public std::exception {
 public:
  ComponentError(long number, std::string description, std::string source, int statement = 0)
      : number_(number), description_(std::move(description)), source_(std::move(source)), statement_(statement) {}

  long number() const { return number_; }
  const std::string& description() const { return description_; }
  const std::string& source() const { return source_; }
  // The statement number at which the error arose in the routine that raised it last.
  int statement() const { return statement_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  long number_;
  std::string description_;
  std::string source_;
  int statement_;
};

// Source of errors that arise in the component itself, and of database errors.
inline constexpr const char* kComponentSource = "Velquist";
inline constexpr const char* kDatabaseSource = "Velquist.Database";

// Any exception as the component's error: a database error keeps its number and text.
ComponentError asComponentError(std::exception_ptr error);

// Call inside a catch block: re-raises the error being handled with the same number and
// description and the source "<source> --> <routine>[<statement>]".
[[noreturn]] void RaiseWithSource(const std::string& routine, int statement);

// The component's error box. With no error (a null pointer) it shows nothing and returns
// false. Otherwise it shows, with the critical icon and an OK button, titled `title`: `text`,
// an empty line, then "错误源:" source, "错误行号:" statement, "错误编号:" number and
// "错误描述:" description, lines separated by CR LF; and returns true. `statement` is the
// statement number in the routine that shows the box.
bool ShowErrorBox(std::exception_ptr pending, const std::string& text, const std::string& title, int statement = 0);

// How many error boxes this process has shown: a run that showed one has failed, whatever the
// routine that showed it went on to do.
long errorBoxesShown();

// The text of the box for an error (the part after `text`), for tests and logs.
std::string errorBoxText(const ComponentError& error, const std::string& text, int statement);

}  // namespace vq
