#pragma once

// The game's version, as `--version` prints it ("1.0").
const char* GameVersion();
