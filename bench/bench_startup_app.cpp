// The program itself, start-up probe added: bench/startup.sh runs it against bench_startup_empty.
#include "firstframe.h"

#include "../app/main.cpp"
