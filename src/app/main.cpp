// taxes: the 1993 tax planning module in a terminal, headless from a key
// script, or as batch and command-line calculators.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <charconv>
#include <climits>
#include <csignal>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/calculator_commands.h"
#include "app/columns_command.h"
#include "app/drives.h"
#include "app/headless_run.h"
#include "app/help_text.h"
#include "app/messages.h"
#include "app/return_file.h"
#include "app/startup.h"
#include "law/law.h"
#include "terminal/terminal_console.h"

namespace {

// Receives the program-level options. CLI11 writes into these fields during the parse, so the
// object must outlive it. An empty keys or returnFile means the option was not used.
struct Options {
  std::vector<std::string> drives;
  std::string keys;
  bool attrs = false;
  bool colour = false, mono = false, shaded = false, plain = false;
  std::string bell = "audible";
  std::string returnFile;
  std::string row;
  const taxes::Law* law = &taxes::kLawEarly1993;
};

// A pair of flags that say yes or no to one thing; neither leaves it open.
std::optional<bool> either(bool yes, bool no) {
  if (yes) return true;
  if (no) return false;
  return std::nullopt;
}

// Filled by position, colour first and background second, so the order must follow the members of
// StyleOverrides.
taxes::StyleOverrides styleOverrides(const Options& options) {
  return {either(options.colour, options.mono), either(options.shaded, options.plain)};
}

void addStyleFlags(CLI::App& app, Options& options) {
  CLI::Option* colour = app.add_flag("--colour,--color", options.colour, "Colour, whatever the start-up files decide");
  CLI::Option* mono = app.add_flag("--mono", options.mono, "Monochrome, whatever the start-up files decide");
  // Giving both flags becomes a parse error, so either never sees two yeses.
  colour->excludes(mono);
  CLI::Option* shaded = app.add_flag("--shaded", options.shaded, "A shaded background, whatever the start-up files decide");
  CLI::Option* plain = app.add_flag("--plain", options.plain, "A plain background, whatever the start-up files decide");
  shaded->excludes(plain);
  app.add_option("--bell", options.bell, "How a tone sounds on the terminal: audible (the default), visual (a flash) or off")
      ->check(CLI::IsMember({"audible", "visual", "off"}))
      ->type_name("audible|visual|off");
}

// A failed save is reported once the terminal is restored; the old file is
// intact.
int saved(const std::optional<taxes::OpenedReturn>& opened, const taxes::TaxEntries& entries,
          taxes::SaveReason reason, int status) {
  // Without an opened return there is nothing to save and the status passes through. A good save
  // keeps it too, while a failed one replaces it with 1: Ctrl-C ends with 130 after a good save
  // and with 1 after a failed one.
  if (!opened || taxes::saveReturn(opened->file, entries, reason, std::cerr) == 0) return status;
  return 1;
}

// Ctrl-C, SIGTERM and SIGHUP end a session the user may come back to;
// SIGQUIT asks to leave without more.
bool savesOnSignal(int signal) { return signal == SIGINT || signal == SIGTERM || signal == SIGHUP; }

// Runs the program on the real terminal and decides what is saved and which status is returned.
// The refusals come before a session exists, so they cannot touch the return file.
int runInteractive(const taxes::DriveMap& drives, const Options& options,
                   const std::optional<taxes::OpenedReturn>& opened) {
  if (!taxes::terminalAvailable()) {
    taxes::reportError(std::cerr,
                       "standard input and output must be a terminal for the interactive program "
                       "(--keys FILE runs it from a key script, 'taxes compute' computes batch returns)");
    return 2;
  }
  std::string error;
  taxes::TerminalOptions terminal;
  // The option's check admits three words, so what is left after visual and off is audible.
  terminal.bell = options.bell == "visual" ? taxes::Bell::Visual : options.bell == "off" ? taxes::Bell::Off : taxes::Bell::Audible;
  auto console = taxes::openTerminalConsole(terminal, error);
  if (!console) {
    taxes::reportError(std::cerr, error);
    return 2;
  }
  // Declared outside the try block: when a signal unwinds runProgram, the handler still needs the
  // entries to save them.
  auto session = std::make_unique<taxes::Session>();
  if (opened) taxes::startWithReturn(*session, *opened);
  session->law = options.law;
  try {
    const taxes::ProgramOutcome outcome = taxes::runProgram(*console, *session, drives, styleOverrides(options));
    // The terminal is given back before the save, so that a message about a failed save lands on
    // the ordinary screen and stays there.
    console->close();
    // Every kind of end but Error saves and returns 0. After an error the return file is not
    // written.
    if (outcome.kind != taxes::EndKind::Error) return saved(opened, session->entries, taxes::SaveReason::Main, 0);
    // The screen that showed the message is gone with the terminal's restore.
    std::cerr << "taxes: UNRECOVERABLE ERROR -- # " << outcome.errorNumber << '\n';
    return 1;
  } catch (const taxes::ConsoleInterrupted& interrupted) {
    console->close();
    // SIGTERM is 15 and gives 143. SIGQUIT is 3 and gives 131, returned on the next line without a
    // save.
    const int status = 128 + interrupted.signal;
    if (!savesOnSignal(interrupted.signal)) return status;
    return saved(opened, session->entries, taxes::SaveReason::Signal, status);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Named here, not after argv[0]: the help shows "taxes" wherever the binary lies.
  CLI::App app{"taxes - 1993 individual, corporate and estate tax planning module", "taxes"};
  app.set_version_flag("--version", taxes::versionText(TAXES_VERSION), "Print the version and the laws the program knows");
  app.footer(taxes::programHelpFooter());
  app.get_formatter()->label("SUBCOMMAND", "MODE");
  Options options;
  app.add_option("--drive", options.drives, "Map drive letter X to directory DIR (X=DIR, repeatable); drive C is the working directory by default")
      ->type_name("X=DIR");
  app.add_option("--keys", options.keys, "Run headless: type the keys of FILE ('-' for standard input) and print the screens")
      ->type_name("FILE");
  app.add_flag("--attrs", options.attrs, "With --keys: add the attribute bytes to every screen dump");
  addStyleFlags(app, options);
  app.add_option("--return", options.returnFile,
                 "Keep the return in FILE (the CSV of 'taxes compute'): start with its entries, save them on leaving")
      ->type_name("FILE");
  // The option itself is kept because an empty id and an absent --row leave the same empty string;
  // its count tells them apart after the parse.
  CLI::Option* rowOption =
      app.add_option("--row", options.row, "With --return: open the row with this id of a batch file, read only")
          ->type_name("ID");
  // The modes that take --law bind it to this same pointer, so it can stand before or after the
  // mode's name.
  taxes::addLawOption(app, options.law);
  // The mode callbacks set this during the parse, and main returns it when a mode was given.
  int status = 0;
  std::string computeFile = "-";
  CLI::App* compute = app.add_subcommand("compute", "Compute 1993 returns from a CSV file; the results as CSV on standard output");
  compute->add_option("FILE", computeFile, "The returns, one a row ('-' or none: standard input)")->type_name("");
  // One variable serves the three batch modes, each with its own --jobs option and the same check.
  int jobs = 1;
  // A thread count; checked as text, so that a bad one gets one short line.
  const CLI::Validator jobCount(
      [](std::string& text) -> std::string {
        int value = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must use up the whole text: 4x stops at the x and is refused, and so is +4,
        // since from_chars takes no plus sign. A value too large for an int comes back as an error
        // rather than wrapped.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
          return "must be a whole number from 0 (one thread a core) to " + std::to_string(INT_MAX);
        return {};
      },
      "N", "thread count");
  const char* jobsHelp = "Compute on N threads (0: one per core); the output is the same for any N";
  compute->add_option("--jobs", jobs, jobsHelp)->type_name("N")->check(jobCount);
  std::string header = "codes";
  compute->add_option("--header", header, "Name the result columns by item code (codes, the default) or by short names (labels)")
      ->check(CLI::IsMember({"codes", "labels"}))
      ->type_name("codes|labels");
  std::vector<std::string> marginal;
  const char* marginalHelp =
      "Add marginal_COLUMN: the net tax's change when the amount column COLUMN grows by DELTA dollars (100 "
      "unless given; may be negative), in percent of DELTA; repeatable";
  // A vector option would otherwise go on taking values, and a FILE after --marginal COLUMN would
  // be read as a second column. This way each --marginal takes one.
  compute->add_option("--marginal", marginal, marginalHelp)->type_name("COLUMN[:DELTA]")->allow_extra_args(false);
  taxes::addLawOption(*compute, options.law);
  compute->footer(taxes::batchHelpFooter());
  // The capture by reference holds because the callback runs inside app.parse, while main's locals
  // are alive.
  compute->callback([&] {
    const auto names = header == "labels" ? taxes::ResultHeader::Labels : taxes::ResultHeader::Codes;
    const taxes::MarginalList rates = taxes::parseMarginals(marginal);
    // A bad column list returns before the input file is opened or a header is written.
    if (!rates.error.empty()) {
      taxes::reportError(std::cerr, "--marginal " + rates.error);
      status = 2;
      return;
    }
    status = taxes::runComputeCommand(computeFile, jobs, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1,
                                      *options.law, names, rates.columns);
  });
  std::string compareFile = "-";
  CLI::App* compare = app.add_subcommand(
      "compare", "Compute 1993 returns from a CSV file under the early law and as enacted, side by side, as CSV");
  compare->add_option("FILE", compareFile, "The returns, as for compute ('-' or none: standard input)")->type_name("");
  compare->add_option("--jobs", jobs, jobsHelp)->type_name("N")->check(jobCount);
  std::vector<std::string> compareMarginal;
  compare->add_option("--marginal", compareMarginal, marginalHelp)->type_name("COLUMN[:DELTA]")->allow_extra_args(false);
  bool table = false, tableCsv = false;
  CLI::Option* tableFlag = compare->add_flag(
      "--table", table, "Print the totals by AGI class under the early law instead of the rows, weighted by the weight column");
  // Without --table this flag is a parse error, so the choice of output below can test table first
  // and look at tableCsv only after it.
  compare->add_flag("--csv", tableCsv, "With --table: the table as CSV instead of aligned text")->needs(tableFlag);
  compare->footer(taxes::batchHelpFooter());
  compare->callback([&] {
    // The program's --law would otherwise be taken and silently not used.
    if (app.get_option("--law")->count() > 0) {
      taxes::reportError(std::cerr, "--law: compare computes every return by both laws");
      status = 2;
      return;
    }
    // The list is parsed as for compute, but from a vector that belongs to compare, so the two
    // options do not share values.
    const taxes::MarginalList rates = taxes::parseMarginals(compareMarginal);
    if (!rates.error.empty()) {
      taxes::reportError(std::cerr, "--marginal " + rates.error);
      status = 2;
      return;
    }
    const auto output = !table ? taxes::CompareOutput::Rows
                        : tableCsv ? taxes::CompareOutput::TableCsv
                                   : taxes::CompareOutput::TableText;
    // No law is passed, unlike for compute and report, because both are computed here.
    status = taxes::runCompareCommand(compareFile, jobs, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1,
                                      rates.columns, output);
  });
  std::string reportFile = "-";
  CLI::App* report = app.add_subcommand("report", "Print the detailed 1993 income tax report of each return of a CSV file");
  report->add_option("FILE", reportFile, "The returns, as for compute ('-' or none: standard input)")->type_name("");
  report->add_option("--jobs", jobs, jobsHelp)->type_name("N")->check(jobCount);
  taxes::addLawOption(*report, options.law);
  report->footer(taxes::batchHelpFooter());
  report->callback([&] { status = taxes::runReportCommand(reportFile, jobs, std::cout, std::cerr, *options.law); });
  CLI::App* columns = app.add_subcommand("columns", "List every input and output column of compute and report, with its label and rule");
  columns->footer(taxes::columnsHelpFooter());
  columns->callback([&] {
    taxes::printColumns(std::cout);
    // The listing itself returns nothing, so a failed write is noticed only by checking the stream
    // afterwards.
    status = taxes::writtenStatus(std::cout, std::cerr, 0);
  });
  taxes::addCalculatorCommands(app, status, options.law);
  // Given a filter, here an empty one, get_subcommands returns the registered commands rather than
  // the parsed ones. This line must therefore follow the last registration, or a later mode would
  // be left out of the group.
  for (CLI::App* mode : app.get_subcommands({})) mode->group("Modes");

  try {
    // Parsing also runs the callback of the chosen mode, so its work is done when this returns. A
    // ValidationError thrown in a callback is a ParseError and is caught below like a bad option.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // The help and version requests derive from ParseError, so their handlers must stand before
    // the general one. app.exit prints the text, and its return value is dropped in favour of the
    // check on the output.
    app.exit(e);
    return taxes::writtenStatus(std::cout, std::cerr, 0);
  } catch (const CLI::CallForVersion& e) {
    app.exit(e);
    return taxes::writtenStatus(std::cout, std::cerr, 0);
  } catch (const CLI::ParseError& e) {
    // CLI11 has its own exit code for each kind of error; they are not used, and a usage error
    // ends with 2.
    taxes::reportError(std::cerr, e.what());
    std::cerr << "taxes: 'taxes --help' lists the modes and options\n";
    return 2;
  }
  // Called without a filter, this lists the modes found on the command line. With one given the
  // work is done, so the checks below concern just the full-screen and headless program.
  if (app.get_subcommands().size() > 0) return status;

  taxes::DriveMap drives;
  try {
    // Assignments apply in the order typed, so the last one for a letter counts.
    for (const std::string& assignment : options.drives) drives.map(assignment);
  } catch (const std::invalid_argument& e) {
    taxes::reportError(std::cerr, e.what());
    return 2;
  }
  if (options.attrs && options.keys.empty()) {
    taxes::reportError(std::cerr, "--attrs needs --keys");
    return 2;
  }
  // An empty id (an unset shell variable, say) names no row: read-write
  // would be a surprise.
  if (rowOption->count() > 0 && options.row.empty()) {
    taxes::reportError(std::cerr, "--row: the id is empty");
    return 2;
  }
  if (!options.row.empty() && options.returnFile.empty()) {
    taxes::reportError(std::cerr, "--row needs --return");
    return 2;
  }
  std::optional<taxes::OpenedReturn> opened;
  if (!options.returnFile.empty()) {
    // The object has to exist first, because openReturn fills its entries and file in place. It
    // answers with an empty string on success and with the reason otherwise, and a refusal ends
    // the run before the program starts.
    opened.emplace();
    const std::string refused = taxes::openReturn(options.returnFile, options.row, opened->entries, opened->file);
    if (!refused.empty()) {
      taxes::reportError(std::cerr, "--return " + refused);
      return 2;
    }
  }
  // Points into opened, which lives until main returns; null tells the headless run that no return
  // is kept.
  const taxes::OpenedReturn* kept = opened ? &*opened : nullptr;
  // A key script selects the headless run, which needs no terminal; without one the interactive
  // program starts and checks for a terminal itself.
  if (!options.keys.empty())
    return taxes::runHeadless(options.keys, options.attrs, drives, std::cout, std::cerr, styleOverrides(options),
                              *options.law, kept);
  return runInteractive(drives, options, opened);
}
