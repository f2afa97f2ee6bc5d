// taxes: the 1993 tax planning module in a terminal, headless from a key
// script, or as batch and command-line calculators.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/calculator_commands.h"
#include "terminal/terminal_console.h"
#include "app/drives.h"
#include "app/headless_run.h"
#include "app/startup.h"
#include "law/law.h"

namespace {

struct Options {
  std::vector<std::string> drives;
  std::string keys;
  bool attrs = false;
};

// The status of a mode that printed on standard output: 2 when the output
// could not be written.
int printed(int status) {
  if (std::cout.flush()) return status;
  std::cerr << "taxes: cannot write to standard output\n";
  return 2;
}

int runInteractive(const taxes::DriveMap& drives, const taxes::Law& law) {
  if (!taxes::terminalAvailable()) {
    std::cerr << "taxes: standard input and output must be a terminal for the interactive program\n"
                 "       (use --keys FILE to run it from a key script, or 'taxes compute' for batch returns)\n";
    return 2;
  }
  std::string error;
  auto console = taxes::openTerminalConsole(error);
  if (!console) {
    std::cerr << "taxes: " << error << '\n';
    return 2;
  }
  auto program = std::make_unique<taxes::Program>(*console);
  program->law = &law;
  try {
    const taxes::ProgramOutcome outcome = taxes::runProgram(*program, drives);
    console->close();
    if (outcome.kind != taxes::EndKind::Error) return 0;
    // The screen that showed the message is gone with the terminal's restore.
    std::cerr << "taxes: UNRECOVERABLE ERROR -- # " << outcome.errorNumber << '\n';
    return 1;
  } catch (const taxes::ConsoleInterrupted& interrupted) {
    console->close();
    return 128 + interrupted.signal;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"taxes - 1993 individual, corporate and estate tax planning module"};
  app.set_version_flag("--version", std::string("taxes ") + TAXES_VERSION);
  Options options;
  app.add_option("--drive", options.drives, "Map drive letter X to directory DIR (X=DIR, repeatable); drive C is the working directory by default")
      ->type_name("X=DIR");
  app.add_option("--keys", options.keys, "Run headless: type the keys of FILE ('-' for standard input) and print the screens")
      ->type_name("FILE");
  app.add_flag("--attrs", options.attrs, "With --keys: add the attribute bytes to every screen dump");
  const taxes::Law* law = &taxes::kLawEarly1993;
  taxes::addLawOption(app, law);
  int status = 0;
  std::string computeFile = "-";
  int jobs = 1;
  const char* jobsHelp = "Compute on N threads (0: one per core); the output is the same for any N";
  CLI::App* compute = app.add_subcommand("compute", "Compute 1993 returns from a CSV file; the results as CSV on standard output");
  compute->add_option("FILE", computeFile, "The returns, one a row ('-' or none: standard input)");
  compute->add_option("--jobs", jobs, jobsHelp)->type_name("N")->check(CLI::NonNegativeNumber);
  taxes::addLawOption(*compute, law);
  compute->callback([&] { status = taxes::runComputeCommand(computeFile, jobs, std::cout, std::cerr, *law); });
  std::string reportFile = "-";
  CLI::App* report = app.add_subcommand("report", "Print the detailed 1993 income tax report of each return of a CSV file");
  report->add_option("FILE", reportFile, "The returns, as for compute ('-' or none: standard input)");
  report->add_option("--jobs", jobs, jobsHelp)->type_name("N")->check(CLI::NonNegativeNumber);
  taxes::addLawOption(*report, law);
  report->callback([&] { status = taxes::runReportCommand(reportFile, jobs, std::cout, std::cerr, *law); });
  taxes::addCalculatorCommands(app, status, law);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return printed(app.exit(e));
  } catch (const CLI::CallForVersion& e) {
    return printed(app.exit(e));
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  if (app.get_subcommands().size() > 0) return status;

  taxes::DriveMap drives;
  try {
    for (const std::string& assignment : options.drives) drives.map(assignment);
  } catch (const std::invalid_argument& e) {
    std::cerr << "taxes: " << e.what() << '\n';
    return 2;
  }
  if (options.attrs && options.keys.empty()) {
    std::cerr << "taxes: --attrs needs --keys\n";
    return 2;
  }
  if (!options.keys.empty())
    return taxes::runHeadless(options.keys, options.attrs, drives, std::cout, std::cerr, *law);
  return runInteractive(drives, *law);
}
