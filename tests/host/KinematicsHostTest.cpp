// The host's walk of kinematics: the fixtures imported under each kinematic switch, their record, JSON and summary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KOVHostImport.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostSummary.h"

namespace {

struct Case {
  const char* file;
  const char* kinematics;  // the switch's value, or null for none
  const char* output;
  size_t mechanisms, joints, animations;
  // Entries are looked for as substrings, so one may be just the end of a line. The closing line
  // feed pins that end: "0 animations" with a line feed after it, under switch 1, also shows that
  // no validation properties follow.
  std::vector<std::string> summary;  // lines the summary holds; none of them when nothing kinematic came
};

TEST(KinematicsHost, FixturesWalkedUnderEachSwitch) {
  // The output name does not tell switch 2 from no switch, as both give PLMZ5; the counts do.
  // four-bar-linkage.stpx has 1 mechanism and 4 joints under 2, and none of either without a
  // switch.
  const Case cases[] = {
      {"four-bar-linkage.stpx", "1", "PLMZ5_Mechanism", 1, 4, 0, {"Kinematics: 1 mechanism, 4 joints, 0 animations\n"}},
      {"four-bar-linkage.stpx",
       "2",
       "PLMZ5",
       1,
       4,
       0,
       {"Kinematics: 1 mechanism, 4 joints, 0 animations; validation properties: 3 agree, 0 disagree\n"}},
      {"slider-crank.stpx", "1", "PLMZ5_Mechanism", 1, 4, 0, {}},
      {"slider-crank.stpx", "2", "PLMZ5", 1, 4, 0, {"validation properties: 2 agree, 0 disagree\n"}},
      // The file states two prismatic pairs where the mechanism has one.
      {"gear-and-rack.stpx",
       "2",
       "PLMZ5",
       1,
       6,
       0,
       {"validation properties: 3 agree, 1 disagree\n", "  mech_gt property 41: file 2, counted 1\n"}},
      {"screw-pair.stpx", "2", "PLMZ5", 1, 2, 0, {"validation properties: 2 agree, 0 disagree\n"}},
      {"all-pair-kinds.stpx", "1", "PLMZ5_Mechanism", 1, 22, 0, {}},
      {"all-pair-kinds.stpx", "2", "PLMZ5", 1, 22, 0, {}},
      {"motion-along-path.stpx",
       "0",
       "PLMZ5_Kinematic",
       0,
       0,
       1,
       {"Kinematics: 0 mechanisms, 0 joints, 1 animation\n"}},
      {"motion-along-path.stpx", nullptr, "PLMZ5", 0, 0, 0, {}},
      {"four-bar-linkage.stpx", nullptr, "PLMZ5", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    // The label names the row in each failure message. The dash is used for a null switch value,
    // because a null pointer must not be added to a string.
    const std::string what = std::string(c.file) + " " + (c.kinematics ? c.kinematics : "-");
    // Switches stay set from one run to the next in a process, as the command line's single run never sees.
    KOVHostImport::ResetSwitches();
    KOVHostImport::Request request;
    request.path = std::string(RAVELIN_FIXTURES) + "/kinematics/" + c.file;
    // A row without a value leaves the request's switches empty, so it runs with the state
    // ResetSwitches has just set.
    if (c.kinematics) request.switches = {{"Kinematics", c.kinematics}};
    KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
    ASSERT_EQ(outcome.exitCode, 0) << what << ": " << outcome.reason;
    ASSERT_TRUE(outcome.record) << what;
    const KOVHostRecord& r = *outcome.record;
    EXPECT_EQ(r.outputDocument, c.output) << what;
    EXPECT_EQ(r.kinematics.mechanisms.size(), c.mechanisms) << what;
    EXPECT_EQ(r.kinematics.JointCount(), c.joints) << what;
    EXPECT_EQ(r.kinematics.animations.size(), c.animations) << what;
    // The counts are read a second time from the JSON text, which checks the writer as well as the
    // walk.
    const nlohmann::json j = nlohmann::json::parse(KOVHostJsonWriter::ToText(r));
    EXPECT_EQ(j["counts"]["mechanisms"], c.mechanisms) << what;
    EXPECT_EQ(j["counts"]["joints"], c.joints) << what;
    EXPECT_EQ(j["counts"]["animations"], c.animations) << what;
    const std::string summary = KOVHostSummary::ToText(r);
    for (const std::string& line : c.summary)
      EXPECT_NE(summary.find(line), std::string::npos) << what << "\n" << summary;
    // With neither mechanisms nor animations the summary has to leave the heading out altogether,
    // not print it with zeros.
    if (!c.mechanisms && !c.animations) {
      EXPECT_EQ(summary.find("Kinematics:"), std::string::npos) << what;
    }
  }
  KOVHostImport::ResetSwitches();
}

// One request serves three runs. Each assignment replaces the whole list of switches and sets
// Kinematics anew, so there is no reset between the runs.
TEST(KinematicsHost, RecordHoldsPositionsJointsAndLinkPaths) {
  KOVHostImport::ResetSwitches();
  KOVHostImport::Request request;
  request.path = std::string(RAVELIN_FIXTURES) + "/kinematics/motion-along-path.stpx";
  request.switches = {{"Kinematics", "0"}};
  KOVHostImport::Outcome motion = KOVHostImport::Run(request);
  ASSERT_TRUE(motion.record);
  nlohmann::json j = nlohmann::json::parse(KOVHostJsonWriter::ToText(*motion.record));
  // This reference points into j, so it must not be used once j is assigned the next record. The
  // same holds for mechanism and slide further down.
  const nlohmann::json& animation = j["kinematics"]["animations"][0];
  EXPECT_EQ(animation["identifier"], "MOTION-1");
  EXPECT_EQ(animation["step"], 0.25);
  EXPECT_EQ(animation["items"][0]["positions"].size(), 4u);
  EXPECT_EQ(animation["items"][0]["positions"][3]["time"], 3.5);
  // The JSON library compares numbers by value, so the integer 35 in the expected array equals a
  // 35 held as a floating-point number.
  EXPECT_EQ(animation["items"][0]["positions"][3]["position"], nlohmann::json::parse("[35, 0, 0]"));
  EXPECT_EQ(animation["items"][1]["path_result"], "S_OK");

  request.path = std::string(RAVELIN_FIXTURES) + "/kinematics/slider-crank.stpx";
  request.switches = {{"Kinematics", "1"}};
  KOVHostImport::Outcome mechanisms = KOVHostImport::Run(request);
  ASSERT_TRUE(mechanisms.record);
  j = nlohmann::json::parse(KOVHostJsonWriter::ToText(*mechanisms.record));
  const nlohmann::json& mechanism = j["kinematics"]["mechanisms"][0];
  EXPECT_EQ(mechanism["source"], "product");
  EXPECT_EQ(mechanism["base_link"][1], "FRAME");
  EXPECT_EQ(mechanism["related_representations"][0].size(), 3u);
  const nlohmann::json& slide = mechanism["joints"][3];
  EXPECT_EQ(slide["kind"], 3);
  EXPECT_EQ(slide["degrees"]["tz"]["upper"], 150);
  // The bound has to be JSON null; a 0 written in its place would not compare equal and would fail
  // here.
  EXPECT_EQ(slide["degrees"]["ty"]["upper"], nullptr);
  EXPECT_EQ(slide["links"][0][1], "SLIDER");

  request.switches = {{"Kinematics", "2"}};
  KOVHostImport::Outcome kinematics = KOVHostImport::Run(request);
  ASSERT_TRUE(kinematics.record);
  j = nlohmann::json::parse(KOVHostJsonWriter::ToText(*kinematics.record));
  // From the same file, the joint at index 3 has kind 3 under switch 1 and kind 4 here, so a kind
  // number has to be read together with the switch it was imported under.
  const nlohmann::json& joint = j["kinematics"]["mechanisms"][0]["joints"][3];
  EXPECT_EQ(joint["kind"], 4);
  EXPECT_EQ(joint["degrees"]["tz"]["actuation"], 2);
  EXPECT_EQ(joint["degrees"]["tz"]["actuation_name"], "pull");
  // Names in a JSON object are text, so property 42 is looked up by a string.
  EXPECT_EQ(j["kinematics"]["mechanisms"][0]["validation_properties"]["42"], 3);
  // A failed ASSERT returns before this line, so both tests also reset the switches before their
  // first run.
  KOVHostImport::ResetSwitches();
}

}  // namespace
