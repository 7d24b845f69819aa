#pragma once

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace platform {

// Runs game code so that an exception it throws is logged and swallowed: the frame goes on.
// `describe` is called only on failure and names what was running ("OnFrame of LLK on 'Board/Tile'").
template <typename Fn, typename Describe>
void RunGuarded(Fn&& fn, Describe&& describe) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(describe()) + " threw: " + e.what());
  } catch (...) {
    Log::Error(std::string(describe()) + " threw an unknown exception");
  }
}

}  // namespace platform
