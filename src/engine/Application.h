// The application as content sees it: quitting, the data and built-in folders, the target frame
// rate. Reads and changes the current runtime.
#pragma once

#include <string>

#include "engine/Describe.h"

namespace qel::engine {

class Application {
    QEL_CLASS(Application, (),
              (Quit, get_persistentDataPath, get_builtinPath, get_targetFrameRate, set_targetFrameRate,
               get_isQuitting),
              (), ())

    // Ends the run after the current frame with the exit status.
    static void Quit(int exitCode = 0);
    // The writable data folder (--data-dir).
    static std::string get_persistentDataPath();
    // The read-only folder of what ships with the player (--builtin-dir).
    static std::string get_builtinPath();
    static int get_targetFrameRate();
    // Zero or less: frames are not paced (real-time clock) or use 60 per second (fixed step).
    static void set_targetFrameRate(int fps);
    static bool get_isQuitting();
};

} // namespace qel::engine
