// KOVHostMessageTexts: English catalogue texts; "/p1", "/p2" stand for the message's parameters.
#include "KOVHostMessageTexts.h"

#include "KOVMsgCatalog.h"

namespace {
// Holds a fixed table of English message texts and enters them in the platform's message
// catalogues. Each row names a catalogue, a key in it and the text to show, and Register hands the
// rows over from first to last. Nothing is entered until Register is called, and the table itself
// never changes. The parameters in the texts are passed on as written: filling them in is not done
// here.
struct Text {
  // Has to be given in each row, as it cannot be told from the key: the KOVStepImpTrimmedCurve
  // keys belong to KOVStepSettingDlg, and the Main titles to GeometricalSet, while only the
  // KOVStepMsg keys begin with their catalogue's name.
  const char* catalogue;
  // The full key, prefix included, spelled exactly as it is reported. Forms such as MatrixInvalide
  // or AORS_NS_Birectional are part of the key, so changing one here alone would part the text
  // from its message.
  const char* key;
  const char* text;
};

// Rows are filled by position, and the three members share a type, so the compiler does not notice
// two strings that changed places. A long text is split into literals that the compiler joins
// without a space: the blank at the end of the first piece is needed. The Imp.Read rows share one
// numbering of parameters, which is why a text without a count starts at /p2. The array takes its
// size from its rows, so a new row needs no change elsewhere.
const Text kTexts[] = {
    {"KOVStepMsg", "KOVStepMsg.SimpleMsg", "/p1"},
    {"KOVStepMsg", "KOVStepMsg.Imp.WrongHeader", "The file header names a schema this import does not read."},
    {"KOVStepMsg", "KOVStepMsg.Imp.OldStyleAssemblyStructure",
     "The assembly structure is given by mapped items (an older way of writing assemblies)."},
    {"KOVStepMsg", "KOVStepMsg.Imp.AssemblyAsPart", "The assembly is imported as a single part."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Persistence_InvalidFile",
     "The file cannot be imported in persistence mode: it holds both an assembly and geometry of its own."},
    {"KOVStepMsg", "KOVStepMsg.Imp.DuplicatedProduct",
     "Several products are named /p1 with different versions; the later ones are renamed."},
    {"KOVStepMsg", "KOVStepMsg.Imp.AssemblyCycle",
     "The assembly is cyclic: /p1 is used again below /p2; that occurrence is dropped."},
    {"KOVStepMsg", "KOVStepMsg.Imp.AssemblyCycleBelowNoRoot",
     "The occurrence /p1 closes a cycle that no root reaches: /p2 (/p3) is used again below /p4 (/p5); that "
     "occurrence is dropped, the rest of the cycle is kept."},
    {"KOVStepMsg", "KOVStepMsg.Imp.AssemblyContainsItself",
     "The occurrence /p1 places /p2 in itself (/p4 in /p3); that occurrence is dropped."},
    {"KOVStepMsg", "KOVStepMsg.Imp.MatrixInvalide", "The placement of /p1 is not a valid matrix."},
    {"KOVStepMsg", "KOVStepMsg.Imp.OutOfMemory", "There is not enough memory to import /p1: the import is stopped."},
    {"KOVStepMsg", "KOVStepMsg.Imp.GeometryCycle",
     "The geometry of /p1 is built on itself (its basis or members lead back to it): /p1 is not imported."},
    {"KOVStepMsg", "KOVStepMsg.Imp.GeometryTooDeep",
     "The geometry of /p1 is nested more than /p2 levels deep: /p1 is not imported."},
    // The reader's faults: /p1 how many, /p2 and /p3 the line and column of the first, /p4 the reader's text of it.
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.NothingRead", "Nothing of the file could be read."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.SyntaxError",
     "Syntax errors: /p1, the first at line /p2, column /p3; the instances concerned are not imported."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.UnterminatedString",
     "A string runs to the end of the file from line /p2, column /p3: the file is cut short."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.UnterminatedComment",
     "A comment runs to the end of the file from line /p2, column /p3: the file is cut short."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.DanglingReference",
     "References to missing instances: /p1, the first at line /p2, column /p3; they read as unset."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.DuplicateId",
     "Instance ids used twice: /p1, the first at line /p2, column /p3; the first instance of each id is kept."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.NumberOutOfRange",
     "Numbers too large to hold: /p1, the first at line /p2, column /p3; the instances concerned are not imported."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.InvalidCharacter",
     "Characters a STEP file may not hold: /p1, the first at line /p2, column /p3."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.BinaryFile", "The file is not STEP text."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.MissingHeader", "The file header cannot be read at line /p2, column /p3: /p4."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.MissingData", "The file has no DATA section."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.ParameterMismatch",
     "Instances whose parameters do not match their entity: /p1, the first at line /p2, column /p3; their values are "
     "read by position."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.IoError", "The file cannot be read: /p4."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.StrayApostrophe",
     "Apostrophes taken as part of a string: /p1, the first at line /p2, column /p3."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.UnclosedData",
     "The DATA section is not closed by ENDSEC (line /p2, column /p3): the file may be cut short."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.TruncatedFile",
     "The file ends inside the instance that begins at line /p2, column /p3; that instance is not imported."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Read.InstanceTooLarge",
     "Instances too large to read: /p1, the first at line /p2, column /p3 (/p4); they are not imported."},
    {"KOVStepMsg", "KOVStepMsg.Imp.DateTime.NotISO", "The date /p1 is not an ISO 8601 date."},
    {"KOVStepMsg", "KOVStepMsg.Imp.DegeneratedObject", "/p1 /p2 is read as several /p3."},
    {"KOVStepMsg", "KOVStepMsg.Imp.InvalidObject", "/p1 /p2 cannot be used: it is skipped."},
    {"KOVStepMsg", "KOVStepMsg.Imp.ReadObject", "/p1 /p2 read as /p3."},
    {"KOVStepMsg", "KOVStepMsg.Imp.UnaccessibleExternalFile", "The referenced file /p1 cannot be read."},
    {"KOVStepMsg", "KOVStepMsg.Imp.UnaccessibleXSDFile", "The XML schema /p1 cannot be found."},
    {"KOVStepMsg", "KOVStepMsg.Imp.XMLParserKO", "The XML file could not be parsed."},
    {"KOVStepMsg", "KOVStepMsg.Imp.XMLParserMsg", "XML parser: /p1"},
    {"KOVStepMsg", "KOVStepMsg.Imp.AORS_NS_Birectional", "/p1 /p2: a bidirectional alternate (/p3) is not supported."},
    {"KOVStepMsg", "KOVStepMsg.Imp.AORS_NS_Transfo",
     "/p1 /p2: the substitute /p4 is not placed as /p3; a substitute with its own placement is not supported."},
    {"KOVStepMsg", "KOVStepMsg.Imp.PVN_Empty", "The annotation /p1 is empty."},
    {"KOVStepMsg", "KOVStepMsg.Imp.PVN_NoAnnotationPlane", "The annotation /p1 has no annotation plane."},
    {"KOVStepMsg", "KOVStepMsg.Imp.PVN_NoLinks", "The annotation /p1 is linked to no geometry."},
    {"KOVStepMsg", "KOVStepMsg.Imp.PVN_Unknown", "The annotation /p1 is of an unknown kind."},
    {"KOVStepMsg", "KOVStepMsg.Imp.Warning_UDA_unsupported",
     "User-defined attributes that are measures of an unknown unit, delivered as text: /p1."},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_ValidationProperties", "User-defined attribute validation properties of /p1"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_ComputedReadProperties",
     "User-defined attributes, /p1: computed /p2, read /p3."},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_StatusOK", "The user-defined attributes of /p1 agree with the file."},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_StatusKO", "The user-defined attributes of /p1 do not agree with the file."},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_Part", "Part"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_Solid", "Solid"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_Shell", "Shell"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_Wire", "Wire"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_Point", "Point"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_GeoSet", "Geometrical set"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_String", "text"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_Integer", "integer"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_Real", "real"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_Boolean", "boolean"},
    {"KOVStepMsg", "KOVStepMsg.Imp.UDA_Measure", "measure"},
    {"KOVStepMsg", "KOVStepMsg.Exp.GVPofPart", "Geometric validation properties of the part"},
    {"KOVStepMsg", "KOVStepMsg.Exp.TVPofPart", "Tessellated validation properties of the part"},
    {"KOVStepSettingDlg", "KOVStepImpTrimmedCurve.InvalidParamDeg",
     "A trimming parameter of /p1 is out of range and was ignored."},
    {"KOVStepSettingDlg", "KOVStepImpTrimmedCurve.Param", "Trimming parameters of /p1: /p2"},
    {"GeometricalSet", "Main.Vanilla.Title", "Geometry"},
    {"GeometricalSet", "Main.Construction.Title", "Construction geometry"},
    {"GeometricalSet", "Main.Default.Title", "Geometrical set"},
};
}  // namespace

// Keeps no mark of having run: every call hands over the whole table, which is what lets it fill
// the catalogues again after they were cleared. It returns nothing, so a caller learns of no
// outcome for a single row.
void KOVHostMessageTexts::Register() {
  // The pointers lead to string literals, which live as long as the program, so they stay valid
  // after this call. Each pair of catalogue and key stands once in the table, so no row depends on
  // coming before or after another.
  for (const Text& t : kTexts) KOVMsgCatalog::RegisterText(t.catalogue, t.key, t.text);
}
