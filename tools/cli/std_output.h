#pragma once
// Standard output and standard error of a tool, with every write checked: a full disk, a closed
// pipe or a device error is the tool's failure ("tool: standard output: No space left on
// device", status 1), never a cut output with status 0. A reader gone away (EPIPE) ends the
// tool quietly, as its reader no longer wants any of it.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "files/spelled.h"

namespace bq::cli {

// Writes straight to a file descriptor, remembering the first write that failed; once one has,
// the rest is dropped and every write fails.
class FdBuffer : public std::streambuf {
 public:
  explicit FdBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  FdBuffer(const FdBuffer&) = delete;
  FdBuffer& operator=(const FdBuffer&) = delete;
  ~FdBuffer() override { drain(); }

  // The errno of the first failed write, or 0.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    const char* at = pbase();
    while (error_ == 0 && at < pptr()) {
      const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : EIO;
        break;
      }
      at += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
  }

  int fd_;
  int error_ = 0;
  char buffer_[8192];
};

// A tool's two streams. finish() gives the status to exit with: the work's own, or 1 when
// either stream could not be written.
class StdOutput {
 public:
  explicit StdOutput(std::string program)
      : program_(std::move(program)), outBuffer_(STDOUT_FILENO), errBuffer_(STDERR_FILENO) {
    err_.setf(std::ios::unitbuf);  // a message reaches the terminal when it is written
  }

  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }

  int finish(int status) {
    out_.flush();
    int outError = outBuffer_.error();
    // Whatever the libraries wrote through C's stdio, and the closing itself, count too.
    std::cout.flush();
    if (outError == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
      outError = errno != 0 ? errno : EIO;
    }
    if (outError == 0 && std::fclose(stdout) != 0) outError = errno;
    if (outError != 0 && outError != EPIPE) {
      err_ << program_ << ": standard output: " << std::strerror(outError) << "\n";
    }
    err_.flush();
    std::cerr.flush();
    const bool errFailed =
        (errBuffer_.error() != 0 && errBuffer_.error() != EPIPE) || std::ferror(stderr) != 0;
    if (outError != 0 || errFailed) return kWorkFailed;
    return status;
  }

 private:
  std::string program_;
  FdBuffer outBuffer_;
  FdBuffer errBuffer_;
  std::ostream out_{&outBuffer_};
  std::ostream err_{&errBuffer_};
};

// A failure's message, "program: what", each of its lines spelt (files/spelled.h): whatever a
// message was made of, nothing in it reaches the terminal raw.
inline void printFailure(std::ostream& err, std::string_view program, std::string_view what) {
  std::size_t start = 0;
  bool first = true;
  for (;;) {
    const std::size_t end = what.find('\n', start);
    const std::string_view line = what.substr(start, end - start);
    err << (first ? std::string(program) + ": " : std::string()) << spelled(line) << "\n";
    first = false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace bq::cli
