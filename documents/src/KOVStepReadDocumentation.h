// KOVStepReadDocumentation: the first item of the "document property" representation of a formation's documents.
#pragma once

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepReadDocumentation {
 public:
  // 1 and the item when one was found, else 0 (item untouched unless a first member was met).
  static int GetDocumentationInfo(DXSdaiModel* model, DXSdaiAppInstance* formation, DXSdaiAppInstance*& item);
};
