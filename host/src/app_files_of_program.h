#pragma once

#include "engine/app_files.h"

// App's files for this program: the bundle beside the executable (the build's bundle folder),
// unless there is none there and App is installed: the installed layout's folders lie at fixed
// places relative to the executable's.
engine::AppFiles appFilesOfProgram();
