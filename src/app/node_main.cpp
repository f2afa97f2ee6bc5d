// The batch commands built for Node (taxes-node.js), so that the WebAssembly
// build's results can be held against the native program's:
//   node taxes-node.js compute|report [FILE|-]
#include <iostream>
#include <string>
#include <string_view>

#include "app/batch_commands.h"

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const std::string file = argc > 2 ? argv[2] : "-";
  if (argc > 3 || (mode != "compute" && mode != "report")) {
    std::cerr << "usage: taxes-node compute|report [FILE|-]\n";
    return 2;
  }
  const int status = mode == "compute" ? taxes::runComputeCommand(file, std::cout, std::cerr)
                                       : taxes::runReportCommand(file, std::cout, std::cerr);
  if (std::cout.flush()) return status;
  std::cerr << "taxes: cannot write to standard output\n";
  return 2;
}
