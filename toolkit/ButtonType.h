#pragma once

#include <cstdint>

// A pointer button's number as read from its object's name; it declares no named values.
enum class ButtonType : std::int32_t {};
