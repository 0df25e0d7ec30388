// Host calls that a file system which does not answer (a network mount
// whose server has gone) can hold up for ever are made on threads of their
// own; the program's thread waits for them with a bound, so it can always
// take Ctrl-C and go on. A call that does not answer in time goes on alone
// and its result is dropped; it holds nothing of its caller's.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace host {

// How long a file system may take to answer before it counts as not ready.
constexpr std::chrono::milliseconds AnswerBound{2000};
// How often the waiting thread looks at the terminal meanwhile.
constexpr std::chrono::milliseconds WaitSlice{50};

// Called on the waiting thread every WaitSlice while it waits (the front
// end takes the keys typed meanwhile; Ctrl-C ends the run from there by
// throwing). None: nothing is called.
void SetWhileWaiting(std::function<void()> hook);
void WhileWaiting();

// A call on a thread of its own, started at once, and its answer once it
// has come. What the call uses it owns: the answer may come long after
// everyone stopped waiting for it, or never.
template <class R> class Answer {
public:
  explicit Answer(std::function<R()> call);
  // Waits up to bound for the answer, calling WhileWaiting meanwhile (which
  // may throw: the call goes on alone); true once it is there.
  bool Within(std::chrono::milliseconds bound = AnswerBound);
  // Whether it is there, without waiting.
  bool Came();
  // The answer; only once it came.
  R &Value() { return state_->Value; }

private:
  struct State {
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
    R Value{};
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Starts a thread, or says there is none to be had (false).
bool StartThread(std::function<void()> run);

template <class R> Answer<R>::Answer(std::function<R()> call) {
  std::shared_ptr<State> state = state_;
  bool started = StartThread([state, call] {
    R value = call();
    std::lock_guard<std::mutex> hold(state->Lock);
    state->Value = std::move(value);
    state->Done = true;
    state->Finished.notify_all();
  });
  if (!started) { // no thread to be had: made here, as it has to be
    state_->Value = call();
    state_->Done = true;
  }
}

template <class R> bool Answer<R>::Came() {
  std::lock_guard<std::mutex> hold(state_->Lock);
  return state_->Done;
}

template <class R> bool Answer<R>::Within(std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  std::unique_lock<std::mutex> hold(state_->Lock);
  for (;;) {
    auto until =
        std::min(deadline, std::chrono::steady_clock::now() + WaitSlice);
    if (state_->Finished.wait_until(hold, until, [&] { return state_->Done; }))
      return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    hold.unlock();
    WhileWaiting();
    hold.lock();
  }
}

// call's answer, or none when it did not come within bound.
template <class R>
std::optional<R> AnswerWithin(std::function<R()> call,
                              std::chrono::milliseconds bound = AnswerBound) {
  Answer<R> answer(std::move(call));
  if (!answer.Within(bound)) return {};
  return answer.Value();
}

// path when it is a folder, as the file system answers within the bound;
// empty otherwise.
std::string FolderAnswers(const std::string &path);

// stat(path): 0 or its errno, ETIMEDOUT when the file system did not answer.
int StatWithin(const std::string &path, struct stat &out,
               std::chrono::milliseconds bound = AnswerBound);

} // namespace host
