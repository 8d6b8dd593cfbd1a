#pragma once

#include <optional>

namespace zub {

/// How a command, or a step of one, ended. Whoever answers `failed` has already printed why.
enum class [[nodiscard]] Status{ok, failed};

[[nodiscard]] constexpr bool failed(Status status) { return status == Status::failed; }

/// A failure that has been reported. It converts to `Status::failed` and to an empty optional, so
/// `return fail(...)` suits functions of either result type.
struct [[nodiscard]] Failure {
  constexpr operator Status() const { return Status::failed; }

  template <class T>
  constexpr operator std::optional<T>() const {
    return std::nullopt;
  }
};

}  // namespace zub
