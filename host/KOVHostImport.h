// KOVHostImport: one import run by the stand-in host, as the command line and the tests start it.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KOVHostRecord.h"

class KOVHostImport {
 public:
  struct Request {
    std::string path;
    std::vector<std::pair<std::string, std::string>> options;   // handed to the input document's options
    std::vector<std::pair<std::string, std::string>> switches;  // STEP import switches
    std::string logPath;                                        // conversion log; empty: none written
    std::string tracePath;                                      // STEP trace; empty: not written
    // Files the caller writes after the run (the record, the report): checked with the log and trace before
    // anything is opened for writing, so that none of them can name the input.
    std::vector<std::pair<std::string, std::string>> laterOutputs;  // what it is ("the record"), its path
    // The JSON record, written while the host walks (empty: none); its path is also to be among laterOutputs.
    std::string recordPath;
    bool progress = false;                                      // progress line on standard error
    bool properties = false;  // the host builds the shapes received and computes their properties
    // The record keeps the elements and topology walked; without, only what the counts and the summary need of them
    // (what a written record keeps too), so that the record of a large file is small.
    bool keepShapes = true;
  };

  struct Outcome {
    // 0 success; 2 missing or unreadable file; 3 not STEP (or XML without its extension); 4 import failed;
    // 5 bad request; 6 an output cannot be written
    int exitCode = 0;
    std::string reason;  // one line when exitCode is not 0
    std::shared_ptr<KOVHostRecord> record;
    std::string recordError;  // why the record could not be written ("cannot write PATH (reason)"), or empty
  };

  static Outcome Run(const Request& request);

  // The switch names --set accepts, in the order they are documented.
  static const std::vector<std::string>& SwitchNames();
  // Sets one switch; false when the name is unknown or the value is not one it takes: on/off switches 0 or 1,
  // "Annotations" 0 to 2, "UnpackLimit" a number of bytes (0: the default rule).
  static bool SetSwitch(const std::string& name, const std::string& value);
  // Puts every switch back to the value of an ordinary import.
  static void ResetSwitches();
  // "missing", "unreadable", "not STEP", "XML" (an XML document without an XML extension), "compressed" (gzip or zip
  // under an extension that is not unpacked; why says which) or empty when
  // the file looks like a STEP file; why, when given, says what the system answered.
  static std::string CheckFile(const std::string& path);
  static std::string CheckFile(const std::string& path, std::string& why);
  // True when output names the file input (the same file through another name, a link or a hard link included);
  // an output that does not exist yet names nothing.
  static bool NamesSameFile(const std::string& input, const std::string& output);
};
