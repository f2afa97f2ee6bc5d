// taxes: the 1993 tax planning module in a terminal, headless from a key
// script, or as batch and command-line calculators.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/calculator_commands.h"
#include "app/drives.h"
#include "app/headless_run.h"
#include "app/messages.h"
#include "app/startup.h"
#include "law/law.h"
#include "terminal/terminal_console.h"

namespace {

// The parser writes into these members through references, and the command callbacks read them
// during the parse, so the object must stay in place until the parse is over. The initial values
// are what an option not given means.
struct Options {
  std::vector<std::string> drives;
  std::string keys;
  bool attrs = false;
  bool colour = false, mono = false, shaded = false, plain = false;
  std::string bell = "audible";
  const taxes::Law* law = &taxes::kLawEarly1993;
};

// A pair of flags that say yes or no to one thing; neither leaves it open.
std::optional<bool> either(bool yes, bool no) {
  // With both true the first would win, but the exclusions set in addStyleFlags refuse such a pair
  // during the parse.
  if (yes) return true;
  if (no) return false;
  return std::nullopt;
}

// An empty optional leaves that choice to the start-up files. With --mono alone the result is
// colour false and shading open.
taxes::StyleOverrides styleOverrides(const Options& options) {
  return {either(options.colour, options.mono), either(options.shaded, options.plain)};
}

void addStyleFlags(CLI::App& app, Options& options) {
  CLI::Option* colour = app.add_flag("--colour,--color", options.colour, "Colour, whatever the start-up files decide");
  CLI::Option* mono = app.add_flag("--mono", options.mono, "Monochrome, whatever the start-up files decide");
  // Giving both flags becomes a parse error, which main turns into status 2.
  colour->excludes(mono);
  CLI::Option* shaded = app.add_flag("--shaded", options.shaded, "A shaded background, whatever the start-up files decide");
  CLI::Option* plain = app.add_flag("--plain", options.plain, "A plain background, whatever the start-up files decide");
  shaded->excludes(plain);
  app.add_option("--bell", options.bell, "How a tone sounds on the terminal: audible (the default), visual (a flash) or off")
      ->check(CLI::IsMember({"audible", "visual", "off"}))
      ->type_name("audible|visual|off");
}

// Returns 2 when no terminal can be used, 0 after a normal end, 1 after a run-time error in the
// program, and 128 plus the signal number when a signal ended it.
int runInteractive(const taxes::DriveMap& drives, const Options& options) {
  if (!taxes::terminalAvailable()) {
    taxes::reportError(std::cerr,
                       "standard input and output must be a terminal for the interactive program "
                       "(--keys FILE runs it from a key script, 'taxes compute' computes batch returns)");
    return 2;
  }
  std::string error;
  taxes::TerminalOptions terminal;
  // The membership check on --bell has already refused other words, so the last branch stands for
  // "audible" alone.
  terminal.bell = options.bell == "visual" ? taxes::Bell::Visual : options.bell == "off" ? taxes::Bell::Off : taxes::Bell::Audible;
  auto console = taxes::openTerminalConsole(terminal, error);
  if (!console) {
    taxes::reportError(std::cerr, error);
    return 2;
  }
  auto session = std::make_unique<taxes::Session>();
  session->law = options.law;
  try {
    const taxes::ProgramOutcome outcome = taxes::runProgram(*console, *session, drives, styleOverrides(options));
    // The terminal is given back before anything goes to standard error, so that the message below
    // stays visible.
    console->close();
    if (outcome.kind != taxes::EndKind::Error) return 0;
    // The screen that showed the message is gone with the terminal's restore.
    std::cerr << "taxes: UNRECOVERABLE ERROR -- # " << outcome.errorNumber << '\n';
    return 1;
  } catch (const taxes::ConsoleInterrupted& interrupted) {
    console->close();
    // The shell's convention for a process ended by a signal: SIGINT, number 2, gives 130 and
    // SIGTERM, number 15, gives 143.
    return 128 + interrupted.signal;
  }
}

}  // namespace

