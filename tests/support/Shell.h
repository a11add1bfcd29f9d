#pragma once
// Runs a shell command line for the end-to-end tests and keeps what it printed on
// stdout with its exit code (-1 when it could not start or did not exit normally,
// e.g. killed by a signal).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace palvo_test {

struct Outcome {
  int code = -1;
  std::string out;
};

inline Outcome Shell(const std::string& cmd) {
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace palvo_test
