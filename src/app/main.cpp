/*
 * Hands the command line to RunProgram() and returns its result as exit code.
 */
#include "app/shell/program.h"

int main(int argc, char** argv) {
    return quarin::RunProgram(argc, argv);
}
