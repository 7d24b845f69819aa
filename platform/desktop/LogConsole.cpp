/*
 * Builds a log sink that writes to stderr behind a mutex, with times to the millisecond.
 */
#include "platform/core/LogConsole.h"

#include <spdlog/sinks/stdout_sinks.h>

namespace platform {

std::shared_ptr<spdlog::sinks::sink> MakeConsoleSink() {
  auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  console->set_pattern("[%H:%M:%S.%e] [%l] %v");
  return console;
}

}  // namespace platform
