#include <iostream>
#include <stdexcept>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  Options options;
  try {
    options = CommandLine::Parse(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "douse: " << e.what() << " (see --help)" << std::endl;
    return 2;
  }
  if (options.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  return App::Run(options);
}
