// seltobat-check CREDFILE [SECTION ...] [/D]
#include "check/check_run.h"

int main(int argc, char** argv) { return seltobat::RunCheck(argc, argv); }
