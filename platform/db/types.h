#pragma once
// Small shared enumerations of the database layer.
#include <string_view>

namespace platform::db {

// Data type of a field or a parameter.
//   String   VARCHAR2, CHAR, text expressions
//   Memo     CLOB
//   Integer  NUMBER(p) / NUMBER(p,0) / INTEGER (64-bit values)
//   Float    NUMBER, NUMBER(p,s), numeric expressions
//   DateTime DATE (Julian day numbers in the database)
//   Blob     BLOB, RAW
enum class FieldType { Unknown, String, Memo, Integer, Float, DateTime, Blob, Boolean };

// Direction of a parameter. Unknown behaves as Input, and takes OUT values of a block.
enum class ParamType { Unknown, Input, Output, InputOutput };

// State of a data set.
enum class DataSetState { Inactive, Browse, Edit, Insert };

// Status of a row under cached updates.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

std::string_view fieldTypeName(FieldType t);

} // namespace platform::db
