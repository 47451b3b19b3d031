// ravelin-import: runs the import task on a STEP file through the stand-in host and prints what the host received.
#include <pthread.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include "KOVDXFileSystem.h"
#include "KOVHostImport.h"
#include "KOVHostSummary.h"
#include "KOVReport.h"
#include "KOVTrace.h"

namespace {

// Splits NAME=VALUE; false when there is no "=" or no name.
bool SplitPair(const std::string& text, std::pair<std::string, std::string>& out) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  out = {text.substr(0, eq), text.substr(eq + 1)};
  return true;
}

bool WriteReport(const std::string& path, std::string& reason) {
  errno = 0;
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    reason = "cannot write " + path + " (" + std::strerror(errno ? errno : EIO) + ")";
    return false;
  }
  if (KOVReport* report = StaticReport())
    for (const auto& line : report->GetLines()) out << line.text << "\n";
  // Closed before the check: a write that fails when the buffer is flushed fails here too.
  out.close();
  if (!out) {
    reason = "cannot write " + path + " (" + std::strerror(errno ? errno : EIO) + ")";
    return false;
  }
  return true;
}

// SIGINT, SIGTERM and SIGHUP are taken by one thread that waits for them, not by a handler: it removes the temporary
// folders of the import (unpacked copies can be large) outside signal context, then ends the process by the same
// signal. Blocked before any other thread starts, so that every thread of the import leaves them to it.
void StopOnSignalsRemovingTemporaryFolders() {
  sigset_t stops;
  sigemptyset(&stops);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
  if (pthread_sigmask(SIG_BLOCK, &stops, nullptr) != 0) return;
  std::thread([stops] {
    int sig = 0;
    if (sigwait(&stops, &sig) != 0) return;
    KOVDXFileSystem::DeleteLiveTemporaryDirs();
    std::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  StopOnSignalsRemovingTemporaryFolders();
  CLI::App app{"Imports a STEP file through the stand-in host and prints what the host received."};
  KOVHostImport::Request request;
  std::string jsonPath, reportPath;
  std::vector<std::string> options, switches;
  app.add_option("FILE", request.path,
                 "STEP file (.stp, .step; compressed .stpZ, .stpz, .stepz; archive .stpa; AP242 XML .stpx, .stpxZ)")
      ->required();
  app.footer(
      "Exit codes: 0 imported; 2 the file is missing or cannot be read; 3 not a STEP file; 4 the import failed;\n"
      "5 a bad --option or --set; 6 an output cannot be written or names the input; 1xx the command line cannot be\n"
      "parsed.");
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
  if (!jsonPath.empty()) request.laterOutputs.emplace_back("the record", jsonPath);
  request.recordPath = jsonPath;
  // The summary needs only the digest of what was walked, and nothing reads the trace's lines from memory.
  request.keepShapes = false;
  GetStepTrace()->SetKeepLines(false);
  if (!reportPath.empty()) request.laterOutputs.emplace_back("the report", reportPath);

  KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
  if (outcome.record) std::cout << KOVHostSummary::ToText(*outcome.record);

  std::string reason;
  if (!outcome.recordError.empty()) {
    std::fprintf(stderr, "ravelin-import: %s\n", outcome.recordError.c_str());
    return 6;
  }
  // No report is written where no import ran (a refused request): the report path may name the input.
  if (outcome.record && !reportPath.empty() && !WriteReport(reportPath, reason)) {
    std::fprintf(stderr, "ravelin-import: %s\n", reason.c_str());
    return 6;
  }
  if (outcome.exitCode != 0) std::fprintf(stderr, "ravelin-import: %s\n", outcome.reason.c_str());
  return outcome.exitCode;
}
