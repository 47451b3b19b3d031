// KOVStepReadPersonAndOrganization: the person, role and organisation assigned to a product's formation.
#pragma once
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepReadPersonAndOrganization {
 public:
  // 1 when an assignment holds the formation (outputs written as far as the file gives them), else 0.
  static int GetPersonAndOrganization(DXSdaiModel* model, DXSdaiAppInstance* productDefinition,
                                      KOVUnicodeString& person, KOVUnicodeString& role, KOVUnicodeString& organization);
};
