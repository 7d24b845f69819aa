#include "game/props/LLKUIProp.h"
