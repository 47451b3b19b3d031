// Kinematic objects made directly on nodes of a parsed tree, and on none.
#include <vector>

#include "KOVStepXMLAnimation.h"
#include "KOVStepXMLJoint.h"
#include "KOVStepXMLKinematicsJoint.h"
#include "KOVStepXMLKinematicsMechanism.h"
#include "KOVStepXMLMechanism.h"
#include "KinematicsSupport.h"
#include "xml/XmlTreeSupport.h"

namespace {
using kintest::KinematicsTest;

// Builds the kinematic objects directly, without an input document, first on null and then on
// nodes of a parsed fixture. On null, getters with a result code mostly answer E_FAIL, while a
// count or an actuation falls back to 0. On real nodes the kind of node decides: a mechanism
// association gives a uid and joints, a part view gives failures.
TEST_F(KinematicsTest, ObjectsWithoutANodeAnswerFailures) {
  KOVVar<KOVStepXMLAnimation> animation;
  // Attach hands the new object to the variable, which is why no test deletes one.
  animation.Attach(new KOVStepXMLAnimation(nullptr));
  KOVUnicodeString text;
  EXPECT_EQ(animation->GetAnimationIdentifier(text), E_FAIL);
  int count = -1;
  // An animation without a node counts as one without items, so this succeeds with 0, and the -1
  // shows that the count was written.
  EXPECT_EQ(animation->GetNbItems(count), S_OK);
  EXPECT_EQ(count, 0);

  KOVVar<KOVStepXMLJoint> joint;
  joint.Attach(new KOVStepXMLJoint(nullptr));
  int kind = -1;
  EXPECT_EQ(joint->GetJointUid(text), E_FAIL);
  EXPECT_EQ(joint->GetJointKind(kind), E_FAIL);
  double lower = 0, upper = 0;
  EXPECT_EQ(joint->GetActualRotationLimits(lower, upper), E_FAIL);
  // This getter returns the actuation itself and has no result code to fail with, so a missing
  // node reads as 0.
  EXPECT_EQ(joint->GetRotationZActuation(), 0);

  KOVVar<KOVStepXMLKinematicsJoint> kinematicsJoint;
  kinematicsJoint.Attach(new KOVStepXMLKinematicsJoint(nullptr));
  KinematicsJoint::JOINT_DOF_AND_ACTUATIONS dof;
  EXPECT_EQ(kinematicsJoint->GetKinematicsJointId(text), E_FAIL);
  EXPECT_EQ(kinematicsJoint->GetDofAndActuations(dof), E_FAIL);

  KOVVar<KOVStepXMLKinematicsMechanism> mechanism;
  mechanism.Attach(new KOVStepXMLKinematicsMechanism(nullptr));
  std::vector<KOVUnicodeString> ids;
  std::vector<KOVIExchangeKinematicsJoint_var> joints;
  EXPECT_EQ(mechanism->GetKinematicsMechanismUid(text), E_FAIL);
  EXPECT_EQ(mechanism->GetProductIds(ids), E_FAIL);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(mechanism->GetBaseLinkPath(ids), E_FAIL);
  EXPECT_EQ(mechanism->GetKinematicsJoints(joints), E_FAIL);
}

TEST_F(KinematicsTest, ObjectsOnNodesOfTheTree) {
  xmltest::Parsed parsed = xmltest::ParseFile(kintest::Fixture("four-bar-linkage.stpx").string());
  ASSERT_EQ(parsed.hr, S_OK);
  // The reader lists the nodes by element name. These references point into lists owned by parsed,
  // which must therefore stay alive for the whole test.
  const std::vector<KOVStepXMLNode*>& views = parsed.reader->tracked["PartView"];
  const std::vector<KOVStepXMLNode*>& associations = parsed.reader->tracked["KinematicMechanismAssociation"];
  ASSERT_FALSE(views.empty());
  ASSERT_EQ(associations.size(), 1u);

  // The mechanism reader keeps what it is given, and answers whether it is a mechanism association.
  KOVVar<KOVStepXMLMechanism> reader;
  reader.Attach(new KOVStepXMLMechanism());
  EXPECT_EQ(reader->InitRepresentation(views.front()), E_FAIL);
  // A refused node does not spoil the reader: the same object accepts the association afterwards
  // and answers from it.
  EXPECT_EQ(reader->InitRepresentation(associations.front()), S_OK);
  KOVUnicodeString uid;
  EXPECT_EQ(reader->GetMechanismUid(uid), S_OK);
  EXPECT_EQ(uid.str(), "mech_4bar");

  // Joints come from the pairs of the mechanism's items; on a node that is no association there are none.
  KOVVar<KOVStepXMLKinematicsMechanism> mechanism;
  mechanism.Attach(new KOVStepXMLKinematicsMechanism(associations.front()));
  std::vector<KOVIExchangeKinematicsJoint_var> joints;
  EXPECT_EQ(mechanism->GetKinematicsJoints(joints), S_OK);
  EXPECT_EQ(joints.size(), 4u);
  KOVVar<KOVStepXMLKinematicsMechanism> viewless;
  viewless.Attach(new KOVStepXMLKinematicsMechanism(views.front()));
  KOVUnicodeString product;
  EXPECT_EQ(viewless->GetProductId(product), E_FAIL);
  // The vector still holds the four joints from the call above, so only the result code is
  // checked.
  EXPECT_EQ(viewless->GetKinematicsJoints(joints), E_FAIL);
}

}  // namespace
