// A stand-in for the HTTP client that tests script call by call: each call on a stream takes the
// next scripted outcome of that stream (running, done, failed); with nothing scripted a call is
// done. "Done" copies the requested file from a local folder that stands for every server:
// <root>/<host><request path>; a file missing there fails like a 404.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/download.h"
#include "support/test_servers.h"

struct ScriptedTransport {
  enum { running = 0, done = 1, failed = 2 };
  struct Call {
    int stream;
    std::string host, path, local;
    int result;
  };

  std::string root;                         // the servers' documents
  std::map<int, std::deque<int>> script;    // outcomes per stream number, front first
  std::vector<Call> calls;                  // every call, in order
  std::map<int, bool> open;                 // a stream with a connection in progress
  int64_t length = -1, received = 0;        // what a running reply reports
  std::vector<int> dropped;                 // streams whose request was abandoned, in order

  // The hooks in place before install(); uninstall() puts them back.
  decltype(engine_transport) saved_transport;
  decltype(engine_transport_progress) saved_progress;
  decltype(engine_transport_drop) saved_drop;

  void install() {
    saved_transport = engine_transport;
    saved_progress = engine_transport_progress;
    saved_drop = engine_transport_drop;
    engine_transport = [this](int stream, const std::string& host, const std::string& path,
                              const std::string& local) {
      int r = done;
      auto it = script.find(stream);
      if (it != script.end() && !it->second.empty()) {
        r = it->second.front();
        it->second.pop_front();
      }
      if (r == done) {
        std::string src = root + "/" + host + path;
        if (run_command("test -f '" + src + "' && cp '" + src + "' '" + local + "'") != 0)
          r = failed;
      }
      open[stream] = r == running;
      calls.push_back({stream, host, path, local, r});
      return r;
    };
    engine_transport_progress = [this](int stream, int64_t* len, int64_t* rcv) {
      if (!open[stream]) return false;
      *len = length;
      *rcv = received;
      return true;
    };
    engine_transport_drop = [this](int stream) {
      dropped.push_back(stream);
      open[stream] = false;
    };
  }
  void uninstall() {
    engine_transport = saved_transport;
    engine_transport_progress = saved_progress;
    engine_transport_drop = saved_drop;
  }
};
