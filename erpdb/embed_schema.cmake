# Writes OUTPUT: a C++ source holding each schema file of FILES (in order) as a
# raw string, so the library carries the schema it applies.
set(out "// Generated from erpdb/schema/*.sql; do not edit.\n#include \"erpdb/schema.h\"\n\nnamespace erpdb {\n\n")
string(APPEND out "const std::vector<SchemaFile>& schemaFiles() {\n    static const std::vector<SchemaFile> files = {\n")
foreach(f IN LISTS FILES)
  get_filename_component(name ${f} NAME)
  file(READ ${f} text)
  string(APPEND out "        {\"${name}\", R\"obxsql(${text})obxsql\"},\n")
endforeach()
string(APPEND out "    };\n    return files;\n}\n\n}  // namespace erpdb\n")
file(WRITE ${OUTPUT}.tmp "${out}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
