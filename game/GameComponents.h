#pragma once

// Registers every game component under its class name, for scene and template files.
void RegisterGameComponents();