// The subcommands do their work in callbacks during the parse and leave their result in status.
// Without a subcommand the parse only fills options, and the checks after it choose between the
// headless and the interactive run.
int main(int argc, char** argv) {
  // Named here, not after argv[0]: the help shows "taxes" wherever the binary lies.
  CLI::App app{"taxes - 1993 individual, corporate and estate tax planning module", "taxes"};
  app.set_version_flag("--version", std::string("taxes ") + TAXES_VERSION);
  Options options;
  app.add_option("--drive", options.drives, "Map drive letter X to directory DIR (X=DIR, repeatable); drive C is the working directory by default")
      ->type_name("X=DIR");
  app.add_option("--keys", options.keys, "Run headless: type the keys of FILE ('-' for standard input) and print the screens")
      ->type_name("FILE");
  app.add_flag("--attrs", options.attrs, "With --keys: add the attribute bytes to every screen dump");
  addStyleFlags(app, options);
  taxes::addLawOption(app, options.law);
  int status = 0;
  std::string computeFile = "-";
  int jobs = 1;
  const char* jobsHelp = "Compute on N threads (0: one per core); the output is the same for any N";
  CLI::App* compute = app.add_subcommand("compute", "Compute 1993 returns from a CSV file; the results as CSV on standard output");
  compute->add_option("FILE", computeFile, "The returns, one a row ('-' or none: standard input)");
  compute->add_option("--jobs", jobs, jobsHelp)->type_name("N")->check(CLI::NonNegativeNumber);
  // The option is registered on the main command as well, with the same options.law, so it can
  // stand before or after the subcommand's name.
  taxes::addLawOption(*compute, options.law);
  // The callback runs inside app.parse, once the options are read. It captures by reference and so
  // sees the parsed file, jobs and law, not the defaults present when it is registered.
  compute->callback([&] {
    status = taxes::runComputeCommand(computeFile, jobs, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1,
                                      *options.law);
  });
  std::string reportFile = "-";
  CLI::App* report = app.add_subcommand("report", "Print the detailed 1993 income tax report of each return of a CSV file");
  report->add_option("FILE", reportFile, "The returns, as for compute ('-' or none: standard input)");
  report->add_option("--jobs", jobs, jobsHelp)->type_name("N")->check(CLI::NonNegativeNumber);
  taxes::addLawOption(*report, options.law);
  report->callback([&] { status = taxes::runReportCommand(reportFile, jobs, std::cout, std::cerr, *options.law); });
  taxes::addCalculatorCommands(app, status, options.law);

  try {
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must come before the general one; otherwise asking for help would end as an error with
    // status 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // This prints the help text; its return value is dropped because the status depends on whether
    // that text could be written.
    app.exit(e);
    return taxes::writtenStatus(std::cout, std::cerr, 0);
  } catch (const CLI::CallForVersion& e) {
    app.exit(e);
    return taxes::writtenStatus(std::cout, std::cerr, 0);
  } catch (const CLI::ParseError& e) {
    // Reported here and not through app.exit, so that a usage error gets the program's prefix and
    // status 2 in place of the library's own code.
    taxes::reportError(std::cerr, e.what());
    std::cerr << "taxes: 'taxes --help' lists the modes and options\n";
    return 2;
  }
  // A subcommand has finished by now, so only its status is left to return.
  if (app.get_subcommands().size() > 0) return status;

  taxes::DriveMap drives;
  try {
    for (const std::string& assignment : options.drives) drives.map(assignment);
  } catch (const std::invalid_argument& e) {
    taxes::reportError(std::cerr, e.what());
    return 2;
  }
  // Screen dumps exist only in a headless run, so the flag alone is refused before a terminal is
  // opened.
  if (options.attrs && options.keys.empty()) {
    taxes::reportError(std::cerr, "--attrs needs --keys");
    return 2;
  }
  if (!options.keys.empty())
    return taxes::runHeadless(options.keys, options.attrs, drives, std::cout, std::cerr, styleOverrides(options),
                              *options.law);
  return runInteractive(drives, options);
}
