/*
 * Passes the command line and App's program to the run loop.
 */
#include "app/App.h"
#include "platform/RunLoop.h"

int main(int argc, char** argv) { return RunLoop::Main(argc, argv, App::Program()); }
