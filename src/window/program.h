#pragma once

class Form1;

// What the platform does with the window: runs Load, shows the window unless Load ended the
// program, and runs the event loop until the window is closed. Returns the exit status.
int runProgram(Form1 &form);
