// The game: qor [scenario file]
#include "game/app/game_program.h"

int main(int argc, char** argv) { return qor::RunGameProgram(argc, argv); }
