// The batch commands built for Node (taxes-node.js), so that the WebAssembly
// build's results can be held against the native program's:
//   node taxes-node.js compute|report [FILE|-]
#include <iostream>
#include <string>
#include <string_view>

#include "app/batch_commands.h"
#include "app/messages.h"

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const std::string file = argc > 2 ? argv[2] : "-";
  if (argc > 3 || (mode != "compute" && mode != "report")) {
    taxes::reportError(std::cerr, "usage: taxes-node compute|report [FILE|-]");
    return 2;
  }
  const int status = mode == "compute" ? taxes::runComputeCommand(file, 1, std::cout, std::cerr)
                                       : taxes::runReportCommand(file, 1, std::cout, std::cerr);
  return taxes::writtenStatus(std::cout, std::cerr, status);
}
