#pragma once

#include <memory>
#include <string>

#include "platform/core/Delegate.h"

// A button's callback: receives the button's identifier.
using QZCallBack = platform::Delegate<int>;
// A callback with a text identifier.
using QZCallBackString = platform::Delegate<std::string>;
// Receives a loaded resource of type T, or nullptr when the path names none.
template <typename T>
using QZLoadCallBack = platform::Delegate<std::shared_ptr<const T>>;
// A callback without arguments: the pause event, the curtain's completion.
using GameEventDelegate = platform::Delegate<>;
