#pragma once

// The program's names, its icon and the name of its desktop file, which the shell matches the
// window with its launcher by (on Wayland, the window's app id). Called before the window is made.
void describeApplication();
