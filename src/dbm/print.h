#pragma once
// Diagnostic printers of bounds, constraints, matrices, zones and federations.
// Each prints to an std::ostream and returns it; numbers follow the stream's
// settings (in hexadecimal or octal a value prints as unsigned). The FILE*
// twins print the same to the file and flush it.
//
//   printBoundValue         a plain value: "INF", "-INF", "illegal" beyond
//                           them, else the number
//   printRawBound           "<=" or "<", then the value: "<=0", "<INF"
//   printBoundValues        "[v1 v2 ...]"; printRawBounds the same for raw
//   printConstraint         "x1-x0<=5"
//   printConstraints        "(1)-(0)<=5 (0)-(1)<0"
//   printMatrix             each entry followed by a tab, each row ended by
//                           "\\\n"; nothing for a null matrix
//   printMatrixList         the matrices of a chain of zone records (linked
//                           through next) in "{\n" ... "}\n", separated by
//                           newlines
//   printMatrixDiff         "DBM diff nxn:\n", then both matrices with tabs
//                           between entries, "*" marking where they differ,
//                           an empty line between them
//   printMatrixWithClosure  the matrix against its closure (as
//                           printMatrixDiff), after "Warning: empty DBM! "
//                           when the closure is empty; against itself after
//                           "Warning: closure out of range! " when the
//                           closure needs a bound out of range
//   printZone               printMatrix of the zone; nothing when empty
//   printFederation         "2 DBMs 3x3 {\n", the zones' matrices separated
//                           by ",\n", "}"

#include <cstdint>
#include <cstdio>
#include <ostream>

#include "dbm/bound.h"
#include "dbm/detail/dbm_record.h"

namespace dbm {

class dbm_t;
class fed_t;

std::ostream& printBoundValue(std::ostream& out, int32_t value);
std::ostream& printRawBound(std::ostream& out, raw_bound_t b);
std::ostream& printBoundValues(std::ostream& out, const int32_t* values, uint32_t n);
std::ostream& printRawBounds(std::ostream& out, const raw_bound_t* bounds, uint32_t n);
std::ostream& printConstraint(std::ostream& out, const clock_constraint_t& c);
std::ostream& printConstraints(std::ostream& out, const clock_constraint_t* constraints,
                               uint32_t n);
std::ostream& printMatrix(std::ostream& out, const raw_bound_t* m, uint32_t n);
std::ostream& printMatrixList(std::ostream& out, const dbm_record_t* first, uint32_t n);
std::ostream& printMatrixDiff(std::ostream& out, const raw_bound_t* a, const raw_bound_t* b,
                              uint32_t n);
std::ostream& printMatrixWithClosure(std::ostream& out, const raw_bound_t* m, uint32_t n);
std::ostream& printZone(std::ostream& out, const dbm_t& zone);
std::ostream& printFederation(std::ostream& out, const fed_t& federation);

void printBoundValue(std::FILE* file, int32_t value);
void printRawBound(std::FILE* file, raw_bound_t b);
void printBoundValues(std::FILE* file, const int32_t* values, uint32_t n);
void printRawBounds(std::FILE* file, const raw_bound_t* bounds, uint32_t n);
void printConstraints(std::FILE* file, const clock_constraint_t* constraints, uint32_t n);
void printMatrix(std::FILE* file, const raw_bound_t* m, uint32_t n);
void printMatrixList(std::FILE* file, const dbm_record_t* first, uint32_t n);
void printMatrixDiff(std::FILE* file, const raw_bound_t* a, const raw_bound_t* b, uint32_t n);
void printMatrixWithClosure(std::FILE* file, const raw_bound_t* m, uint32_t n);

}  // namespace dbm
