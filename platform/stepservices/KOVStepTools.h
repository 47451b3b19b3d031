// KOVStepTools: the STEP services of an import: import switches, current options, task identifiers,
// exact-to-tessellated associations and archive unpacking.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class DXSdaiModel;
class DXSdaiRepo;
class DXSdaiSourceFile;
class KOVStepOptions;

class KOV_EXPORT KOVStepTools {
 public:
  // Name of the schema table chosen by the file's FILE_SCHEMA (the first name it recognises); text starting
  // with "ERROR" when the file has no readable header or names no known schema. Static text, not owned.
  static const char* GetReadSchemaName(const KOVUnicodeString& path);
  // The same for a file already opened: the model that reads it then maps and parses nothing again.
  static const char* GetReadSchemaName(const DXSdaiSourceFile& source);
  // Reads the file into model: 0 on success, a positive value when the file has no usable header or
  // DATA section or cannot be read, never a negative one. A null model is created in repo when one is
  // given (the model may thus be replaced). Keeps the header's originating system.
  static int ReadStepFile(DXSdaiModel*& model, const KOVUnicodeString& path, DXSdaiRepo* repo = nullptr);
  // The same for a file already opened; the model takes over its mapping and header.
  static int ReadStepFile(DXSdaiModel*& model, DXSdaiSourceFile&& source, DXSdaiRepo* repo = nullptr);
  // FILE_NAME.name of the file's header, decoded; empty when there is none.
  static KOVUnicodeString GetFileNameFromHeader(const KOVUnicodeString& path);
  // FILE_NAME.originating_system of the last file read by ReadStepFile.
  static KOVUnicodeString GetDocumentOriginatingSystem();

  // Current STEP options (null when none); see KOVStepOptions for who owns them.
  static KOVStepOptions* GetStepOptions();
  static void SetStepOptions(KOVStepOptions* options);

  // Import switches. Defaults: colours and layers, validation properties, user-defined attributes and
  // annotations (1) imported; everything else off.
  static int IsImportColorsLayers();
  static int IsImportGVP();
  static int AreUDAImported();
  // 0 none, 1 annotations read and presented, 2 read without presentation.
  static int AreAnnotationsImported();
  static int AreSemanticAnnotationsImported();
  static int IsPreferedTessRep();
  static int ArePrdTo3DPartAuthorized();
  static int IsGenericNamingEnabled();
  static int IsActiveSTEPCompress();
  static bool IsAP242Requested();
  // Sampling points of validation properties.
  static int IsImportCOPS();
  // Level of the validation rules: from 1 annotation-set geometry is left out, from 2 hidden geometry too.
  static int GetSTEPInternalVersion();

  static void SetImportColorsLayers(int value);
  static void SetImportGVP(int value);
  static void SetUDAImported(int value);
  static void SetAnnotationsImported(int value);
  static void SetSemanticAnnotationsImported(int value);
  static void SetPreferedTessRep(int value);
  static void SetPrdTo3DPartAuthorized(int value);
  static void SetGenericNamingEnabled(int value);
  static void SetActiveSTEPCompress(int value);
  static void SetAP242Requested(bool value);
  static void SetImportCOPS(int value);
  static void SetSTEPInternalVersion(int value);

  // Puts every switch and mode back to its default and forgets the tessellated associations.
  static void InitFlags(int mode = 0);

  static void SetSupportPreviewRefExt();
  static int IsPreviewSupportedRefExt();
  static void ActiveStreamGenerationMode();
  static void UnActiveStreamGenerationMode();
  static int IsActiveStreamGenerationMode();

  // A new random task identifier (8-4-4-4-12 hexadecimal), which becomes the current one.
  static KOVUnicodeString GenerateNewTaskUUID();
  // Empty before the first GenerateNewTaskUUID.
  static KOVUnicodeString GetCurrentTaskUUID();

  // Records that the tessellated item tessId stands for the exact item exactId (the first record holds).
  static void InsertExactTessAssociation(unsigned int exactId, unsigned int tessId);
  // 0 and the tessellated counterpart when recorded, -1 otherwise (tessId untouched).
  static int RetrieveTessIdFromExact(unsigned int exactId, int& tessId);

  // Unpacks a STEP archive into the directory that holds it and answers its root file first in roots.
  // Entries with absolute paths, "..", or that are links, and entries that would overwrite a file, make it
  // fail with E_FAIL and an empty list. The root is the single STEP or XML entry at the top of the
  // archive, else the first such entry in archive order.
  // A refused archive leaves nothing it wrote behind; the reason says why it was refused.
  static HRESULT UnzipSTPA(const KOVUnicodeString& archivePath, std::vector<KOVUnicodeString>& roots);
  static HRESULT UnzipSTPA(const KOVUnicodeString& archivePath, std::vector<KOVUnicodeString>& roots,
                           KOVUnicodeString& reason);
  static HRESULT UnzipSTPA(const KOVUnicodeString& archivePath, KOVListValKOVUnicodeString& roots);
};
