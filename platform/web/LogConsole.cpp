#include "platform/core/LogConsole.h"

#include <emscripten/console.h>

#include <mutex>
#include <string>

#include <spdlog/sinks/base_sink.h>

namespace platform {

namespace {

// The page's console keeps its own time stamps, so a line is just its level and text.
class BrowserConsoleSink final : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::string text(msg.payload.begin(), msg.payload.end());
    if (msg.level >= spdlog::level::err) {
      emscripten_console_error(text.c_str());
    } else {
      emscripten_console_log(text.c_str());
    }
  }
  void flush_() override {}
};

}  // namespace

std::shared_ptr<spdlog::sinks::sink> MakeConsoleSink() {
  return std::make_shared<BrowserConsoleSink>();
}

}  // namespace platform
