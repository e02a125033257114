// The tool's one way to fail: a result holds either its value or a Failure,
// which carries the message and the exit status, so that whoever gives up
// says why once, and the tool prints it once.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "failure/exit_status.h"

namespace tavixlist {

struct Failure {
    // What was refused or went wrong; the tool puts "tavixlist COMMAND: "
    // before it on standard error.
    std::string message;
    int status = kExitFailed;
    // A usage error: the command's usage and where to read more follow it.
    bool usage = false;
};

inline Failure UsageFailure(std::string message) { return {std::move(message), kExitFailed, true}; }

template <typename T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    Expected(Failure failure) : held_(std::in_place_index<1>, std::move(failure)) {}

    bool has_value() const noexcept { return held_.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    T &operator*() & { return std::get<0>(held_); }
    const T &operator*() const & { return std::get<0>(held_); }
    T &&operator*() && { return std::get<0>(std::move(held_)); }
    T *operator->() { return &std::get<0>(held_); }
    const T *operator->() const { return &std::get<0>(held_); }

    const Failure &failure() const & { return std::get<1>(held_); }
    Failure &&failure() && { return std::get<1>(std::move(held_)); }

private:
    std::variant<T, Failure> held_;
};

// Done, or why not.
template <>
class [[nodiscard]] Expected<void> {
public:
    Expected() = default;
    Expected(Failure failure) : failure_(std::move(failure)) {}

    bool has_value() const noexcept { return !failure_.has_value(); }
    explicit operator bool() const noexcept { return has_value(); }

    const Failure &failure() const & { return *failure_; }
    Failure &&failure() && { return std::move(*failure_); }

private:
    std::optional<Failure> failure_;
};

}  // namespace tavixlist
