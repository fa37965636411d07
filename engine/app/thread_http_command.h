// One HTTP request of a script object on a worker thread. The worker is a
// child (and control node) of the object it works for, which holds a
// reference to it: deleting the object frees the worker, whose thread is
// woken by shutting its socket down. The worker never calls script: when
// the answer is in, it hands itself to the main thread (kMsgHttpFinished),
// which raises "OnHTTPFinish" on the object.
#pragma once

#include <cstdint>
#include <string>

#include "engine/script/content/thread_preload.h"

struct HttpRequest;

enum : uint16_t { kThreadHttpCommand = 20 };

class ThreadHTTPCommand : public VThread {
 public:
  explicit ThreadHTTPCommand(NamedObject* owner);
  ~ThreadHTTPCommand() override;

  std::string method;
  std::string url;
  std::string body;
  uint16_t formFlag = 0;
  std::string contentType;
  std::string response;
  // Refused to the application: ends unanswered without sending.
  bool refused = false;
  // The open socket, -1 when none; under the global lock.
  int socket = -1;

 protected:
  void StopWork() override;

 private:
  friend bool StartHTTPCommand(NamedObject* owner, const HttpRequest& request);
  void Run(ThreadControl& control);
};

// Starts the request for `owner` on a worker thread; false without an
// owner or an address, or when no thread could be started (the worker is
// then freed).
bool StartHTTPCommand(NamedObject* owner, const HttpRequest& request);

// Main thread (kMsgHttpFinished): every command that has ended since the
// last call is freed and its object's "OnHTTPFinish" handler called with
// "string" (the response text) and "leng" (its length). The message's own
// worker pointer is never followed: it may have been freed meanwhile.
// Answers how many commands ended.
int ProcessFinishedHttpCommands();
