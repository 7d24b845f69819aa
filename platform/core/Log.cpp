/*
 * Routes engine log lines through one spdlog logger that fans out to a memory sink, a console sink
 * and, once opened, a file. The public functions are thin: they go through State(), which builds
 * the logger at first use and keeps direct handles to the memory and console sinks. Writing passes
 * through the logger, while reading and clearing recent lines goes straight to the memory sink
 * under its own mutex.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/core/LogConsole.h"

namespace platform {

namespace {

// Keeps the latest lines in memory for tests and state dumps.
class MemorySink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Asking for more than is stored returns what there is: with 5 lines held, a count of 2 gives
  // the 4th and 5th and a count of 10 gives all 5. The result is a copy, so later logging does not
  // change it.
  std::vector<LogLine> Snapshot(std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = std::min(count, lines.size());
    return {lines.end() - static_cast<std::ptrdiff_t>(n), lines.end()};
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines.clear();
  }
  int CountOf(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
  }

 protected:
  // base_sink already holds mutex_ when it calls this, so locking it again here would deadlock.
  // Only the bare message is stored, without time or level prefix, which is what lets CountOf
  // compare whole texts.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    LogLine line;
    line.level = msg.level >= spdlog::level::err ? LogLine::Level::kError : LogLine::Level::kInfo;
    line.text.assign(msg.payload.begin(), msg.payload.end());
    lines.push_back(std::move(line));
    // One line comes in per call, so dropping one is enough: the 2001st line pushes out the
    // oldest.
    if (lines.size() > Log::kRetainedLines)
      lines.pop_front();
  }
  void flush_() override {}

 private:
  std::deque<LogLine> lines;
};

struct LogState {
  std::shared_ptr<MemorySink> memory = std::make_shared<MemorySink>();
  std::shared_ptr<spdlog::sinks::sink> console = MakeConsoleSink();
  std::shared_ptr<spdlog::logger> logger;

  // The member initialisers have made both sinks by the time this body hands them to the logger.
  // An error line flushes the sinks at once; information lines may stay buffered until Flush, the
  // next error or the destructor.
  LogState() {
    logger = std::make_shared<spdlog::logger>("fruitlink", spdlog::sinks_init_list{memory, console});
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::err);
  }
  ~LogState() { logger->flush(); }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

// The text is passed as an argument to a fixed format, so braces inside it are printed as they are
// instead of being read as placeholders.
void Log::Info(std::string_view text) {
  State().logger->info("{}", text);
}

void Log::Error(std::string_view text) {
  State().logger->error("{}", text);
}

void Log::OpenFile(const std::string& path) {
  try {
    // The false argument means the file is not truncated, so lines of earlier runs stay in front.
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    State().logger->sinks().push_back(file);
  } catch (const spdlog::spdlog_ex& e) {
    // The file sink was not added at this point, so this line goes to the sinks that already work.
    Error(std::string("Cannot open the log file ") + path + ": " + e.what());
  }
}

// Changes the level of the console sink alone; the memory and file sinks keep receiving lines
// while the console is off.
void Log::SetConsole(bool enabled) {
  State().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

void Log::Flush() {
  State().logger->flush();
}

std::vector<LogLine> Log::Recent(std::size_t count) {
  return State().memory->Snapshot(count);
}

void Log::ClearRecent() {
  State().memory->Clear();
}

int Log::Count(std::string_view text) {
  return State().memory->CountOf(text);
}

bool Log::Contains(std::string_view text) {
  return Count(text) > 0;
}

}  // namespace platform
