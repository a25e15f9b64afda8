#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace orvexa {

// The outcome of an operation that can fail: a value or an error, never both.
// Used at module borders instead of exceptions.
template <class T, class E>
class Result {
  static_assert(!std::is_same_v<T, E>, "value and error types must differ");

 public:
  static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
  static Result failure(E error) { return Result(std::in_place_index<1>, std::move(error)); }

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return *std::get_if<0>(&state_); }
  const T& value() const& { return *std::get_if<0>(&state_); }
  T&& value() && { return std::move(*std::get_if<0>(&state_)); }

  E& error() & { return *std::get_if<1>(&state_); }
  const E& error() const& { return *std::get_if<1>(&state_); }
  E&& error() && { return std::move(*std::get_if<1>(&state_)); }

 private:
  template <std::size_t I, class U>
  Result(std::in_place_index_t<I> index, U&& payload) : state_(index, std::forward<U>(payload)) {}

  std::variant<T, E> state_;
};

}  // namespace orvexa
