#pragma once

// The measuring probe of the benchmark build (CMake option TEPLOBEH_INSTRUMENT); in every other
// build Instrumentation.cpp compiles to nothing and the program carries no trace of it.
//
// It needs no hooks in the program: it registers itself when the application object is made
// and watches the events. When the instrumented program runs with TEPLOBEH_INSTRUMENT_OUT
// naming a file, it records the start and the duration of every tick of Timer1, the area of the
// main window repainted between two ticks (every paint event of the window and its controls, in
// window pixels, united; the diagram layer GRAF's share apart), the time of the window's first
// paint and, at every repaint, whether the controls show one of the window's four states with
// lblT1 at least 20 K above lblT2. SIGUSR1 writes all of it to that file as JSON, written aside
// and renamed into place (the close box ends the process at once, so the harness asks for the
// file before it closes the program).
