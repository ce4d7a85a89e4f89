// The start of the programs that take pictures of the real game: the game
// folder and output folder from the command line, a throwaway player folder,
// and the engine library of that game folder bound.
#pragma once
#include <string>

// Returns -1 when the program may go on (with `out` set to the output
// folder), else the exit status: 2 for a wrong command line, 1 without an
// engine. `name` names the throwaway player folder.
int StartShotProgram(int argc, char** argv, const char* name, std::string* out);
