#pragma once

// Limits the maximised window to the desktop's work area.
void LimitMaximize();
