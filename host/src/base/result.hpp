// A value or the text of the failure that prevented it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kivo {

// Success is judged by value_ alone, so a failure with an empty text is still a failure. The
// compiler warns when a returned Result is ignored.
template <class T>
class [[nodiscard]] Result {
 public:
  static Result success(T value) { return Result(std::move(value), {}); }
  static Result failure(std::string text) { return Result(std::nullopt, std::move(text)); }

  bool ok() const { return value_.has_value(); }
  // Ask ok() first: dereferencing the empty optional of a failure is undefined behaviour.
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const std::string& error() const { return error_; }

 private:
  Result(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}
  std::optional<T> value_;
  std::string error_;
};

using Done = Result<std::monostate>;
inline Done done() { return Done::success({}); }

}  // namespace kivo
