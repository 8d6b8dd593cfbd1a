/*
 * Passes the arguments behind the program's name to `run_program` and returns its exit status.
 */
#include "interp/program.h"

int main(int argc, char* argv[]) { return zub::run_program(std::span(argv, argc).subspan(argc > 0 ? 1 : 0)); }
