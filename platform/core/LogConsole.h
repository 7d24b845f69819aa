#pragma once

#include <memory>

#include <spdlog/sinks/sink.h>

namespace platform {

// Where the log's console copy goes: stderr on the desktop, the browser's console in a page (error
// lines as errors).
std::shared_ptr<spdlog::sinks::sink> MakeConsoleSink();

}  // namespace platform
