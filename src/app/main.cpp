// Program entry.
#include "app/program_main.h"

// Passes the arguments on unchanged; ProgramMain's result becomes the exit status.
int main(int argc, char** argv) { return brimto::ProgramMain(argc, argv); }
