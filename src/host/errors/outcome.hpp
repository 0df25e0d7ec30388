// How the Linux program reports what went wrong: a function that can fail
// returns an Outcome, which holds either its value or a Failure, a message
// written for the user ("--rows: '30' is not 25, 43 or 50"). The caller
// passes a failure up (adding to the message where it knows more) until
// main, the one place that prints it and chooses the exit status. Nothing
// below main exits or throws for a failure; the only exceptions are the
// emulated PC's own ends of a run (emu::ProgramEnded and the front end's
// stops), caught where RunProgram is called.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace host {

struct Failure {
  std::string Message;
};

inline Failure Fail(std::string message) {
  return Failure{std::move(message)};
}

// A T, or the Failure that kept it from being made.
template <typename T = void> class [[nodiscard]] Outcome {
public:
  Outcome(T value) : held_(std::move(value)) {}
  Outcome(Failure failure) : held_(std::move(failure)) {}

  explicit operator bool() const { return held_.index() == 0; }
  T &operator*() { return std::get<0>(held_); }
  const T &operator*() const { return std::get<0>(held_); }
  T *operator->() { return &std::get<0>(held_); }
  const T *operator->() const { return &std::get<0>(held_); }
  // What went wrong; empty when it did not fail.
  const std::string &Error() const {
    static const std::string none;
    return *this ? none : std::get<1>(held_).Message;
  }
  Failure TakeFailure() { return std::move(std::get<1>(held_)); }

private:
  std::variant<T, Failure> held_;
};

// Done or not, with nothing to give back.
template <> class [[nodiscard]] Outcome<void> {
public:
  Outcome() = default;
  Outcome(Failure failure) : failed_(true), failure_(std::move(failure)) {}

  explicit operator bool() const { return !failed_; }
  const std::string &Error() const { return failure_.Message; }
  Failure TakeFailure() { return std::move(failure_); }

private:
  bool failed_ = false;
  Failure failure_;
};

using Done = Outcome<void>;

} // namespace host
