// taxes: the 1993 tax planning module in a terminal, headless from a key
// script, or as batch and command-line calculators.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "shell/drives.h"
#include "shell/run.h"

namespace {

// The command line as parsed. Empty keys mean that no script was named, which selects the
// interactive run.
struct Options {
  std::vector<std::string> drives;
  std::string keys;
  bool attrs = false;
};

int runInteractive(const taxes::DriveMap&) {
  std::cerr << "taxes: the terminal console is not built yet\n";
  return 2;
}

}  // namespace

// Parses the options, maps the drives, checks that the options fit together and only then starts a
// run, so a bad command line ends before any key is read.
int main(int argc, char** argv) {
  CLI::App app{"taxes - 1993 individual, corporate and estate tax planning module"};
  app.set_version_flag("--version", std::string("taxes ") + TAXES_VERSION);
  Options options;
  app.add_option("--drive", options.drives, "Map drive letter X to directory DIR (X=DIR, repeatable); drive C is the working directory by default")
      ->type_name("X=DIR");
  app.add_option("--keys", options.keys, "Run headless: type the keys of FILE ('-' for standard input) and print the screens")
      ->type_name("FILE");
  app.add_flag("--attrs", options.attrs, "With --keys: add the attribute bytes to every screen dump");
  int status = 0;

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help and version requests are also thrown as kinds of ParseError, so they must be caught
    // before it; exit prints their text and returns success.
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called only to print the message; its own code is dropped so that usage errors end with
    // status 2, like the checks below.
    app.exit(e);
    return 2;
  }
  if (app.get_subcommands().size() > 0) return status;

  taxes::DriveMap drives;
  try {
    // Mapped in the order given; the first assignment rejected with invalid_argument ends the
    // program.
    for (const std::string& assignment : options.drives) drives.map(assignment);
  } catch (const std::invalid_argument& e) {
    std::cerr << "taxes: " << e.what() << '\n';
    return 2;
  }
  if (options.attrs && options.keys.empty()) {
    std::cerr << "taxes: --attrs needs --keys\n";
    return 2;
  }
  if (!options.keys.empty()) return taxes::runHeadless(options.keys, options.attrs, drives, std::cout, std::cerr);
  return runInteractive(drives);
}
