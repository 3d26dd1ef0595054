#include <iostream>
#include <stdexcept>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/Quote.h"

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
  // The last guard: whatever escapes the run ends it with one line and the code of a game that could not go on.
  try {
    return App::Run(options);
  } catch (const std::exception& e) {
    std::cerr << "douse: stopped by an unexpected error: " << Quote::Text(e.what(), 300) << std::endl;
  } catch (...) {
    std::cerr << "douse: stopped by an unexpected error" << std::endl;
  }
  return 4;
}
