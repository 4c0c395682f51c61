#pragma once
// The window's icon: the interface's cube icon in the game's blue, painted in code.

struct GLFWwindow;

/// Gives `window` the game's icon (ignored where the window system has no icons).
void SetWindowIcon(GLFWwindow* window);
