// KOVStepReadDateAndTime: the date and time of a product's formation from its APPLIED_DATE_AND_TIME_ASSIGNMENT.
#include "KOVStepReadDateAndTime.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVStepReadAssignment.h"

using R = KOVStepReadAssignment;

// Walks the assignments in file order; the first whose ITEMS hold the formation decides the
// answer, and later ones are not looked at. The text is written in one go at the end, so an early
// return leaves the caller's value alone.
bool KOVStepReadDateAndTime::GetDateAndTime(DXSdaiModel* model, DXSdaiAppInstance* productDefinition,
                                            KOVUnicodeString& text) {
  if (!model || !productDefinition) return false;
  DXSdaiAggrInstance* extent = R::Extent(model, "APPLIED_DATE_AND_TIME_ASSIGNMENT");
  if (!extent) return false;
  DXSdaiAppInstance* formation = R::Formation(productDefinition);
  // SDAI aggregates count their members from 1, so the count itself is a valid index.
  for (int i = 1; i <= extent->GetMemberCount(); ++i) {
    DXSdaiAppInstance* a = extent->GetInstanceMember(i);
    if (!a) return false;
    DXSdaiAggrInstance* items = R::Aggregate(a, "ITEMS");
    if (!items) return false;
    if (!R::Holds(items, formation)) continue;
    DXSdaiAppInstance* dt = R::Instance(a, "ASSIGNED_DATE_AND_TIME");
    // A gap in the matching assignment ends the search with false; it does not move on to another
    // assignment.
    if (!dt) return false;
    DXSdaiAppInstance* date = R::Instance(dt, "DATE_COMPONENT");
    if (!date) return false;
    // Zero stands in for a component that the read leaves unset.
    int year = 0, day = 0, month = 0;
    R::Integer(date, "YEAR_COMPONENT", year);
    R::Integer(date, "DAY_COMPONENT", day);
    R::Integer(date, "MONTH_COMPONENT", month);
    DXSdaiAppInstance* time = R::Instance(dt, "TIME_COMPONENT");
    if (!time) return false;
    int hour = 0, minute = 0, second = 0;
    R::Integer(time, "HOUR_COMPONENT", hour);
    R::Integer(time, "MINUTE_COMPONENT", minute);
    R::Integer(time, "SECOND_COMPONENT", second);
    // The padding keeps the width fixed: 2024, 3, 7 and 9, 5, 0 give "2024-03-07T09:05:00.0Z".
    text = KOVUnicodeString::FromNum(year, "%04d") + KOVUnicodeString("-") + KOVUnicodeString::FromNum(month, "%02d") +
           KOVUnicodeString("-") + KOVUnicodeString::FromNum(day, "%02d") + KOVUnicodeString("T") +
           KOVUnicodeString::FromNum(hour, "%02d") + KOVUnicodeString(":") + KOVUnicodeString::FromNum(minute, "%02d") +
           KOVUnicodeString(":") + KOVUnicodeString::FromNum(second, "%02d") + KOVUnicodeString(".0Z");
    return true;
  }
  return false;
}
