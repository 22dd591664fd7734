// seltobat SECTION BATFILE CREDFILE KEY [/D]
#include "app/run_sequence.h"

int main(int argc, char** argv) { return seltobat::Run(argc, argv); }
