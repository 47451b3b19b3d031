// ravelin-import: runs the import task on a STEP file through the stand-in host and prints what the host received.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "KOVHostImport.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostSummary.h"
#include "KOVReport.h"

namespace {

// Splits NAME=VALUE; false when there is no "=" or no name.
bool SplitPair(const std::string& text, std::pair<std::string, std::string>& out) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  out = {text.substr(0, eq), text.substr(eq + 1)};
  return true;
}

bool WriteReport(const std::string& path, std::string& reason) {
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    reason = "cannot write " + path;
    return false;
  }
  if (KOVReport* report = StaticReport())
    for (const auto& line : report->GetLines()) out << line.text << "\n";
  // Closed before the check: a write that fails when the buffer is flushed fails here too.
  out.close();
  if (!out) {
    reason = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Imports a STEP file through the stand-in host and prints what the host received."};
  KOVHostImport::Request request;
  std::string jsonPath, reportPath;
  std::vector<std::string> options, switches;
  app.add_option("FILE", request.path, "STEP file (.stp, .step, .stpZ, .stpa, .stpx)")->required();
  app.add_option("--json", jsonPath, "write the whole record as JSON (layout: host/JSON.md)");
  app.add_option("--report", reportPath, "write the conversion report");
  app.add_option("--log", request.logPath, "write the conversion log");
  app.add_option("--trace", request.tracePath, "write the STEP trace");
  app.add_flag("--properties", request.properties,
               "build the solids received with the modeller and print their volume, area, centroid and box");
  app.add_option("--option", options, "NAME=VALUE handed to the input document's options (repeatable)")
      ->allow_extra_args(false);
  std::string switchHelp = "SWITCH=VALUE sets a STEP import switch (repeatable); switches:";
  for (const auto& s : KOVHostImport::SwitchNames()) switchHelp += " " + s;
  app.add_option("--set", switches, switchHelp)->allow_extra_args(false);
  CLI11_PARSE(app, argc, argv);

  for (const auto& text : options) {
    std::pair<std::string, std::string> pair;
    if (!SplitPair(text, pair)) {
      std::fprintf(stderr, "ravelin-import: --option wants NAME=VALUE, got '%s'\n", text.c_str());
      return 5;
    }
    request.options.push_back(pair);
  }
  for (const auto& text : switches) {
    std::pair<std::string, std::string> pair;
    if (!SplitPair(text, pair)) {
      std::fprintf(stderr, "ravelin-import: --set wants SWITCH=VALUE, got '%s'\n", text.c_str());
      return 5;
    }
    request.switches.push_back(pair);
  }
  request.progress = ::isatty(STDERR_FILENO) != 0;

  KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
  if (outcome.record) std::cout << KOVHostSummary::ToText(*outcome.record);

  std::string reason;
  if (outcome.record && !jsonPath.empty() && !KOVHostJsonWriter::WriteFile(*outcome.record, jsonPath, reason)) {
    std::fprintf(stderr, "ravelin-import: %s\n", reason.c_str());
    return 6;
  }
  if (!reportPath.empty() && !WriteReport(reportPath, reason)) {
    std::fprintf(stderr, "ravelin-import: %s\n", reason.c_str());
    return 6;
  }
  if (outcome.exitCode != 0) std::fprintf(stderr, "ravelin-import: %s\n", outcome.reason.c_str());
  return outcome.exitCode;
}
